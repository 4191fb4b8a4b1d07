// A full field of plants: every plantable cell holds a grown plant bearing
// fruit, a third of them standing in water, with loose items about and a
// standing population of projectiles crossing them. Each iteration is one
// whole game step through the pixel-dropping and the software renderer.
// Reports the time per plant, which should stay flat as the shots grow.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_game.h"
#include "core/globals.h"
#include "game/obj_levelcontroller.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "weapons/par_shot.h"

namespace {

void BM_FullField(benchmark::State& state, BenchPixels pixels) {
    const int shots = static_cast<int>(state.range(0));
    std::string err;
    std::unique_ptr<rt::Renderer> surface;
    if (!bench_start_game(core::kRoomFarm, pixels, surface, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    if (auto* lc = rt::instance_first<obj_levelcontroller>())
        lc->session.setClock(lc->session.day(), lc->session.dayNumber(), 1e12);
    const int plants = bench_plant_full_field();
    for (int i = 0; i < shots; ++i) {
        auto* s = bench_standing_shot<obj_shot_enemy>(350);
        s->destroyOnHit = 0;  // they stay, hurting every plant they lie on every step
        s->sprite_index = rt::sprite_find("spr_shot_rifle");
    }
    for (int i = 0; i < 10; ++i) rt::world_step();
    for (auto _ : state) rt::world_step();
    state.counters["plants"] = plants;
    state.counters["per_plant"] = benchmark::Counter(
        plants, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    rt::world_reset();
    rt::world_set_renderer(nullptr);
}

BENCHMARK_CAPTURE(BM_FullField, null_renderer, BenchPixels::Drop)
    ->Arg(0)
    ->Arg(250)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullField, software, BenchPixels::Software)
    ->Arg(0)
    ->Arg(250)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
