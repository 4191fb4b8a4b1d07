// Showing a finished frame in windows of several sizes: the 960x512 picture
// copied into the window, by a whole multiple (nearest neighbour) or fitted
// evenly (nearest to the next multiple, then smoothed down). SDL's dummy
// display and software renderer: the cost with no graphics card at all. Its
// display holds no more than 1024x768 (the label says the window's real size);
// tools/window-cost measures a real X window at any size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench_game.h"

namespace {

void BM_Present(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string err;
    rt::WindowOptions wo;
    wo.fullscreen = false;
    wo.width = static_cast<int>(state.range(0));
    wo.height = static_cast<int>(state.range(1));
    rt::PlatformWindow* window = rt::platform_create_window(wo, err);
    std::unique_ptr<rt::Renderer> none;
    if (!window || !bench_start_game(core::kRoomMenu, BenchPixels::Drop, none, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    rt::world_set_renderer(&window->renderer());
    rt::world_step();  // one frame drawn into the picture
    for (auto _ : state) window->present();
    // The window as it opened: SDL's dummy display is 1024x768 and a window never
    // opens larger than its display, so the larger sizes asked for are fitted into that.
    int w = 0, h = 0;
    window->windowedSize(w, h);
    rt::CanvasPlacement p = rt::platform_place_canvas(w, h, 960, 512);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) +
                   (p.integer ? ", whole multiple" : ", fitted"));
    rt::world_reset();
    rt::world_set_renderer(nullptr);
    rt::platform_destroy_window(window);
    rt::platform_quit();
}
BENCHMARK(BM_Present)
    ->Args({960, 512})
    ->Args({1500, 700})
    ->Args({1920, 1080})
    ->Args({2000, 1100})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMillisecond);

}  // namespace
