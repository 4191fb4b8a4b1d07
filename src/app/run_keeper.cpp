#include "app/run_keeper.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "app/kept_file.h"
#include "core/registry.h"
#include "core/run_memory.h"
#include "core/run_stats.h"
#include "game/state.h"
#include "runtime/audio.h"
#include "runtime/files.h"
#include "runtime/keyed_text.h"
#include "runtime/paths.h"
#include "runtime/runtime.h"
#include "ui/watch_overlay.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxRecordsBytes = 4096;
constexpr double kQuietSeconds = 0.2;  // a shorter run-ahead shows no progress
// How often watch() and resume() look at the window and redraw the progress:
// each redraw waits for the screen's refresh, which the run-ahead would
// otherwise spend stepping.
constexpr double kProgressSeconds = 0.25;
// Shorter slices (a page's) redraw it no more often than this: each new
// picture costs the browser more than the slice's stepping.
constexpr double kRedrawSeconds = 0.1;
constexpr int kMaxSameNames = 1000;  // saved runs of one second

// Records from records.txt; a missing file is no records, a damaged line is said once.
Records readRecords(const std::string& path, bool quiet) {
    std::error_code ec;
    if (!fs::exists(rt::path_from_utf8(path), ec)) return {};
    std::string text, error;
    std::optional<Records> r;
    if (rt::file_read(path, kMaxRecordsBytes, text, error)) {
        r = records_parse(text, error);
        if (!error.empty()) error = path + ": " + error;
    }
    if (!error.empty() && !quiet)
        std::cerr << "nightacre: " << error
                  << (r ? "; those records start afresh\n" : "; the records start afresh\n");
    return r ? *r : Records{};
}

std::string savedRunName() {
    const std::time_t t = std::time(nullptr);
    char buf[64];
    if (!std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", std::localtime(&t))) return "run";
    return buf;
}

// bytes as a new file in folder, named stem + ext, or stem-2 + ext ... when taken.
// "" with error when it cannot be written.
std::string writeUnique(const std::string& folder, const std::string& stem, const std::string& ext,
                        std::string_view bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(rt::path_from_utf8(folder), ec);
    for (int n = 1; n <= kMaxSameNames; ++n) {
        std::string name = stem;
        if (n > 1) name.append("-").append(std::to_string(n));
        const std::string path = rt::path_join(folder, name.append(ext));
        switch (rt::file_write_new(path, bytes, error)) {
            case rt::NewFile::Written:
                return path;
            case rt::NewFile::Exists:
                continue;
            case rt::NewFile::Failed:
                return {};
        }
    }
    error = "cannot write into " + folder + ": " + std::to_string(kMaxSameNames) +
            " files there already have the name " + stem + ext;
    return {};
}

std::string recordsPath(const rt::KeptFolders& f) {
    return rt::path_join(f.state, "records.txt");
}

}  // namespace

void RunKeeper::begin(const rt::KeptFolders& folders, bool keepInput) {
    folders_ = folders;
    keepInput_ = keepInput;
    endSeen_ = false;
    gameOverStep_ = -1;
    lastRoom_ = -1;
    journaling_ = journalLeft_ = journalFailed_ = wasInField_ = false;
    journalWritten_ = 0;
    lastField_ = -1;
    RunMemory& m = run_memory();
    m = RunMemory{};
    m.keepsRecords = !folders.state.empty();
    if (!m.keepsRecords) return;
    // What a game killed while writing left beside its files.
    for (const std::string* dir : {&folders.settings, &folders.state, &folders.runs})
        if (!dir->empty()) rt::clean_stale_temps(*dir);
    moveOlderFiles();
    m.records = readRecords(recordsPath(folders_), false);
    if (!keepInput_) return;
    const std::string journal = rt::path_join(folders.state, "journal.replay");
    if (!journal_.begin(journal)) {
        std::cerr << "nightacre: the run is not journaled: another game keeps its run in "
                  << journal << " (or its folder cannot be made)\n";
        return;
    }
    journalLeft_ = journal_.exists();
}

void RunKeeper::moveOlderFiles() {
    if (folders_.older.empty()) return;
    std::error_code ec;
    std::string error, said;
    const std::string oldRecords = rt::path_join(folders_.older, "records.txt");
    if (fs::is_regular_file(fs::symlink_status(rt::path_from_utf8(oldRecords), ec))) {
        std::string text, bad;
        std::optional<Records> old;
        if (rt::file_read(oldRecords, kMaxRecordsBytes, text, error))
            old = records_parse(text, bad);
        if (old &&
            update_kept_file(
                recordsPath(folders_), kRecordsHeader, kMaxRecordsBytes,
                [&](rt::KeyedText& k) {
                    records_raise(k, *old);
                    return true;
                },
                error) &&
            fs::remove(rt::path_from_utf8(oldRecords), ec)) {
            said = "the records to " + recordsPath(folders_);
        } else {
            std::cerr << "nightacre: " << oldRecords
                      << " stays where it is: " << (old ? error : "it holds no records") << "\n";
        }
    }
    // A runs folder that is a link leads where the player put it: left alone.
    const fs::path oldRuns = rt::path_from_utf8(rt::path_join(folders_.older, "runs"));
    int moved = 0;
    if (fs::is_directory(fs::symlink_status(oldRuns, ec))) {
        for (fs::directory_iterator it(oldRuns, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path p = it->path();
            const std::string name = rt::path_to_utf8(p.filename());
            std::error_code e;
            if (name.empty() || name[0] == '.' || !fs::is_regular_file(fs::symlink_status(p, e)))
                continue;
            std::string bytes;
            if (rt::file_read(rt::path_to_utf8(p), rt::kMaxReplayBytes, bytes, error) &&
                !writeUnique(folders_.runs, rt::path_to_utf8(p.stem()),
                             rt::path_to_utf8(p.extension()), bytes, error)
                     .empty() &&
                fs::remove(p, e)) {
                ++moved;
            } else {
                std::cerr << "nightacre: " << rt::path_to_utf8(p) << " stays where it is: " << error
                          << "\n";
            }
        }
        fs::remove(oldRuns, ec);  // only once it is empty
    }
    if (moved > 0)
        said += (said.empty() ? "" : ", ") + std::to_string(moved) +
                (moved == 1 ? " saved run to " : " saved runs to ") + folders_.runs;
    if (!said.empty())
        std::cerr << "nightacre: moved from " << folders_.older << " " << said
                  << " (the XDG state and data folders)\n";
}

Replay RunKeeper::recording(long endStep, std::uint64_t checksum) const {
    Replay r = header_;
    r.events = input_.replay_events();
    r.endStep = static_cast<int>(endStep);
    r.checksum = checksum;
    return r;
}

// A record is written only where it is beaten, against the file as it is now:
// another game's records, or an edit made meanwhile, stay.
void RunKeeper::keepRecords() {
    RunMemory& m = run_memory();
    const std::string path = recordsPath(folders_);
    std::string error;
    bool beatenNow = false;
    const bool ok = update_kept_file(
        path, kRecordsHeader, kMaxRecordsBytes,
        [&](rt::KeyedText& file) {
            std::string bad;
            if (std::optional<Records> now = records_parse(file.text(), bad)) m.records = *now;
            m.beaten = records_beat(m.records, run_stats());
            beatenNow = true;
            if (m.beaten.empty()) return false;
            records_raise(file, m.records);
            return true;
        },
        error);
    if (!beatenNow) m.beaten = records_beat(m.records, run_stats());
    if (!ok) std::cerr << "nightacre: the records are not kept: " << error << "\n";
}

// A player's first farm shows its hint, once: the records remember it at once,
// so a second game, or a game beside this one, shows it no more.
void RunKeeper::showFirstFarmHint() {
    RunMemory& m = run_memory();
    if (m.records.firstFarmHint >= 1) return;
    m.hintShowing = true;
    m.records.firstFarmHint = 1;
    Records seen;
    seen.firstFarmHint = 1;
    std::string error;
    if (!update_kept_file(
            recordsPath(folders_), kRecordsHeader, kMaxRecordsBytes,
            [&](rt::KeyedText& file) {
                records_raise(file, seen);
                return true;
            },
            error))
        std::cerr << "nightacre: the records are not kept: " << error << "\n";
}

void RunKeeper::afterStep() {
    RunMemory& m = run_memory();
    const bool ended = run_stats().ended != 0;
    if (ended && !endSeen_) {
        gameOverStep_ = rt::world_step_count();
        if (m.keepsRecords) keepRecords();
    } else if (!ended && endSeen_) {  // a new game
        m.beaten.clear();
        m.saved.clear();
        gameOverStep_ = -1;
    }
    endSeen_ = ended;
    if (rt::room != lastRoom_) {
        // Back in the menu, its best day is the file's: another game may have beaten it.
        if (rt::room == core::kRoomMenu && lastRoom_ >= 0 && m.keepsRecords)
            m.records = readRecords(recordsPath(folders_), true);
        m.hintShowing = false;
        if (rt::room == core::kRoomFarm && m.keepsRecords) showFirstFarmHint();
        lastRoom_ = rt::room;
    }
    journalStep(ended);
    if (m.saveAsked) {
        m.saveAsked = false;
        saveRun();
    }
}

bool RunKeeper::journalUpTo(long step, std::optional<std::uint64_t> checksum) {
    std::string error;
    const std::vector<ReplayEvent> events = input_.replay_events(journalWritten_, step);
    if (journal_.append(events, step, checksum, error)) {
        journalWritten_ += events.size();
        return true;
    }
    if (!journalFailed_)
        std::cerr << "nightacre: the run's journal is not kept up: " << error << "\n";
    journalFailed_ = true;
    return false;
}

// In the field the journal's end follows the run, written out once a second
// and to the disk at dusk and dawn; out of it the journal keeps its last step
// in the field, and the game over ends it.
void RunKeeper::journalStep(bool ended) {
    if (!journal_.usable()) return;
    if (!input_.complete()) {
        if (journaling_ && !journalFailed_)
            std::cerr << "nightacre: the run's input is more than can be kept; its journal ends at "
                         "step "
                      << lastField_ << "\n";
        journalFailed_ = true;
        return;
    }
    const long n = rt::world_step_count();
    const bool inField = rt::room == core::kRoomFarm && !ended;
    const double phases = run_stats().daysSurvived + run_stats().nightsSurvived;
    if (inField) {
        const double now = rt::platform_seconds();
        if (!journaling_ && !journalFailed_) {
            // The run comes into the field: its journal, from its very start, replaces the last.
            std::string error;
            journaling_ = journal_.start(header_, input_.replay_events(0, n), n,
                                         game::state_checksum(), error);
            if (!journaling_ && !journalFailed_)
                std::cerr << "nightacre: the run is not journaled: " << error << "\n";
            journalFailed_ = !journaling_;
            journalWritten_ = input_.size();
            journalLeft_ = false;
            lastFlush_ = now;
            phases_ = phases;
        } else if (journaling_ && (now - lastFlush_ >= kJournalFlushSeconds || phases != phases_)) {
            journalUpTo(n, game::state_checksum());
            lastFlush_ = now;
            if (phases != phases_) syncJournal();
            phases_ = phases;
        }
        lastField_ = n;
    } else if (wasInField_ && journaling_) {
        if (ended) {
            journal_.end();
            journaling_ = false;
        } else {
            journalUpTo(lastField_, std::nullopt);
            syncJournal();
        }
    }
    wasInField_ = inField;
}

void RunKeeper::syncJournal() {
    std::string error;
    if (journaling_ && !journal_.sync(error) && !journalFailed_) {
        std::cerr << "nightacre: the run's journal is not kept up: " << error << "\n";
        journalFailed_ = true;
    }
}

void RunKeeper::finish() {
    if (!journaling_) return;
    if (wasInField_ && input_.complete())
        journalUpTo(rt::world_step_count(), game::state_checksum());
    syncJournal();
}

bool RunKeeper::canContinue() const {
    return journaling_ ? !wasInField_ && lastField_ >= 0 : journalLeft_;
}

bool RunKeeper::watchAsked() const {
    return run_memory().watchAsked;
}

void RunKeeper::saveRun() {
    RunMemory& m = run_memory();
    if (!keepInput_ || folders_.runs.empty() || !input_.complete()) {
        m.saved = "Only a game played here, with its settings kept, can be saved";
        return;
    }
    // The state now, with this step's input still to come: the recording stops here.
    std::string error;
    const std::string path =
        writeUnique(folders_.runs, savedRunName(), ".replay",
                    formatReplay(recording(rt::world_step_count(), game::state_checksum())), error);
    m.saved =
        path.empty() ? "Could not save the run: " + error : "Saved to " + rt::path_shown(path);
}

namespace {
// A press during the watch only cuts it short; the rest is the game's.
bool takePolled(const std::vector<rt::InputEvent>& polled, std::vector<rt::InputEvent>& meanwhile) {
    bool pressed = false;
    for (const rt::InputEvent& e : polled) {
        if (e.kind != rt::InputEvent::Kind::Mouse && e.down)
            pressed = true;
        else
            meanwhile.push_back(e);
    }
    return pressed;
}
}  // namespace

void RunKeeper::startUnseen(long target, const char* caption) {
    unseenFrom_ = rt::world_step_count();
    unseenTo_ = target;
    unseenSince_ = rt::platform_seconds();
    shownAt_ = -1e9;
    caption_ = caption;
}

// Plays the run on unseen toward its target for up to `workSeconds`, then
// looks at the window, and shows how far it is once that has taken longer
// than a moment. True at the target.
bool RunKeeper::runUnseen(rt::PlatformWindow* window, double workSeconds,
                          std::vector<rt::InputEvent>& meanwhile) {
    const double start = rt::platform_seconds();
    while (rt::world_step_count() < unseenTo_ && !rt::game_ended()) {
        const long s = rt::world_step_count();
        input_.feed(feedPos_, s);
        rt::world_step();
        if (rt::world_step_count() == s) return true;  // a world that does not go on
        if ((s & 31) == 0 && rt::platform_seconds() - start >= workSeconds) break;
    }
    if (rt::world_step_count() >= unseenTo_ || rt::game_ended()) return true;
    if (!window) return false;
    std::vector<rt::InputEvent> polled;
    open_ = window->pollEvents(polled) && open_;
    takePolled(polled, meanwhile);
    const double now = rt::platform_seconds();
    if (!open_ || now - unseenSince_ < kQuietSeconds || now - shownAt_ < kRedrawSeconds)
        return false;
    shownAt_ = now;
    rt::world_set_renderer(&window->renderer());
    draw_watch_progress(double(rt::world_step_count() - unseenFrom_) /
                            double(std::max(1L, unseenTo_ - unseenFrom_)),
                        caption_);
    window->present();
    rt::world_set_renderer(nullptr);
    return false;
}

bool RunKeeper::watch(rt::PlatformWindow& window, const std::function<void()>& restart,
                      std::vector<rt::InputEvent>& meanwhile) {
    if (!beginWatch(restart)) return true;
    while (watchFrame(window, meanwhile, kProgressSeconds)) {
        if (unseen()) continue;
        const double wait = watchPacer_.secondsUntilNext(rt::platform_seconds());
        if (wait > 0) rt::platform_sleep(wait);
    }
    return endWatch(window, meanwhile);
}

bool RunKeeper::beginWatch(const std::function<void()>& restart) {
    RunMemory& m = run_memory();
    m.watchAsked = false;
    if (!keepInput_ || !input_.complete() || gameOverStep_ < 0) {
        m.saved = "Only a game played here can be watched again";
        return false;
    }
    backTo_ = rt::world_step_count();
    watchEnd_ = gameOverStep_;
    open_ = true;
    feedPos_ = 0;
    drawnOn_ = rt::world_renderer();

    rt::audio_set_unheard(true);
    rt::world_set_renderer(nullptr);
    restart();
    startUnseen(std::max(0L, watchEnd_ - kWatchSteps), "Going back to the last 20 seconds...");
    phase_ = Phase::WatchAhead;
    return true;
}

bool RunKeeper::watchFrame(rt::PlatformWindow& window, std::vector<rt::InputEvent>& meanwhile,
                           double workSeconds) {
    switch (phase_) {
        case Phase::WatchAhead:
            if (!runUnseen(&window, workSeconds, meanwhile)) return true;
            if (!open_) {  // closed meanwhile: straight back
                startWatchBack();
                return true;
            }
            // The last seconds, seen and heard in real time.
            rt::world_set_renderer(&window.renderer());
            rt::audio_set_unheard(false);
            watchPacer_ = FramePacer(60, 4);
            watchPacer_.start(rt::platform_seconds());
            phase_ = Phase::WatchShown;
            return true;
        case Phase::WatchShown:
            if (!showFrame(window, meanwhile)) startWatchBack();
            return true;
        case Phase::WatchBack:
            return !runUnseen(&window, workSeconds, meanwhile);
        default:
            return false;
    }
}

// One frame of the last seconds under their banner; false once they are over.
bool RunKeeper::showFrame(rt::PlatformWindow& window, std::vector<rt::InputEvent>& meanwhile) {
    if (!open_ || rt::world_step_count() >= watchEnd_ || rt::game_ended()) return false;
    const long stepBefore = rt::world_step_count();
    std::vector<rt::InputEvent> events;
    open_ = window.pollEvents(events);
    const bool cut = takePolled(events, meanwhile);  // a press cuts it short
    const int due = watchPacer_.due(rt::platform_seconds());
    for (int k = 0; k < due && rt::world_step_count() < watchEnd_; ++k) {
        input_.feed(feedPos_, rt::world_step_count());
        rt::world_step();
    }
    if (due > 0) {
        if (rt::world_step_count() == stepBefore) return false;  // a world that does not go on
        draw_watch_banner();
        window.present();
    }
    return !cut;
}

void RunKeeper::startWatchBack() {
    rt::audio_set_unheard(true);
    rt::world_set_renderer(nullptr);
    startUnseen(backTo_, "Going back to the last 20 seconds...");
    phase_ = Phase::WatchBack;
}

bool RunKeeper::endWatch(rt::PlatformWindow& window, std::vector<rt::InputEvent>& meanwhile) {
    if (!watching()) return open_;
    if (phase_ != Phase::WatchBack) startWatchBack();
    while (!runUnseen(&window, kProgressSeconds, meanwhile)) {
    }
    phase_ = Phase::Idle;
    input_.feed(feedPos_, backTo_);  // the input the next step was to take, lost with the reset
    rt::world_set_renderer(drawnOn_);
    rt::audio_set_unheard(false);
    // The game-over screen's clicks come again on the way back: they were answered.
    RunMemory& m = run_memory();
    m.watchAsked = false;
    m.saveAsked = false;
    return open_;
}

bool RunKeeper::resume(rt::PlatformWindow* window,
                       const std::function<void(const Replay&)>& restart,
                       std::vector<rt::InputEvent>& meanwhile, bool& open, std::string& error) {
    open = true;
    if (!beginResume(restart, error)) return false;
    while (resumeFrame(window, meanwhile, kProgressSeconds)) {
    }
    open = open_;
    return true;
}

bool RunKeeper::beginResume(const std::function<void(const Replay&)>& restart, std::string& error) {
    if (!journal_.usable()) {
        error = "another game is playing the run in " + journal_.path();
        return false;
    }
    if (!canContinue()) {
        error = "there is no run to continue in " + journal_.path();
        return false;
    }
    std::string note;
    std::optional<Replay> r = journal_.load(note, error);
    if (!r) {
        // Not offered again; the file stays for a look, until a new game replaces it.
        journalLeft_ = journaling_ = false;
        error = "the run cannot be continued: " + error;
        return false;
    }
    if (!note.empty())
        std::cerr << "nightacre: " << note << "; the run goes on from step " << r->endStep
                  << ", its last whole one\n";
    // Whatever came at or after its end (the key that left the field) is not played.
    resumeEnd_ = r->endStep;
    resumeChecksum_ = r->checksum;
    std::erase_if(r->events, [this](const ReplayEvent& e) { return e.step >= resumeEnd_; });

    RunMemory& m = run_memory();
    m.beaten.clear();
    m.saved.clear();
    m.watchAsked = m.saveAsked = false;
    drawnOn_ = rt::world_renderer();
    rt::audio_set_unheard(true);
    rt::world_set_renderer(nullptr);
    restart(*r);
    input_.reset(r->events);
    feedPos_ = 0;
    open_ = true;
    startUnseen(resumeEnd_ - 1, "Going back to where you were...");
    phase_ = Phase::Resuming;
    return true;
}

bool RunKeeper::resumeFrame(rt::PlatformWindow* window, std::vector<rt::InputEvent>& meanwhile,
                            double workSeconds) {
    if (phase_ != Phase::Resuming) return false;
    if (!runUnseen(window, workSeconds, meanwhile)) return true;
    resumed();
    return false;
}

// The continued run stands at the journal's last step: drawn, journaled anew from there.
void RunKeeper::resumed() {
    phase_ = Phase::Idle;
    const long end = resumeEnd_;
    // The last step drawn, as a played one is: the field is what the player sees.
    rt::world_set_renderer(drawnOn_);
    if (rt::world_step_count() == end - 1) {
        input_.feed(feedPos_, end - 1);
        rt::world_step();
    }
    rt::audio_set_unheard(false);

    const std::uint64_t sum = game::state_checksum();
    if (resumeChecksum_ && *resumeChecksum_ != sum)
        std::cerr << "nightacre: " << journal_.path() << " reached step " << end
                  << " with checksum " << game::checksum_hex(*resumeChecksum_)
                  << "; this game reaches it with " << game::checksum_hex(sum)
                  << " (another version of the game wrote it): the run goes on from there\n";
    // From here the journal goes on from this step, written anew without what came after.
    std::string error;
    journaling_ = journal_.start(header_, input_.replay_events(0, end), end, sum, error);
    journalFailed_ = !journaling_;
    if (!journaling_) std::cerr << "nightacre: the run's journal is not kept up: " << error << "\n";
    journalWritten_ = input_.size();
    journalLeft_ = false;
    lastField_ = end;
    wasInField_ = rt::room == core::kRoomFarm && run_stats().ended == 0;
    lastFlush_ = rt::platform_seconds();
    phases_ = run_stats().daysSurvived + run_stats().nightsSurvived;
    endSeen_ = run_stats().ended != 0;
    gameOverStep_ = -1;
    lastRoom_ = rt::room;
}

}  // namespace app
