/*
 * Packs input events into compact entries in arrival order and turns them back into world or
 * replay events on request. Callers hold their own index into the list, so an entry keeps its
 * place until reset() empties it.
 */
#include "app/run_input.h"

namespace app {

void RunInput::keep(long step, const rt::InputEvent& e) {
    const auto kind = static_cast<std::uint8_t>(e.kind);
    // Applied in order before the step, a move the next move overwrites changes nothing.
    if (e.kind == rt::InputEvent::Kind::Mouse && !events_.empty() && events_.back().step == step &&
        events_.back().kind == kind) {
        // Moves to (10, 20) and then (30, 40) at step 5 leave one entry; a key press between them
        // leaves three.
        events_.back().x = e.x;
        events_.back().y = e.y;
        return;
    }
    if (events_.size() >= kMaxEvents) {
        overflowed_ = true;
        return;
    }
    events_.push_back({e.x, e.y, static_cast<std::int32_t>(step),
                       static_cast<std::uint16_t>(e.code), kind,
                       static_cast<std::uint8_t>(e.down)});
}

rt::InputEvent RunInput::input(const Kept& k) const {
    rt::InputEvent e;
    e.kind = static_cast<rt::InputEvent::Kind>(k.kind);
    e.code = k.code;
    e.down = k.down != 0;
    e.x = k.x;
    e.y = k.y;
    return e;
}

std::vector<ReplayEvent> RunInput::replay_events() const {
    std::vector<ReplayEvent> out;
    out.reserve(events_.size());
    for (const Kept& k : events_) out.push_back(replayEvent(k.step, input(k)));
    return out;
}

std::vector<ReplayEvent> RunInput::replay_events(std::size_t from, long step) const {
    std::vector<ReplayEvent> out;
    // Stopping at the first later entry relies on steps never going down: from 0 with steps 3, 5,
    // 8, a `step` of 5 gives only the 3.
    for (std::size_t i = from; i < events_.size() && events_[i].step < step; ++i)
        out.push_back(replayEvent(events_[i].step, input(events_[i])));
    return out;
}

void RunInput::reset(const std::vector<ReplayEvent>& events) {
    events_.clear();
    overflowed_ = false;
    // keep() folds and caps these too.
    for (const ReplayEvent& e : events) keep(e.step, replayInput(e));
}

void RunInput::feed(std::size_t& pos, long step) const {
    while (pos < events_.size() && events_[pos].step <= step)
        rt::world_input(input(events_[pos++]));
}

}  // namespace app
