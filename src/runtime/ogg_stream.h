#pragma once
// Ogg Vorbis files decoded a block at a time as they play, so a long music
// track costs a few kilobytes of decoder state rather than its whole PCM.
#include <cstdint>
#include <memory>
#include <string>

namespace rt {

struct OggInfo {
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;
};

class OggStream {
  public:
    OggStream();
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Reads the headers only. Errors name the file and say what is wrong.
    static bool probe(const std::string& path, OggInfo& info, std::string& error);

    bool open(const std::string& path, std::string& error);
    void close();  // idempotent
    bool isOpen() const;
    int channels() const;

    // The next run of decoded frames, at most maxFrames, as one pointer per
    // channel (left and right are the same for mono); valid until the next
    // call. 0 at the end of the stream or on a damaged one.
    int take(const float*& left, const float*& right, int maxFrames);
    // The frame take() gives next, and a jump to another (exact to the
    // frame). A stream that cannot seek gives nothing from then on.
    std::int64_t position() const;
    void seek(std::int64_t frame);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
