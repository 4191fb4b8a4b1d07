// Mixing cost: 32 voices for one second of audio, reported per voice-second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/audio.h"

namespace {

void BM_Mix32VoicesOneSecond(benchmark::State& state) {
    rt::audio_shutdown();
    rt::audio_init_headless();
    std::string error;
    if (!rt::audio_load_sounds(NA_BENCH_ASSET_DIR, error) || rt::sound_count() == 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Every asset in turn, looped, with a fade running on half of them.
    for (int v = 0; v < rt::kAudioVoices; ++v) {
        int id = rt::audio_play_sound(v % rt::sound_count(), 0, true);
        if (v % 2) rt::audio_sound_gain(id, 0.2, 100000);
    }
    rt::audio_step();  // hands the commands to the mixer
    std::vector<float> out(2 * rt::kAudioSampleRate);
    for (auto _ : state) {
        rt::audio_mix(out.data(), rt::kAudioSampleRate);
        benchmark::DoNotOptimize(out.data());
    }
    const double voiceSeconds = double(rt::kAudioVoices) * double(state.iterations());
    state.counters["voice_seconds_per_s"] =
        benchmark::Counter(voiceSeconds, benchmark::Counter::kIsRate);
    state.counters["us_per_voice_second"] = benchmark::Counter(
        voiceSeconds / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    rt::audio_shutdown();
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
