// 10,000 live particles in steady state: 100 born and 100 dying every step,
// half of them additive, all with colour and alpha stages, growth, random
// directions and relative orientation, as the game's death bursts are; but
// small (a quarter to half the shape's size), so the software rasteriser does
// not drown out the engine's own cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/particles.h"
#include "runtime/platform.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/runtime.h"

namespace {

constexpr int kLive = 10000;
constexpr int kLife = 100;
constexpr int kPerStep = kLive / kLife;

bool loadAssets(std::string& err) {
    const char* dir = std::getenv("NA_ASSET_DIR");
    return rt::assets_load(dir ? dir : NA_BENCH_ASSET_DIR, err);
}

struct Scene {
    int sys = -1, bright = -1, dull = -1;

    Scene() {
        rt::world_reset();
        rt::random_set_seed(1);
        sys = rt::part_system_create();
        bright = makeType(true);
        dull = makeType(false);
        // Run into the steady state: as many born as die each step.
        for (int i = 0; i < kLife + 1; ++i) step();
    }
    ~Scene() { rt::world_reset(); }

    static int makeType(bool additive) {
        int t = rt::part_type_create();
        rt::part_type_shape(t, rt::pt_shape_cloud);
        rt::part_type_size(t, 0.05, 0.05, 0.0005, 0);
        rt::part_type_scale(t, 5, 5);
        rt::part_type_color3(t, 16777215, 16711935, 255);
        rt::part_type_alpha3(t, 1, 1, 0);
        rt::part_type_speed(t, 1, 1, 0, 0);
        rt::part_type_direction(t, 0, 359, 0, 0);
        rt::part_type_orientation(t, 0, 360, 0, 0, true);
        rt::part_type_blend(t, additive);
        rt::part_type_life(t, kLife, kLife);
        return t;
    }

    void step() {
        rt::part_particles_create(sys, 480, 256, bright, kPerStep / 2);
        rt::part_particles_create(sys, 480, 256, dull, kPerStep / 2);
        rt::particles_update_all();
    }

    void draw() {
        rt::draw_begin_frame(0);
        rt::draw_set_view(0, 0, 960, 512, 0, 0, 960, 512);
        rt::particles_draw_system(sys);
        rt::draw_end_frame();
    }
};

void perParticle(benchmark::State& state, int live) {
    state.counters["live"] = live;
    // Time per particle: the rate counter inverted.
    state.counters["per_particle"] = benchmark::Counter(
        live, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParticlesUpdate(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.step();
    perParticle(state, rt::part_particles_count(scene.sys));
}
BENCHMARK(BM_ParticlesUpdate);

void BM_ParticlesUpdateAndDrawNull(benchmark::State& state) {
    std::string err;
    if (!loadAssets(err)) {
        state.SkipWithError(("assets: " + err).c_str());
        return;
    }
    Scene scene;
    rt::world_set_renderer(nullptr);
    for (auto _ : state) {
        scene.step();
        scene.draw();
    }
    perParticle(state, rt::part_particles_count(scene.sys));
}
BENCHMARK(BM_ParticlesUpdateAndDrawNull);

void BM_ParticlesUpdateAndDrawSurface(benchmark::State& state) {
    std::string err;
    if (!loadAssets(err)) {
        state.SkipWithError(("assets: " + err).c_str());
        return;
    }
    rt::Renderer* r = rt::platform_create_surface_renderer(960, 512, err);
    if (!r) {
        state.SkipWithError(("surface: " + err).c_str());
        return;
    }
    {
        Scene scene;
        rt::world_set_renderer(r);
        for (auto _ : state) {
            scene.step();
            scene.draw();
        }
        perParticle(state, rt::part_particles_count(scene.sys));
        rt::world_set_renderer(nullptr);
    }
    rt::platform_destroy_renderer(r);
}
BENCHMARK(BM_ParticlesUpdateAndDrawSurface)->Unit(benchmark::kMillisecond);

}  // namespace
