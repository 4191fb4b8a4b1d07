#pragma once
// The sound mixer: effects are PCM buffers, music is decoded as it plays;
// audio_play_sound gives a sound-instance id, gains and stops act on one
// instance or on an asset (all its instances). The game thread only queues
// commands and reads snapshots; the mixing runs on the device thread, or in
// audio_step() when headless.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Sound assets are indices 0..N-1 in load order; sound instances are ids from
// kFirstSoundInstance upwards, never reused within a game (audio_reset starts
// them again). An unknown or stale id is ignored.
inline constexpr int kFirstSoundInstance = 1 << 20;
inline constexpr int kFirstAsideInstance = 1 << 30;  // audio_play_sound_aside's own ids
inline constexpr int kAudioSampleRate = 44100;
inline constexpr int kAudioVoices = 32;
inline constexpr int kAudioFramesPerStep = kAudioSampleRate / 60;

// Loads <assetDir>/sounds/sounds.txt (names, one per line) and for each name
// <assetDir>/sounds/NAME.ogg, streamed as it plays (music), or else NAME.wav,
// held in memory (effects). On failure error names the file and the sounds
// loaded before stay as they were.
bool audio_load_sounds(const std::string& assetDir, std::string& error);
int sound_find(std::string_view name);  // asset index or -1
std::string sound_name(int asset);      // "" for a bad index
int sound_count();

// Instance id, or -1 when no voice is free (all busy with a higher priority)
// or the asset is bad.
int audio_play_sound(int sound, double priority, bool loop);
// Plays once, as audio_play_sound, but numbered from an id range of its own:
// the ids the game keeps in its state are the same whether this plays or not.
// For sounds that only tell the player something.
int audio_play_sound_aside(int sound, double priority);
// Instance: that one. Asset: the asset's own gain, which multiplies the gain of
// all its instances, playing and future. timeMs 0 = at once, else a linear fade.
void audio_sound_gain(int soundOrInstance, double gain, double timeMs);
void audio_stop_sound(int soundOrInstance);        // instance: that one; asset: all its instances
bool audio_is_playing(int soundOrInstance);        // instance playing, or any instance of the asset
double audio_sound_get_gain(int soundOrInstance);  // current gain; 0 for an unknown id

// No device: mixing advances with audio_step(). With mixOutput every step is
// mixed into audio_debug_last_block(), for those who listen (tests); without
// it the voices only advance (positions, fades, endings), nothing is mixed or
// decoded, and the last block stays empty.
void audio_init_headless(bool mixOutput = false);
// Opens the SDL device. On failure prints one line on stderr and runs silent,
// as headless; returns false then.
bool audio_init_device();
// Once per game step: hands the step's commands to the mixer as one batch.
// Headless, then mixes exactly kAudioFramesPerStep frames so tests see time
// pass; with a device, the device thread pulls the samples itself.
void audio_step();
// Holds the device still (nothing plays, every voice keeps its place) or lets it go on.
// Headless there is no device and nothing to hold.
void audio_set_paused(bool paused);
// For running the game ahead faster than it can be heard (watching a game's last
// seconds again): the device is held and the voices advance with audio_step()
// as in a headless run, streams undecoded; let go, the sounds of that moment
// play on. Without a device it does nothing.
void audio_set_unheard(bool unheard);
void audio_shutdown();  // closes the device, frees everything; idempotent
void audio_reset();     // stops every instance and sets asset gains back to 1

struct AudioVoiceInfo {
    int instance;
    int sound;
    double gain;  // the instance's own gain
    double priority;
    bool loop;
    double positionSeconds;
};
std::vector<AudioVoiceInfo> audio_debug_voices();  // what plays now, oldest first

// Backend side. Mixes frames of interleaved float stereo at kAudioSampleRate
// into out, after applying the queued commands. Called by the device callback;
// headless tests and benchmarks may call it directly.
void audio_mix(float* out, int frames);
// The last block audio_step() mixed in headless mode (interleaved stereo);
// empty unless audio_init_headless(true).
const std::vector<float>& audio_debug_last_block();

namespace audio_backend {
using CloseHook = void (*)();
// The device file tells the mixer that a device thread now pulls audio_mix
// (on) and how to close it, or that it has gone (off).
void set_device(bool on, CloseHook closeHook);
}  // namespace audio_backend

}  // namespace rt
