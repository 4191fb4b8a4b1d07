#pragma once
// Replay files: the seed, the start room and the input of every step, as text.
//
//   nightacre-replay 1
//   seed 7
//   room room_farm            (optional)
//   music 0.5                 (optional) the music and effects volumes the run
//   effects 0.3               (optional)   started with, when not the game's own
//   assist-hearts 1           (optional) the assists that change the game, as
//   assist-invincible 1       (optional)   the run started with (0 or 1)
//   0 mouse 480 300           STEP mouse X Y       (room pixels)
//   10 key 68 down            STEP key CODE down|up (0..255)
//   75 button 1 down          STEP button 1|2|3 down|up
//   90 assist-hearts 0        STEP assist-hearts|assist-invincible 0|1 (chosen in the menu)
//   end 600                   the run stops after this many steps
//   checksum 4c3fbc77930bbcda (optional) the state checksum the run ended with
//
// The volumes and the assists enter the checksum: a recording made with kept
// settings carries them, and a replay without them starts at the game's defaults.
// Steps never go down. Blank lines and lines starting with '#' are ignored.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace app {

struct ReplayEvent {
    enum class Kind { Key, Mouse, Button, Option };
    int step = 0;
    Kind kind = Kind::Key;
    int code = 0;         // key code, mouse button, or the option (core::AssistOption)
    bool down = false;    // key and button
    double x = 0, y = 0;  // mouse; x: an option's value, 0 or 1
    // Compares what the file can hold: a key event has no position, a mouse event no code.
    bool operator==(const ReplayEvent& o) const;
};

struct Replay {
    std::uint64_t seed = 0;
    std::string room;  // one of the rooms; empty for the usual start
    std::vector<ReplayEvent> events;
    int endStep = 0;
    std::optional<double> musicVolume, effectsVolume;
    std::optional<bool> assistHearts, assistInvincible;  // off unless given
    std::optional<std::uint64_t> checksum;  // written by a recording; a replay checks it
    bool operator==(const Replay&) const = default;
};

// On failure returns nullopt and sets `error` to "FILE:LINE: what is wrong".
std::optional<Replay> parseReplay(std::string_view text, const std::string& fileName,
                                  std::string& error);
std::optional<Replay> loadReplay(const std::string& path,
                                 std::string& error);  // also reports a file that cannot be read
std::string formatReplay(const Replay& r);             // parseReplay(formatReplay(r)) == r
// The parts formatReplay writes: the lines before the events, one event's
// line, and the closing 'end N' with the checksum when there is one.
std::string formatReplayHeader(const Replay& r);
std::string formatReplayEvent(const ReplayEvent& e);
void appendReplayEvent(std::string& out, const ReplayEvent& e);
std::string formatReplayEnd(int endStep, std::optional<std::uint64_t> checksum);
// A run journal, a replay whose tail a crash or a power cut may have cut or
// damaged: what of it is whole. It ends at its own 'end N' when that line is
// whole, else at the step of its last whole event line, without that step's
// events (some of them may be lost). `note` says what was left out, with its
// line, or is "" when the whole file was read. nullopt (and `error`) when not
// even its header and seed are whole.
std::optional<Replay> parseJournal(std::string_view text, const std::string& fileName,
                                   std::string& note, std::string& error);

// The world's input event a replay event stands for, and the replay event that
// records one taken at `step`.
rt::InputEvent replayInput(const ReplayEvent& e);
ReplayEvent replayEvent(int step, const rt::InputEvent& e);
// Gives `take` each event of `r` from `next` on that is due by `step` (an event
// applies before its step's Begin Step), and moves `next` past them.
void feedReplay(const Replay& r, std::size_t& next, long step,
                const std::function<void(const rt::InputEvent&)>& take);

}  // namespace app
