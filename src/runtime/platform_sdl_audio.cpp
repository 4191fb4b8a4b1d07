// The one place that opens the SDL audio device. The device thread pulls
// float stereo from the mixer and converts it to whatever the device took.
#include <SDL.h>

#include <optional>
#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "runtime/audio.h"

namespace rt {
namespace {

constexpr int kChunk = 512;

SDL_AudioDeviceID gDevice = 0;
SDL_AudioSpec gHave{};
float gScratch[2 * kChunk];  // touched only by the device thread

template <class T, class F>
void convert(Uint8* stream, int frames, int channels, F toSample) {
    T* out = reinterpret_cast<T*>(stream);
    while (frames > 0) {
        int n = std::min(frames, kChunk);
        audio_mix(gScratch, n);
        for (int i = 0; i < n; ++i) {
            float l = gScratch[2 * i], r = gScratch[2 * i + 1];
            if (channels == 1) {
                *out++ = toSample(0.5f * (l + r));
            } else {
                *out++ = toSample(l);
                *out++ = toSample(r);
                // Front left and right come first in every SDL layout; the rest stay silent.
                for (int c = 2; c < channels; ++c) *out++ = toSample(0.0f);
            }
        }
        frames -= n;
    }
}

void SDLCALL callback(void*, Uint8* stream, int len) {
    const int channels = std::max<int>(1, gHave.channels);
    const int bytes = SDL_AUDIO_BITSIZE(gHave.format) / 8;
    const int frames = len / (bytes * channels);
    switch (gHave.format) {
        case AUDIO_F32SYS:
            if (channels == 2) {
                audio_mix(reinterpret_cast<float*>(stream), frames);
            } else {
                convert<float>(stream, frames, channels, [](float x) { return x; });
            }
            break;
        case AUDIO_S16SYS:
            convert<Sint16>(stream, frames, channels,
                            [](float x) { return Sint16(std::clamp(x, -1.0f, 1.0f) * 32767.0f); });
            break;
        case AUDIO_S32SYS:
            convert<Sint32>(stream, frames, channels, [](float x) {
                return Sint32(double(std::clamp(x, -1.0f, 1.0f)) * 2147483647.0);
            });
            break;
        case AUDIO_U16SYS:
            convert<Uint16>(stream, frames, channels, [](float x) {
                return Uint16(std::clamp(x, -1.0f, 1.0f) * 32767.0f + 32768.0f);
            });
            break;
        case AUDIO_S8:
            convert<Sint8>(stream, frames, channels,
                           [](float x) { return Sint8(std::clamp(x, -1.0f, 1.0f) * 127.0f); });
            break;
        case AUDIO_U8:
            convert<Uint8>(stream, frames, channels, [](float x) {
                return Uint8(std::clamp(x, -1.0f, 1.0f) * 127.0f + 128.0f);
            });
            break;
        default:  // opened only with the formats above
            std::memset(stream, gHave.silence, std::size_t(len));
            break;
    }
}

bool supported(SDL_AudioFormat f) {
    return f == AUDIO_F32SYS || f == AUDIO_S16SYS || f == AUDIO_S32SYS || f == AUDIO_U16SYS ||
           f == AUDIO_S8 || f == AUDIO_U8;
}

void closeDevice() {
    if (gDevice) {
        SDL_CloseAudioDevice(gDevice);  // waits for a running callback to return
        gDevice = 0;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Some sound libraries print their own complaints when there is no device; the
// game says it once, itself, so theirs are held back while the device opens.
class QuietStderr {
  public:
    QuietStderr() {
#if defined(__unix__)
        std::fflush(stderr);
        saved_ = dup(2);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__)
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

bool fail(const char* why) {
    std::fprintf(stderr, "no audio device: %s; running silent\n", why);
    audio_init_headless();
    return false;
}

}  // namespace

// With no sound card ALSA can only reach a sound server, which SDL asks
// directly first; its own search for a card then only costs a tenth of a second.
void skipAlsaWithoutCards() {
#if defined(__linux__)
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    std::error_code ec;
    if (!(asked && *asked) && !std::filesystem::exists("/dev/snd", ec))
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,jack");
#endif
}

bool audio_init_device() {
    if (gDevice) return true;
    audio_init_headless();
    skipAlsaWithoutCards();
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::string why = SDL_GetError();
        quiet.reset();
        return fail(why.c_str());
    }
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms: short enough for shots to feel immediate
    want.callback = callback;
    // Take the format and channels the device likes and convert ourselves; SDL resamples.
    gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &gHave,
                                  SDL_AUDIO_ALLOW_FORMAT_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (gDevice && (!supported(gHave.format) || gHave.channels < 1)) {
        SDL_CloseAudioDevice(gDevice);
        gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &gHave, 0);
    }
    if (!gDevice) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        quiet.reset();
        return fail(why.c_str());
    }
    audio_backend::set_device(true, closeDevice);
    SDL_PauseAudioDevice(gDevice, 0);
    return true;
}

}  // namespace rt

namespace rt {

void audio_set_paused(bool paused) {
    if (gDevice) SDL_PauseAudioDevice(gDevice, paused ? 1 : 0);
}

}  // namespace rt
