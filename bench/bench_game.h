#pragma once
// Starting the game for a benchmark: the assets once per program, then a fresh
// game in a room, drawing through the renderer the measurement asks for.
#include <cstdlib>
#include <memory>
#include <string>

#include "core/globals.h"
#include "farm/obj_plant.h"
#include "farm/par_item.h"
#include "game/game.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/ds.h"
#include "runtime/platform.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "weapons/par_shot.h"

enum class BenchPixels { Drop, Software };

inline bool bench_load_assets(std::string& err) {
    static bool loaded = false;
    if (loaded) return true;
    const char* dir = std::getenv("NA_ASSET_DIR");
    const std::string assets = dir ? dir : NA_BENCH_ASSET_DIR;
    if (!rt::assets_load(assets, err)) return false;
    rt::audio_init_headless();
    if (!rt::audio_load_sounds(assets, err)) return false;
    loaded = true;
    return true;
}

// `surface` holds the software renderer while the game draws through it.
inline bool bench_start_game(int room, BenchPixels pixels, std::unique_ptr<rt::Renderer>& surface,
                             std::string& err) {
    if (!bench_load_assets(err) || !game::setup(err)) return false;
    surface.reset();
    if (pixels == BenchPixels::Software) {
        surface.reset(rt::platform_create_surface_renderer(960, 512, err));
        if (!surface) return false;
    }
    rt::world_set_renderer(surface.get());
    game::set_start_room(room);
    rt::random_force_seed(true, 1);
    rt::world_start(0);
    return true;
}

// Every plantable cell holds a grown plant bearing fruit that shots never kill,
// a third of them standing in water, with loose seeds about. Returns the plants.
inline int bench_plant_full_field() {
    int plants = 0;
    for (int gy = 4; gy < 512 / 32 - 1; ++gy) {
        for (int gx = 1; gx < 960 / 32 - 1; ++gx) {
            auto* p = plant_at_cell(gx, gy);
            p->plantGrowth = 100;
            p->fruitGrowth = 50;
            p->hpMax = p->hp = 1e12;
            ++plants;
            if ((gx + gy) % 3 == 0) {
                auto* w = rt::create<obj_item_water>(p->x, p->y, global.layerInstance);
                w->dryTime = w->dryTimeMax = 1e12;
            }
            if ((gx * 7 + gy) % 11 == 0)
                rt::create<obj_item_seed>(p->x + 10, p->y + 6, global.layerInstance);
        }
    }
    return plants;
}

// A projectile standing in the field, somewhere in the band of `depth` pixels
// below y 120: slow enough to stay there for any run, but moving, so the motion
// pass does its work for it, and never running out.
template <class Shot>
Shot* bench_standing_shot(double depth) {
    auto* s = rt::create<Shot>(40 + rt::random(880), 120 + rt::random(depth), global.layerInstance);
    s->speed = 0.0001;
    s->direction = rt::random(360);
    s->lifetime = 1e12;
    return s;
}
