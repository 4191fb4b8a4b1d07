// Music ships as Ogg Vorbis: a tenth of the size of 16-bit PCM, and the game
// decodes it a block at a time as it plays.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "synth.h"

namespace synth {

// Encodes mono or stereo float samples into a complete Ogg Vorbis stream in memory, at a variable
// bit rate set by quality. Three header packets go first; then chunks of samples become blocks,
// packets and finally pages, which flushPages appends to bytes. It returns false with bytes empty
// when there are no samples, the channel count is not 1 or 2, or the encoder rejects the settings.
bool encodeOgg(const rt::WavData& wav, float quality, std::string& bytes) {
    bytes.clear();
    if (wav.channels < 1 || wav.channels > 2 || wav.samples.empty()) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, wav.channels, wav.sampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "na_synth");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);  // a fixed serial keeps builds reproducible

    auto flushPages = [&](bool all) {
        ogg_page og;
        // pageout gives a page only once enough data has gathered, while flush forces out a
        // partial one. The page points into the stream's own memory, so it is copied before the
        // next call.
        while (all ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            bytes.append(reinterpret_cast<const char*>(og.header), std::size_t(og.header_len));
            bytes.append(reinterpret_cast<const char*>(og.body), std::size_t(og.body_len));
        }
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    flushPages(true);  // the audio starts on a fresh page, as decoders expect

    const std::size_t frames = wav.frames();
    const std::size_t chunk = 4096;
    std::size_t at = 0;
    bool eos = false;
    while (!eos) {
        // 10000 frames go in as 4096, 4096 and 1808; the next pass gets 0, which marks the end.
        std::size_t n = std::min(chunk, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < wav.channels; ++c) {
                    float x = wav.samples[(at + i) * std::size_t(wav.channels) + std::size_t(c)];
                    // clamp() would let NaN through, so non-finite samples become silence.
                    buf[c][i] = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
                }
            vorbis_analysis_wrote(&vd, int(n));
            at += n;
        }
        // A chunk may complete no block or several, so all that are ready are drained before more
        // input.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                // The loop ends on the encoder's own last packet, not when the input runs out,
                // because blocks are still pending then.
                if (op.e_o_s) eos = true;
                flushPages(false);
            }
        }
    }
    flushPages(true);
    ogg_stream_clear(&os);
    // The block and the DSP state refer to vi, so vi is cleared last.
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

}  // namespace synth
