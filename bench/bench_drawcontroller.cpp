// The draw controller's frame over a crowded field: collect every world object,
// sort by y + z, draw each through its script, then the other passes. Measured
// with a script that draws nothing (collect and sort alone), through the
// pixel-dropping renderer, and through the software renderer used for
// screenshots. Reports the time per world object and the heap allocations per
// frame, which must be zero in steady state. per_object divides the whole frame
// by the objects; per_added_object first takes off the frame of the farm as it
// starts (HUD, clock, tint: the same at any crowd), measured in the same run,
// so it is what one more object costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "base/par_gameobject.h"
#include "bench_game.h"
#include "core/globals.h"
#include "game/game.h"
#include "game/obj_drawcontroller.h"
#include "runtime/draw.h"
#include "runtime/platform.h"
#include "runtime/random.h"
#include "runtime/runtime.h"

namespace {
std::atomic<long> gAllocs{0};
}  // namespace

// Counting replacements of the global allocator; free() matches the malloc() below.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

enum class Mode { SortOnly, NullRenderer, Software };

void drawNothing() {}

void drawFrame(obj_drawcontroller* dc) {
    rt::draw_begin_frame(0);
    rt::draw_set_view(0, 0, 960, 512, 0, 0, 960, 512);
    rt::event_perform_draw(*dc);
    rt::draw_end_frame();
}

// The wall time of a frame: the best of a few rounds' means, so that a busy
// machine's pauses do not land in the difference of two frames.
double secondsPerFrame(obj_drawcontroller* dc) {
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 3; ++i) drawFrame(dc);
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        int frames = 0;
        const Clock::time_point start = Clock::now();
        Clock::duration spent{};
        while (spent < std::chrono::milliseconds(40) || frames < 3) {
            drawFrame(dc);
            ++frames;
            spent = Clock::now() - start;
        }
        best = std::min(best, std::chrono::duration<double>(spent).count() / frames);
    }
    return best;
}

void BM_DrawController(benchmark::State& state, Mode mode) {
    const int objects = static_cast<int>(state.range(0));
    std::string err;
    std::unique_ptr<rt::Renderer> surface;
    if (!bench_start_game(core::kRoomFarm,
                          mode == Mode::Software ? BenchPixels::Software : BenchPixels::Drop,
                          surface, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    auto* dc = rt::instance_first<obj_drawcontroller>();
    const int body = core::sprite("spr_player_front");
    const int existing = rt::instance_number(par_gameobject::objectIndex());
    const double emptyFrame = secondsPerFrame(dc);
    for (int i = existing; i < objects; ++i) {
        auto* o = rt::create<par_gameobject>(rt::random(960), 116 + rt::random(360),
                                             global.layerInstance);
        o->sprite_index = body;
        o->z = rt::irandom(3) == 0 ? rt::random(40) : 0;
        if (mode == Mode::SortOnly) o->drawScript = &drawNothing;
    }
    for (int i = 0; i < 3; ++i) drawFrame(dc);  // grow every buffer to its steady size

    long allocs = 0, frames = 0;
    for (auto _ : state) {
        // The grid is filled in creation order every frame, so each sort starts from the same
        // shuffle.
        const long before = gAllocs.load(std::memory_order_relaxed);
        drawFrame(dc);
        allocs += gAllocs.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["objects"] = objects;
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
    state.counters["per_object"] = benchmark::Counter(
        objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Timed as the empty frame was, not from the loop above.
    const double frame = state.iterations() ? secondsPerFrame(dc) : 0;
    const int added = objects - existing;
    state.counters["per_added_object_ns"] = added > 0 ? (frame - emptyFrame) / added * 1e9 : 0;
    rt::world_reset();
    rt::world_set_renderer(nullptr);
}

// Every mode at the same numbers of world objects.
void objectCounts(benchmark::internal::Benchmark* b) {
    for (int n : {100, 500, 1000, 5000, 10000}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_DrawController, sort_only, Mode::SortOnly)->Apply(objectCounts);
BENCHMARK_CAPTURE(BM_DrawController, null_renderer, Mode::NullRenderer)->Apply(objectCounts);
BENCHMARK_CAPTURE(BM_DrawController, software, Mode::Software)->Apply(objectCounts);

}  // namespace
