#include "app/run_keeper.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "core/run_memory.h"
#include "core/run_stats.h"
#include "game/state.h"
#include "runtime/audio.h"
#include "runtime/files.h"
#include "runtime/paths.h"
#include "runtime/runtime.h"
#include "ui/watch_overlay.h"

namespace app {
namespace {

constexpr std::size_t kMaxRecordsBytes = 4096;
constexpr double kQuietSeconds = 0.2;  // a shorter run-ahead shows no progress
// How often the progress is redrawn: each redraw waits for the screen's refresh,
// which the run-ahead would otherwise spend stepping.
constexpr double kProgressSeconds = 0.25;

// Into its folder, made first when the game has never written there.
bool writeKept(const std::string& path, const std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(rt::path_from_utf8(path).parent_path(), ec);
    return rt::file_write(path, text, error);
}

// Records from records.txt; a missing file is no records, a damaged one is said once.
Records readRecords(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(rt::path_from_utf8(path), ec)) return {};
    std::string text, error;
    if (rt::file_read(path, kMaxRecordsBytes, text, error)) {
        if (auto r = records_parse(text, error)) return *r;
        error = path + ": " + error;
    }
    std::cerr << "nightacre: " << error << "; the records start afresh\n";
    return {};
}

std::string savedRunName() {
    const std::time_t t = std::time(nullptr);
    char buf[64];
    if (!std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", std::localtime(&t))) return "run";
    return buf;
}

}  // namespace

void RunKeeper::begin(const std::string& configDir, bool keepInput) {
    configDir_ = configDir;
    keepInput_ = keepInput;
    RunMemory& m = run_memory();
    m = RunMemory{};
    m.keepsRecords = !configDir.empty();
    if (m.keepsRecords) m.records = readRecords(configDir + "/records.txt");
}

Replay RunKeeper::recording(long endStep, std::uint64_t checksum) const {
    Replay r = header_;
    r.events = input_.replay_events();
    r.endStep = static_cast<int>(endStep);
    r.checksum = checksum;
    return r;
}

void RunKeeper::afterStep() {
    RunMemory& m = run_memory();
    const bool ended = run_stats().ended != 0;
    if (ended && !endSeen_) {
        gameOverStep_ = rt::world_step_count();
        if (m.keepsRecords) {
            m.beaten = records_beat(m.records, run_stats());
            std::string error;
            if (!m.beaten.empty() &&
                !writeKept(configDir_ + "/records.txt", records_format(m.records), error))
                std::cerr << "nightacre: the records are not kept: " << error << "\n";
        }
    } else if (!ended && endSeen_) {  // a new game
        m.beaten.clear();
        m.saved.clear();
        gameOverStep_ = -1;
    }
    endSeen_ = ended;
    if (m.saveAsked) {
        m.saveAsked = false;
        saveRun();
    }
}

bool RunKeeper::watchAsked() const {
    return run_memory().watchAsked;
}

void RunKeeper::saveRun() {
    RunMemory& m = run_memory();
    if (!keepInput_ || configDir_.empty() || !input_.complete()) {
        m.saved = "Only a game played here, with its settings kept, can be saved";
        return;
    }
    // The state now, with this step's input still to come: the recording stops here.
    const std::string path = configDir_ + "/runs/" + savedRunName() + ".replay";
    std::string error;
    if (writeKept(path, formatReplay(recording(rt::world_step_count(), game::state_checksum())),
                  error)) {
        m.saved = "Saved to " + rt::path_shown(path);
    } else {
        m.saved = "Could not save the run: " + error;
    }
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

void RunKeeper::runUnseen(long target, rt::PlatformWindow& window, std::size_t& pos, bool& open,
                          std::vector<rt::InputEvent>& meanwhile) {
    const double start = rt::platform_seconds();
    double shown = start;
    const long from = rt::world_step_count();
    while (rt::world_step_count() < target && !rt::game_ended()) {
        const long s = rt::world_step_count();
        input_.feed(pos, s);
        rt::world_step();
        if (rt::world_step_count() == s) return;  // a world that does not go on: nothing to show
        if ((rt::world_step_count() & 511) != 0) continue;
        const double now = rt::platform_seconds();
        if (now - start < kQuietSeconds || now - shown < kProgressSeconds) continue;
        shown = now;
        std::vector<rt::InputEvent> polled;
        open = window.pollEvents(polled) && open;
        takePolled(polled, meanwhile);
        rt::world_set_renderer(&window.renderer());
        draw_watch_progress(double(rt::world_step_count() - from) /
                            double(std::max(1L, target - from)));
        window.present();
        rt::world_set_renderer(nullptr);
    }
}

bool RunKeeper::watch(rt::PlatformWindow& window, const std::function<void()>& restart,
                      std::vector<rt::InputEvent>& meanwhile) {
    if (!beginWatch(window, restart, meanwhile)) return true;
    while (watchFrame(window, meanwhile)) {
        const double wait = watchPacer_.secondsUntilNext(rt::platform_seconds());
        if (wait > 0) rt::platform_sleep(wait);
    }
    return endWatch(window, meanwhile);
}

bool RunKeeper::beginWatch(rt::PlatformWindow& window, const std::function<void()>& restart,
                           std::vector<rt::InputEvent>& meanwhile) {
    RunMemory& m = run_memory();
    m.watchAsked = false;
    if (!keepInput_ || !input_.complete() || gameOverStep_ < 0) {
        m.saved = "Only a game played here can be watched again";
        return false;
    }
    backTo_ = rt::world_step_count();
    watchEnd_ = gameOverStep_;
    const long from = std::max(0L, watchEnd_ - kWatchSteps);
    watchOpen_ = true;
    watchPos_ = 0;
    drawnOn_ = rt::world_renderer();

    rt::audio_set_unheard(true);
    rt::world_set_renderer(nullptr);
    restart();
    runUnseen(from, window, watchPos_, watchOpen_, meanwhile);

    rt::world_set_renderer(&window.renderer());
    rt::audio_set_unheard(false);
    watchPacer_ = FramePacer(60, 4);
    watchPacer_.start(rt::platform_seconds());
    watching_ = true;
    return true;
}

bool RunKeeper::watchFrame(rt::PlatformWindow& window, std::vector<rt::InputEvent>& meanwhile) {
    if (!watchOpen_ || rt::world_step_count() >= watchEnd_ || rt::game_ended()) return false;
    const long stepBefore = rt::world_step_count();
    std::vector<rt::InputEvent> events;
    watchOpen_ = window.pollEvents(events);
    const bool cut = takePolled(events, meanwhile);  // a press cuts it short
    const int due = watchPacer_.due(rt::platform_seconds());
    for (int k = 0; k < due && rt::world_step_count() < watchEnd_; ++k) {
        input_.feed(watchPos_, rt::world_step_count());
        rt::world_step();
    }
    if (due > 0) {
        if (rt::world_step_count() == stepBefore) return false;  // a world that does not go on
        draw_watch_banner();
        window.present();
    }
    return !cut;
}

bool RunKeeper::endWatch(rt::PlatformWindow& window, std::vector<rt::InputEvent>& meanwhile) {
    watching_ = false;
    rt::audio_set_unheard(true);
    rt::world_set_renderer(nullptr);
    runUnseen(backTo_, window, watchPos_, watchOpen_, meanwhile);
    input_.feed(watchPos_, backTo_);  // the input the next step was to take, lost with the reset
    rt::world_set_renderer(drawnOn_);
    rt::audio_set_unheard(false);
    // The game-over screen's clicks come again on the way back: they were answered.
    RunMemory& m = run_memory();
    m.watchAsked = false;
    m.saveAsked = false;
    return watchOpen_;
}

}  // namespace app
