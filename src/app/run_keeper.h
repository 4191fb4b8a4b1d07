#pragma once
// What a played run keeps of itself for the game-over screen: its input, the
// records its games beat (records.txt beside the settings), a copy of the run
// for a bug report (runs/ beside the settings), and the last seconds of a game
// shown again.
#include <functional>
#include <string>

#include "app/pacer.h"
#include "app/replay.h"
#include "app/run_input.h"
#include "runtime/platform.h"

namespace app {

class RunKeeper {
  public:
    static constexpr long kWatchSteps = 20 * 60;  // the last 20 seconds

    // `header` holds what a replay of the run needs besides its input (seed,
    // room, ...), filled in by the session as the run starts.
    explicit RunKeeper(const Replay& header) : header_(header) {}
    // configDir "": no records and nothing saved. keepInput: a played run,
    // whose input is kept for watching and saving.
    void begin(const std::string& configDir, bool keepInput);
    void keep(long step, const rt::InputEvent& e) { input_.keep(step, e); }
    // The run so far as a recording that ends at `endStep`.
    Replay recording(long endStep, std::uint64_t checksum) const;

    // After each step of a played run: notes a game's end and its records, and
    // saves the run when the game-over screen asks.
    void afterStep();
    bool watchAsked() const;
    // Plays the run again from its start, unseen, to kWatchSteps before the last
    // game ended, then up to its end in real time under a banner (any key or
    // click cuts it short), then unseen again to where it was asked: the state
    // is the one it left. `restart` resets the world and starts it as the run
    // began. False when the window was closed meanwhile. What the player did
    // meanwhile but press (moves, releases) is left in `meanwhile`, for the game
    // to take as it takes any input: no key stays held down for it.
    bool watch(rt::PlatformWindow& window, const std::function<void()>& restart,
               std::vector<rt::InputEvent>& meanwhile);
    // watch() in the pieces a frame loop driven from outside needs (a
    // browser's): the run-ahead, one real-time frame at a time (false once the
    // watch is over), and the way back. beginWatch is false when there is
    // nothing to watch.
    bool beginWatch(rt::PlatformWindow& window, const std::function<void()>& restart,
                    std::vector<rt::InputEvent>& meanwhile);
    bool watchFrame(rt::PlatformWindow& window, std::vector<rt::InputEvent>& meanwhile);
    bool endWatch(rt::PlatformWindow& window, std::vector<rt::InputEvent>& meanwhile);
    bool watching() const { return watching_; }
    const FramePacer& watchPacer() const { return watchPacer_; }

  private:
    void saveRun();
    void runUnseen(long target, rt::PlatformWindow& window, std::size_t& pos, bool& open,
                   std::vector<rt::InputEvent>& meanwhile);

    const Replay& header_;
    RunInput input_;
    bool keepInput_ = false;
    std::string configDir_;
    bool endSeen_ = false;
    long gameOverStep_ = -1;
    // The watch under way.
    bool watching_ = false, watchOpen_ = true;
    long backTo_ = 0, watchEnd_ = 0;
    std::size_t watchPos_ = 0;
    rt::Renderer* drawnOn_ = nullptr;
    FramePacer watchPacer_{60, 4};
};

}  // namespace app
