// Watching a game's last 20 seconds again: how fast the run is played again
// unseen and unheard up to them, which is the wait between the click and the
// picture. The run is a recording played once as the game played it; by default
// the first-night golden replay (a day and a night ending in a game over), or
// any recording named by NA_WATCH_REPLAY. Reports the steps played again per
// second and, from that, the seconds an hour-long game (216,000 steps) would wait.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/replay.h"
#include "app/run_keeper.h"
#include "bench_game.h"
#include "core/run_stats.h"
#include "runtime/renderer.h"

namespace {

// A window that nobody watches: the first look at it brings a key, so the
// real-time part is cut short at once and only the unseen part is timed.
class UnwatchedWindow final : public rt::PlatformWindow {
  public:
    void setFullscreen(bool) override {}
    bool fullscreen() const override { return false; }
    void setCursorVisible(bool) override {}
    bool pollEvents(std::vector<rt::InputEvent>& out) override {
        out.push_back({rt::InputEvent::Kind::Key, 32, true, 0, 0});
        return true;
    }
    bool away() const override { return false; }
    void windowedSize(int& w, int& h) const override { w = 960, h = 512; }
    rt::GamepadState gamepad() const override { return {}; }
    bool lost() const override { return false; }
    rt::Renderer& renderer() override { return renderer_; }
    void present() override {}

  private:
    rt::NullRenderer renderer_;
};

void BM_WatchTheLastSeconds(benchmark::State& state) {
    std::string err;
    const char* named = std::getenv("NA_WATCH_REPLAY");
    const std::string path = named ? named : NA_BENCH_SOURCE_DIR "/tests/golden/first_night.replay";
    auto replay = app::loadReplay(path, err);
    // The rooms are registered by the set-up: only then can the replay's room be found.
    if (!replay || !bench_load_assets(err) || !game::setup(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    const int room = replay->room.empty() ? -1 : rt::room_find(replay->room);
    auto restart = [&] {
        game::setup(err);
        game::set_start_room(room);
        rt::random_force_seed(true, replay->seed);
        rt::world_set_renderer(nullptr);
        rt::world_start(0);
        if (replay->musicVolume) global.volumeMusic = *replay->musicVolume;
        if (replay->effectsVolume) global.volumeSFX = *replay->effectsVolume;
    };
    // The run as it was played, its input kept as the game keeps it, up to a
    // moment on the game-over screen of its last game.
    auto play = [&](app::RunKeeper& keeper, long until) {
        restart();
        std::size_t next = 0;
        long lastGameOver = -1;
        bool ended = false;
        while (rt::world_step_count() < until) {
            app::feedReplay(*replay, next, rt::world_step_count(), [&](const rt::InputEvent& e) {
                keeper.keep(rt::world_step_count(), e);
                rt::world_input(e);
            });
            rt::world_step();
            keeper.afterStep();
            if (run_stats().ended != 0 && !ended) lastGameOver = rt::world_step_count();
            ended = run_stats().ended != 0;
        }
        return lastGameOver;
    };
    app::RunKeeper firstLook(*replay);
    firstLook.begin({}, true);
    const long lastGameOver = play(firstLook, replay->endStep);
    if (lastGameOver < 0) {
        state.SkipWithError("the recording never reaches a game over: there is nothing to watch");
        return;
    }
    const long watchedAt = std::min<long>(replay->endStep, lastGameOver + 60);
    app::RunKeeper keeper(*replay);
    keeper.begin({}, true);
    play(keeper, watchedAt);
    UnwatchedWindow window;
    std::vector<rt::InputEvent> meanwhile;
    for (auto _ : state) keeper.watch(window, restart, meanwhile);
    const double steps = double(watchedAt) * double(state.iterations());
    state.counters["steps_per_s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
    state.counters["run_steps"] = double(watchedAt);
    // The wait after an hour-long game, at this recording's pace.
    state.counters["hour_wait_s"] = benchmark::Counter(
        steps / 216000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WatchTheLastSeconds)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
