#pragma once
// What a played run keeps of itself: its input (for the game-over screen's
// watch and "save this run", and for a recording), a journal of it in the
// state folder that Continue plays again after a quit or a crash, the records
// its games beat (records.txt in the state folder), and copies of the run for
// a bug report (the runs folder).
#include <functional>
#include <string>

#include "app/pacer.h"
#include "app/replay.h"
#include "app/run_input.h"
#include "app/run_journal.h"
#include "runtime/paths.h"
#include "runtime/platform.h"

namespace app {

class RunKeeper {
  public:
    static constexpr long kWatchSteps = 20 * 60;  // the last 20 seconds
    static constexpr double kJournalFlushSeconds = 1;

    // `header` holds what a replay of the run needs besides its input (seed,
    // room, ...), filled in by the session as the run starts.
    explicit RunKeeper(const Replay& header) : header_(header) {}
    // folders with no state folder: no records, no journal and nothing saved.
    // keepInput: a played run, whose input is kept for watching and saving.
    void begin(const rt::KeptFolders& folders, bool keepInput);
    void keep(long step, const rt::InputEvent& e) { input_.keep(step, e); }
    bool inputComplete() const { return input_.complete(); }
    // The run so far as a recording that ends at `endStep`.
    Replay recording(long endStep, std::uint64_t checksum) const;

    // After each step of a played run: notes a game's end and its records,
    // journals the run, and saves it when the game-over screen asks.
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

    // A journaled run whose game is not over waits to be continued (the menu
    // offers it while the world is not in the field).
    bool canContinue() const;
    const std::string& journalPath() const { return journal_.path(); }
    // Continues the journaled run: `restart` resets the world and starts it as
    // that run began (its header given), then the run is played unseen up to
    // its last whole step, showing its progress when that takes a while. The
    // journal and the kept input go on from there. False with why when there
    // is nothing to continue; `open` false when the window closed meanwhile.
    bool resume(rt::PlatformWindow* window, const std::function<void(const Replay&)>& restart,
                std::vector<rt::InputEvent>& meanwhile, bool& open, std::string& error);
    // To the disk now (the window lost the focus); at the end of the run, the
    // journal is written up to its last step first.
    void syncJournal();
    void finish();

  private:
    void saveRun();
    void keepRecords();
    void showFirstFarmHint();
    void moveOlderFiles();
    void journalStep(bool ended);
    bool journalUpTo(long step, std::optional<std::uint64_t> checksum);
    void runUnseen(long target, rt::PlatformWindow* window, std::size_t& pos, bool& open,
                   std::vector<rt::InputEvent>& meanwhile, const char* caption);

    const Replay& header_;
    RunInput input_;
    bool keepInput_ = false;
    rt::KeptFolders folders_;
    bool endSeen_ = false;
    long gameOverStep_ = -1;
    int lastRoom_ = -1;

    RunJournal journal_;
    bool journaling_ = false;         // the journal is this run's, and written as it goes
    bool journalLeft_ = false;        // an earlier game's journal waits to be continued
    bool journalFailed_ = false;      // said once
    std::size_t journalWritten_ = 0;  // kept events written so far
    long lastField_ = -1;             // the last step after which the world stood in the field
    bool wasInField_ = false;
    double lastFlush_ = 0;
    double phases_ = 0;  // dusks and dawns so far: each syncs the journal
    // The watch under way.
    bool watching_ = false, watchOpen_ = true;
    long backTo_ = 0, watchEnd_ = 0;
    std::size_t watchPos_ = 0;
    rt::Renderer* drawnOn_ = nullptr;
    FramePacer watchPacer_{60, 4};
};

}  // namespace app
