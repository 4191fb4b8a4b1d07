// Whole frames of the farm. Through the software renderer by day and by night
// (the tint settled at its night colour), with the fill counted: overdraw is
// the pixels written per frame, clears included, over the canvas area. And
// the headless step of the empty farm by day through the pixel-dropping
// renderer, as a multiple of real time (60 steps a second). The idle farmer
// is invincible by night, or he dies half a minute in and the frames measured
// are the game-over screen's; in_farm says what share were the farm's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_game.h"
#include "core/assists.h"
#include "game/game.h"
#include "game/obj_levelcontroller.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"

namespace {

bool startFarm(benchmark::State& state, BenchPixels pixels, bool night,
               std::unique_ptr<rt::Renderer>& surface) {
    std::string err;
    if (!bench_start_game(core::kRoomFarm, pixels, surface, err)) {
        state.SkipWithError(err.c_str());
        return false;
    }
    auto* lc = rt::instance_first<obj_levelcontroller>();
    if (!lc) {
        state.SkipWithError("no level controller in the farm");
        return false;
    }
    if (night) {
        core::assists.invincible = true;
        // Night has fallen and its tint has reached its end point.
        lc->session.setClock(lc->session.day(), lc->session.dayNumber(), 1);
        rt::world_step();
        lc->nightAlpha = 0.75;
        lc->colorShift = 1;
    }
    for (int i = 0; i < 3; ++i) rt::world_step();
    return true;
}

void endGame() {
    core::assists = {};
    rt::draw_stats_count_fill(false);
    rt::world_reset();
    rt::world_set_renderer(nullptr);
}

void BM_FarmFrame(benchmark::State& state, bool night) {
    std::unique_ptr<rt::Renderer> surface;
    if (!startFarm(state, BenchPixels::Software, night, surface)) return;
    rt::draw_stats_count_fill(true);
    double overdraw = 0, worst = 0, batches = 0;
    long frames = 0, inFarm = 0;
    const int farm = rt::room;
    for (auto _ : state) {
        rt::world_step();
        inFarm += rt::room == farm ? 1 : 0;
        const double o = rt::draw_stats_overdraw();
        overdraw += o;
        worst = std::max(worst, o);
        batches += rt::draw_stats_batches();
        ++frames;
    }
    state.counters["overdraw"] = frames ? overdraw / double(frames) : 0;
    state.counters["overdraw_max"] = worst;
    state.counters["batches"] = frames ? batches / double(frames) : 0;
    state.counters["in_farm"] = frames ? double(inFarm) / double(frames) : 0;
    endGame();
}
BENCHMARK_CAPTURE(BM_FarmFrame, day, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FarmFrame, night, true)->Unit(benchmark::kMicrosecond);

void BM_FarmHeadless(benchmark::State& state) {
    std::unique_ptr<rt::Renderer> none;
    if (!startFarm(state, BenchPixels::Drop, false, none)) return;
    for (auto _ : state) rt::world_step();
    state.counters["x_real_time"] =
        benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate);
    endGame();
}
BENCHMARK(BM_FarmHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
