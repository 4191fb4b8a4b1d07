#pragma once
// Starting the game for a benchmark: the assets once per program, then a fresh
// game in a room, drawing through the renderer the measurement asks for.
#include <cstdlib>
#include <memory>
#include <string>

#include "game/game.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/platform.h"
#include "runtime/random.h"
#include "runtime/runtime.h"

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
