// Audio costs: loading the sounds, mixing 32 voices (effects from memory, music decoded as it
// plays), one streamed track alone, and a headless game step's audio with and
// without anybody listening.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/audio.h"

namespace {

bool loadGameSounds(benchmark::State& state, bool mixOutput) {
    rt::audio_shutdown();
    rt::audio_init_headless(mixOutput);
    std::string error;
    if (!rt::audio_load_sounds(NA_BENCH_ASSET_DIR, error) || rt::sound_count() == 0) {
        state.SkipWithError(error.empty() ? "no sounds" : error.c_str());
        return false;
    }
    return true;
}

void voiceSecondCounters(benchmark::State& state, int voices) {
    const double voiceSeconds = double(voices) * double(state.iterations());
    state.counters["voice_seconds_per_s"] =
        benchmark::Counter(voiceSeconds, benchmark::Counter::kIsRate);
    state.counters["us_per_voice_second"] = benchmark::Counter(
        voiceSeconds / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every asset in turn (or every effect, without the streamed music), looped,
// with a fade running on half of them.
void startAllVoices(bool withMusic = true) {
    std::vector<int> sounds;
    for (int s = 0; s < rt::sound_count(); ++s)
        if (withMusic || rt::sound_name(s).rfind("mus_", 0) != 0) sounds.push_back(s);
    for (int v = 0; v < rt::kAudioVoices; ++v) {
        int id = rt::audio_play_sound(sounds[std::size_t(v) % sounds.size()], 0, true);
        if (v % 2) rt::audio_sound_gain(id, 0.2, 100000);
    }
    rt::audio_step();  // hands the commands to the mixer
}

// Start-up's share: sounds.txt, every effect read and decoded, every track's headers.
void BM_LoadGameSounds(benchmark::State& state) {
    for (auto _ : state)
        if (!loadGameSounds(state, false)) return;
    rt::audio_shutdown();
}
BENCHMARK(BM_LoadGameSounds)->Unit(benchmark::kMillisecond);

// 0: effects only, all held in memory; 1: six of the 32 voices are music tracks
// being decoded.
void BM_Mix32VoicesOneSecond(benchmark::State& state) {
    if (!loadGameSounds(state, true)) return;
    startAllVoices(state.range(0) == 1);
    std::vector<float> out(2 * rt::kAudioSampleRate);
    for (auto _ : state) {
        rt::audio_mix(out.data(), rt::kAudioSampleRate);
        benchmark::DoNotOptimize(out.data());
    }
    voiceSecondCounters(state, rt::kAudioVoices);
    rt::audio_shutdown();
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One music track, decoded block by block as the device thread would.
void BM_StreamOneTrackOneSecond(benchmark::State& state) {
    if (!loadGameSounds(state, true)) return;
    int track = rt::sound_find("mus_night2");
    if (track < 0) {
        state.SkipWithError("no mus_night2");
        return;
    }
    rt::audio_play_sound(track, 100, true);
    rt::audio_step();
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        for (int frames = 0; frames < rt::kAudioSampleRate; frames += 1024)
            rt::audio_mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    voiceSecondCounters(state, 1);
    rt::audio_shutdown();
}
BENCHMARK(BM_StreamOneTrackOneSecond)->Unit(benchmark::kMillisecond);

// Starting a track on the game thread: its decoder opens and reads the headers.
void BM_StartTrack(benchmark::State& state) {
    if (!loadGameSounds(state, true)) return;
    int track = rt::sound_find("mus_day1");
    for (auto _ : state) {
        int id = rt::audio_play_sound(track, 100, false);
        rt::audio_stop_sound(id);
        rt::audio_step();  // the mixer lets the decoder go; the next step closes it
    }
    rt::audio_shutdown();
}
BENCHMARK(BM_StartTrack)->Unit(benchmark::kMicrosecond);

// A headless step's audio with 32 voices: 0 = nobody listens (the voices only
// advance), 1 = the step is mixed into the last block.
void BM_HeadlessAudioStep(benchmark::State& state) {
    if (!loadGameSounds(state, state.range(0) == 1)) return;
    startAllVoices();
    for (auto _ : state) rt::audio_step();
    state.counters["steps_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    rt::audio_shutdown();
}
BENCHMARK(BM_HeadlessAudioStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
