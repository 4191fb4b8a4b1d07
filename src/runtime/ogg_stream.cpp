#include "runtime/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "runtime/paths.h"

namespace rt {
namespace {

std::string vorbisError(int code) {
    switch (code) {
        case OV_EREAD:
            return "read error";
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis file";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "damaged Vorbis header";
        default:
            return "damaged Ogg Vorbis file (error " + std::to_string(code) + ")";
    }
}

// The file is opened and read here, not by the library: the name is UTF-8 on
// every platform, and the FILE stays with the C runtime that opened it.
std::size_t readFile(void* into, std::size_t size, std::size_t n, void* f) {
    return std::fread(into, size, n, static_cast<std::FILE*>(f));
}
int seekFile(void* f, ogg_int64_t offset, int whence) {
#ifdef _WIN32
    return _fseeki64(static_cast<std::FILE*>(f), offset, whence);
#else
    return fseeko(static_cast<std::FILE*>(f), static_cast<off_t>(offset), whence);
#endif
}
int closeFile(void* f) {
    return std::fclose(static_cast<std::FILE*>(f));
}
long tellFile(void* f) {
#ifdef _WIN32
    return static_cast<long>(_ftelli64(static_cast<std::FILE*>(f)));
#else
    return static_cast<long>(ftello(static_cast<std::FILE*>(f)));
#endif
}
constexpr ov_callbacks kFileCallbacks = {readFile, seekFile, closeFile, tellFile};

// Whether the stream ends as an encoder ends it: page after page to the last
// byte, the last one marked the end of the stream. The library reads a file
// cut short as a shorter track, which would then stop early as it plays.
bool wholeStream(const std::string& path, std::string& error) {
    std::FILE* f = fopen_utf8(path, "rb");
    if (!f) {
        error = path + ": cannot open";
        return false;
    }
    bool last = false, whole = true;
    for (;;) {
        unsigned char head[27];
        const std::size_t got = std::fread(head, 1, sizeof head, f);
        if (got == 0) break;
        unsigned char lacing[255];
        const int segments = got == sizeof head ? head[26] : 0;
        if (got != sizeof head || std::memcmp(head, "OggS", 4) != 0 || last ||
            std::fread(lacing, 1, segments, f) != static_cast<std::size_t>(segments)) {
            whole = false;  // a page cut off, or junk after the last one
            break;
        }
        long body = 0;
        for (int i = 0; i < segments; ++i) body += lacing[i];
        last = (head[5] & 0x04) != 0;
        if (seekFile(f, body, SEEK_CUR) != 0) {
            whole = false;
            break;
        }
    }
    // A seek past the end succeeds: the last page's body is all there only if
    // the file is at least that long.
    const long at = tellFile(f);
    seekFile(f, 0, SEEK_END);
    const long size = tellFile(f);
    std::fclose(f);
    if (whole && last && at == size) return true;
    error = path + ": cut off (" +
            (whole && at == size ? std::string("no end-of-stream page")
                                 : "its last page is not whole") +
            ")";
    return false;
}

}  // namespace

struct OggStream::Impl {
    OggVorbis_File vf{};
    bool open = false;
    bool broken = false;  // a seek failed: silent from then on
    int channels = 0;
    std::int64_t position = 0;
    float** planes = nullptr;  // the block ov_read_float gave last
    int avail = 0;             // frames of it not yet taken
    int offset = 0;
};

OggStream::OggStream() : impl_(std::make_unique<Impl>()) {}
OggStream::~OggStream() {
    close();
}

bool OggStream::probe(const std::string& path, OggInfo& info, std::string& error) {
    OggStream s;
    if (!s.open(path, error) || !wholeStream(path, error)) return false;
    vorbis_info* vi = ov_info(&s.impl_->vf, -1);
    ogg_int64_t frames = ov_pcm_total(&s.impl_->vf, -1);
    if (!vi || frames <= 0) {
        error = path + ": no samples, or not seekable";
        return false;
    }
    info.channels = vi->channels;
    info.sampleRate = int(vi->rate);
    info.frames = std::int64_t(frames);
    return true;
}

bool OggStream::open(const std::string& path, std::string& error) {
    close();
    Impl& m = *impl_;
    std::FILE* f = fopen_utf8(path, "rb");
    if (!f) {
        error = path + ": cannot open";
        return false;
    }
    int rc = ov_open_callbacks(f, &m.vf, nullptr, 0, kFileCallbacks);
    if (rc != 0) {
        // A failed open leaves the file to its caller; what the library took is freed.
        std::fclose(f);
        m.vf = OggVorbis_File{};
        error = path + ": " + vorbisError(rc);
        return false;
    }
    vorbis_info* vi = ov_info(&m.vf, -1);
    if (!vi || (vi->channels != 1 && vi->channels != 2)) {
        error = path + ": unsupported channel count (mono or stereo)";
        ov_clear(&m.vf);
        return false;
    }
    m.open = true;
    m.channels = vi->channels;
    return true;
}

void OggStream::close() {
    Impl& m = *impl_;
    if (m.open) ov_clear(&m.vf);
    m.open = m.broken = false;
    m.planes = nullptr;
    m.avail = m.offset = 0;
    m.position = 0;
}

bool OggStream::isOpen() const {
    return impl_->open;
}
int OggStream::channels() const {
    return impl_->channels;
}

int OggStream::take(const float*& left, const float*& right, int maxFrames) {
    Impl& m = *impl_;
    if (!m.open || m.broken || maxFrames <= 0) return 0;
    // A hole (lost or damaged pages) is skipped; give up after a run of them.
    for (int tries = 0; m.avail == 0 && tries < 8; ++tries) {
        int section = 0;
        long n = ov_read_float(&m.vf, &m.planes, 4096, &section);
        if (n == 0) return 0;
        if (n < 0) {
            if (n == OV_HOLE) continue;
            return 0;
        }
        m.avail = int(n);
        m.offset = 0;
        // A chained file may change its channel count from one link to the next.
        vorbis_info* vi = ov_info(&m.vf, -1);
        m.channels = vi && vi->channels >= 2 ? 2 : 1;
    }
    if (m.avail == 0) return 0;
    int n = m.avail < maxFrames ? m.avail : maxFrames;
    left = m.planes[0] + m.offset;
    right = m.planes[m.channels > 1 ? 1 : 0] + m.offset;
    m.offset += n;
    m.avail -= n;
    m.position += n;
    return n;
}

std::int64_t OggStream::position() const {
    return impl_->position;
}

void OggStream::seek(std::int64_t frame) {
    Impl& m = *impl_;
    m.avail = m.offset = 0;
    m.position = frame;
    if (m.open && !m.broken) m.broken = ov_pcm_seek(&m.vf, ogg_int64_t(frame)) != 0;
}

}  // namespace rt
