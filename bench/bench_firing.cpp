// A firing scene: the Minigun held down and the Autoshotgun firing volleys,
// over a field holding a standing population of player projectiles. Each
// iteration is one whole game step (events, motion, End Steps, draw) through
// the pixel-dropping renderer and through the software renderer. Reports the
// time per live projectile, which should stay flat from 100 to 2000.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_game.h"
#include "core/globals.h"
#include "game/game.h"
#include "game/obj_levelcontroller.h"
#include "player/par_player.h"
#include "runtime/platform.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"

namespace {

template <class W>
par_playerweapon* arm(par_player* p) {
    auto* w = rt::create<W>(0, 0, global.layerControl);
    w->owner = p->id;
    const int slot = static_cast<int>(w->myGunType);
    rt::instance_destroy(static_cast<int>(p->gunID[slot]));
    p->gunID[slot] = w->id;
    p->gunLevel[slot] = 2;
    p->ammo[slot] = p->ammoMax[slot] = 1e9;  // never runs dry
    return w;
}

void BM_Firing(benchmark::State& state, BenchPixels pixels) {
    const int standing = static_cast<int>(state.range(0));
    std::string err;
    std::unique_ptr<rt::Renderer> surface;
    if (!bench_start_game(core::kRoomFarm, pixels, surface, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    auto* p = rt::instance_first<par_player>();
    if (!p) {
        state.SkipWithError("the farm room has no player");
        return;
    }
    // The day stays day: no phase change in the middle of a measurement.
    if (auto* lc = rt::instance_first<obj_levelcontroller>())
        lc->session.setClock(lc->session.day(), lc->session.dayNumber(), 1e12);
    arm<obj_weapon_auto_2>(p);
    par_playerweapon* volleys = arm<obj_weapon_shotgun_2>(p);
    {
        rt::SelfScope s(p);
        p->gunEquipped = 4;
        scr_load_weapon(p->gunID[4]);
    }
    for (int i = 0; i < standing; ++i) {
        auto* s = bench_standing_shot<obj_shot_player>(350);
        s->sprite_index = rt::sprite_find(i % 2 ? "spr_shot_pellet" : "spr_shot_rifle");
        s->image_angle = s->direction;
    }
    rt::world_input({rt::InputEvent::Kind::Mouse, 0, false, 900, 200});
    rt::world_input({rt::InputEvent::Kind::Button, rt::mb_left, true, 0, 0});
    for (int i = 0; i < 120; ++i)
        rt::world_step();  // reach the steady mix of bullets, pellets, impacts

    long alive = 0, steps = 0;
    for (auto _ : state) {
        volleys->active = 1;  // a weapon out of hand fires too when asked
        rt::world_step();
        alive += rt::instance_number(par_shot::objectIndex());
        ++steps;
    }
    const double avgAlive = steps ? double(alive) / double(steps) : 0;
    state.counters["projectiles"] = avgAlive;
    state.counters["per_projectile"] = benchmark::Counter(
        avgAlive, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    rt::world_reset();
    rt::world_set_renderer(nullptr);
}

// Every mode at the same numbers of shots.
void shotCounts(benchmark::internal::Benchmark* b) {
    for (int n : {100, 250, 500, 1000, 2000}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Firing, null_renderer, BenchPixels::Drop)->Apply(shotCounts);
BENCHMARK_CAPTURE(BM_Firing, software, BenchPixels::Software)->Apply(shotCounts);

}  // namespace
