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
    // browser's): beginWatch (false when there is nothing to watch), then one
    // watchFrame a frame while it is true (the run played unseen for up to
    // `workSeconds`, showing its progress when that takes a while, or one
    // frame in real time), then endWatch, which finishes at once what is left
    // of the way back (a run cut short) and is false when the window closed.
    bool beginWatch(const std::function<void()>& restart);
    bool watchFrame(rt::PlatformWindow& window, std::vector<rt::InputEvent>& meanwhile,
                    double workSeconds);
    bool endWatch(rt::PlatformWindow& window, std::vector<rt::InputEvent>& meanwhile);
    bool watching() const {
        return phase_ == Phase::WatchAhead || phase_ == Phase::WatchShown ||
               phase_ == Phase::WatchBack;
    }
    // The run is played unseen now: the next frame need not wait for its time.
    bool unseen() const { return watching() && phase_ != Phase::WatchShown; }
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
    // resume() in pieces, as the watch: beginResume (false with why), then one
    // resumeFrame a frame (up to `workSeconds` of the run) while it is true.
    bool beginResume(const std::function<void(const Replay&)>& restart, std::string& error);
    bool resumeFrame(rt::PlatformWindow* window, std::vector<rt::InputEvent>& meanwhile,
                     double workSeconds);
    bool resuming() const { return phase_ == Phase::Resuming; }
    // False once the window was closed during the last watch or continue.
    bool windowOpen() const { return open_; }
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
    void startUnseen(long target, const char* caption);
    bool runUnseen(rt::PlatformWindow* window, double workSeconds,
                   std::vector<rt::InputEvent>& meanwhile);
    bool showFrame(rt::PlatformWindow& window, std::vector<rt::InputEvent>& meanwhile);
    void startWatchBack();
    void resumed();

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
    // The watch or the continue under way: the run played unseen to a step
    // (its input fed from feedPos_), or the watch's last seconds seen.
    enum class Phase { Idle, WatchAhead, WatchShown, WatchBack, Resuming };
    Phase phase_ = Phase::Idle;
    bool open_ = true;
    long unseenFrom_ = 0, unseenTo_ = 0;
    double unseenSince_ = 0, shownAt_ = 0;  // when it started, and its progress last shown
    const char* caption_ = "";
    std::size_t feedPos_ = 0;
    long backTo_ = 0, watchEnd_ = 0;
    long resumeEnd_ = 0;
    std::optional<std::uint64_t> resumeChecksum_;
    rt::Renderer* drawnOn_ = nullptr;
    FramePacer watchPacer_{60, 4};
};

}  // namespace app
