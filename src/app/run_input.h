#pragma once
// A played run's input, kept as it comes, for a recording, the game-over
// screen's "watch the last seconds" and "save this run". 24 bytes an event, and
// moves of the mouse within one step fold into the last, so an hour of play
// stays within a few MB; past kMaxEvents nothing more is kept.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/replay.h"
#include "runtime/runtime.h"

namespace app {

class RunInput {
  public:
    static constexpr std::size_t kMaxEvents = 4'000'000;  // about 90 MB, days of play

    void keep(long step, const rt::InputEvent& e);
    bool complete() const { return !overflowed_; }  // false once an event could not be kept
    std::size_t size() const { return events_.size(); }
    std::size_t bytes() const { return events_.capacity() * sizeof(Kept); }
    std::vector<ReplayEvent> replay_events() const;
    // The events from the `from`th on whose step comes before `step`.
    std::vector<ReplayEvent> replay_events(std::size_t from, long step) const;
    // Keeps these events instead of what it held (a run continued from its journal).
    void reset(const std::vector<ReplayEvent>& events);
    // Hands the world every kept event from `pos` on whose step is at most `step`.
    void feed(std::size_t& pos, long step) const;

  private:
    struct Kept {
        double x, y;
        std::int32_t step;
        std::uint16_t code;
        std::uint8_t kind;
        std::uint8_t down;
    };
    static_assert(sizeof(Kept) == 24);
    rt::InputEvent input(const Kept& k) const;
    std::vector<Kept> events_;
    bool overflowed_ = false;
};

}  // namespace app
