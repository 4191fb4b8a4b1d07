// The runtime's own cost per instance: one full step (every event, motion,
// outside-room checks, depth-sorted draw) with N moving sprites, each running
// Begin Step, Step and End Step handlers and one collision query against its
// own kind. The cost per instance must stay flat as N grows, also when each
// instance shoves the one it touches (a write the next queries must see).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "runtime/assets.h"
#include "runtime/mathx.h"
#include "runtime/platform.h"
#include "runtime/runtime.h"

namespace {

bool gShove = false;

class NA_OBJECT(b_sprite, rt::Instance) {
  public:
    double touching = 0, turns = 0;
    void beginStep() override { touching = 0; }
    void step() override {
        if (x < 0 || x > rt::room_width) direction = 180 - direction;
        if (y < 0 || y > rt::room_height) direction = -direction;
        const rt::InstanceId hit = rt::instance_place(x, y, b_sprite::objectIndex());
        touching = hit != rt::noone;
        if (gShove && touching) {
            // Pushes it a step further along its own way, so that the crowding
            // stays as it was and the scene does not drift.
            rt::Instance* o = rt::instance_get(hit);
            o->x += rt::lengthdir_x(1, o->direction);
            o->y += rt::lengthdir_y(1, o->direction);
        }
    }
    void endStep() override { turns += touching; }
};

void setUp(int n, rt::Renderer* r) {
    static bool loaded = false;
    std::string err;
    if (!loaded && !rt::assets_load(NA_BENCH_ASSET_DIR, err)) std::abort();
    loaded = true;
    rt::world_reset();
    rt::world_set_renderer(r);
    rt::RoomDef room;
    room.name = "bench";
    // The field grows with N so that the crowding, and so the real overlaps, stay the same.
    const double side = std::sqrt(n / 1000.0);
    room.width = static_cast<int>(960 * side);
    room.height = static_cast<int>(512 * side);
    room.layers = {{"Instances", 0}, {"Front", -10}};
    rt::room_add(room);
    rt::world_start(0);
    int spr = rt::sprite_find("spr_box");
    for (int i = 0; i < n; ++i) {
        int layer = rt::layer_get_id(i % 3 ? "Instances" : "Front");
        auto* b = rt::instance_of<b_sprite>(rt::instance_create_layer(
            i * 7 % room.width, i * 13 % room.height, layer, b_sprite::objectIndex()));
        b->sprite_index = spr;
        b->speed = 1 + i % 3;
        b->direction = i * 37 % 360;
    }
}

void BM_WorldStep(benchmark::State& state, bool pixels, bool shove = false) {
    gShove = shove;
    std::unique_ptr<rt::Renderer> surface;
    std::string err;
    if (pixels) surface.reset(rt::platform_create_surface_renderer(960, 512, err));
    const int n = static_cast<int>(state.range(0));
    setUp(n, surface.get());
    for (auto _ : state) rt::world_step();
    double touching = 0;
    rt::with_each<b_sprite>([&](b_sprite& b) { touching += b.touching; });
    state.counters["touching"] = touching / n;  // the share of instances that found another
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_instance"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    rt::world_reset();
    rt::world_set_renderer(nullptr);
}

void BM_WorldStepNoPixels(benchmark::State& s) {
    BM_WorldStep(s, false);
}
void BM_WorldStepSoftware(benchmark::State& s) {
    BM_WorldStep(s, true);
}
void BM_WorldStepShoving(benchmark::State& s) {
    BM_WorldStep(s, false, true);
}

BENCHMARK(BM_WorldStepNoPixels)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldStepSoftware)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldStepShoving)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
