// The CPU side of drawing sprites: the runtime's sprite path (draw_sprite_ext
// into the batch, handed to SDL_RenderGeometry) beside the plain reference a
// raw SDL2 program would write (fill SDL_Vertex for the same sprites, one
// SDL_RenderGeometry call). Both draw into a window of SDL's dummy video
// driver, whose renderer queues commands as a window's does; rasterising the
// queued frame at present is left out of the timing, so what is compared is
// the work done per sprite before the pixels are touched.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/platform.h"
#include "runtime/runtime.h"

namespace {

constexpr int kW = 960, kH = 512;

struct Placed {
    float x, y;
};

const rt::Sprite& benchSprite(int& index) {
    static int loadedIndex = -1;
    if (loadedIndex < 0) {
        std::string err;
        const char* dir = std::getenv("NA_ASSET_DIR");
        if (!rt::assets_loaded() && !rt::assets_load(dir ? dir : NA_BENCH_ASSET_DIR, err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            std::abort();
        }
        loadedIndex = rt::sprite_find("spr_box");
    }
    index = loadedIndex;
    return *rt::sprite_get(loadedIndex);
}

bool useDummyVideo(std::string& err) {
    // As a player would ask for a driver: the platform keeps a driver named so.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return rt::platform_init_video(err);
}

rt::PlatformWindow* dummyWindow(std::string& err) {
    if (!useDummyVideo(err)) return nullptr;
    rt::WindowOptions o;
    o.fullscreen = false;
    return rt::platform_create_window(o, err);
}

std::vector<Placed> placements(int n) {
    std::vector<Placed> p(n);
    unsigned s = 12345;
    for (Placed& q : p) {
        s = s * 1103515245u + 12345u;
        q.x = static_cast<float>((s >> 8) % (kW - 32) + 16);
        s = s * 1103515245u + 12345u;
        q.y = static_cast<float>((s >> 8) % (kH - 32) + 16);
    }
    return p;
}

void perSprite(benchmark::State& state, int n) {
    state.counters["sprites"] = n;
    state.counters["ns_per_sprite"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The game's path: every sprite through draw_sprite_ext, batched by the runtime.
void BM_SpritePath(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int spr;
    benchSprite(spr);
    std::string err;
    rt::PlatformWindow* win = dummyWindow(err);
    if (!win) {
        state.SkipWithError(err.c_str());
        return;
    }
    rt::world_set_renderer(&win->renderer());
    rt::draw_reset_state();
    const std::vector<Placed> at = placements(n);
    for (auto _ : state) {
        rt::draw_begin_frame(0);
        rt::draw_set_view(0, 0, kW, kH, 0, 0, kW, kH);
        for (const Placed& p : at) rt::draw_sprite_ext(spr, 0, p.x, p.y, 1, 1, 0, rt::c_white, 1);
        rt::draw_flush();
        state.PauseTiming();
        rt::draw_end_frame();
        win->present();  // rasterises the queued frame
        state.ResumeTiming();
    }
    perSprite(state, n);
    rt::world_set_renderer(nullptr);
    rt::platform_destroy_window(win);
}

// The reference: a raw SDL2 program filling SDL_Vertex for the same sprites.
void BM_PlainGeometry(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int spr;
    const rt::Sprite& s = benchSprite(spr);
    std::string err;
    if (!useDummyVideo(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("reference", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!r) {
        state.SkipWithError(SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        return;
    }
    int pw, ph;
    const std::uint32_t* pixels;
    const rt::SpriteFrame& fr = s.frames[0];
    rt::atlas_page_pixels(fr.page, pw, ph, pixels);
    SDL_Texture* tex =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pw, ph);
    SDL_UpdateTexture(tex, nullptr, pixels, pw * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);

    const std::vector<Placed> at = placements(n);
    std::vector<SDL_Vertex> verts(static_cast<std::size_t>(n) * 4);
    std::vector<int> idx(static_cast<std::size_t>(n) * 6);
    for (int i = 0; i < n; ++i) {
        const int q[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) idx[6 * i + k] = 4 * i + q[k];
    }
    const float u0 = float(fr.px) / pw, v0 = float(fr.py) / ph;
    const float u1 = float(fr.px + s.width) / pw, v1 = float(fr.py + s.height) / ph;
    const float w = float(s.width), h = float(s.height), xo = float(s.xorigin),
                yo = float(s.yorigin);
    const SDL_Color white{255, 255, 255, 255};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_Vertex* v = verts.data();
        for (const Placed& p : at) {
            const float x0 = p.x - xo, y0 = p.y - yo;
            v[0] = {{x0, y0}, white, {u0, v0}};
            v[1] = {{x0 + w, y0}, white, {u1, v0}};
            v[2] = {{x0 + w, y0 + h}, white, {u1, v1}};
            v[3] = {{x0, y0 + h}, white, {u0, v1}};
            v += 4;
        }
        SDL_RenderGeometry(r, tex, verts.data(), n * 4, idx.data(), n * 6);
        state.PauseTiming();
        SDL_RenderPresent(r);
        state.ResumeTiming();
    }
    perSprite(state, n);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
}

// The runtime's own share alone: the same sprites into a renderer that takes
// the vertices and does nothing with them.
class Sink final : public rt::Renderer {
  public:
    void setPage(int, int, int, const std::uint32_t*) override {}
    bool hasPage(int) const override { return true; }
    void beginFrame(std::uint32_t) override {}
    void drawTriangles(int, rt::BlendMode, const rt::Vertex* v, int nv, const int*, int) override {
        benchmark::DoNotOptimize(v[nv - 1]);
    }
    void endFrame() override {}
};

void BM_SpritePathOwnShare(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int spr;
    benchSprite(spr);
    Sink sink;
    rt::world_set_renderer(&sink);
    rt::draw_reset_state();
    const std::vector<Placed> at = placements(n);
    for (auto _ : state) {
        rt::draw_begin_frame(0);
        rt::draw_set_view(0, 0, kW, kH, 0, 0, kW, kH);
        for (const Placed& p : at) rt::draw_sprite_ext(spr, 0, p.x, p.y, 1, 1, 0, rt::c_white, 1);
        rt::draw_end_frame();
    }
    perSprite(state, n);
    rt::world_set_renderer(nullptr);
}

// Rasterising is left out of the time but not of the run: few repetitions.
BENCHMARK(BM_PlainGeometry)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->MinTime(0.2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritePath)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->MinTime(0.2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritePathOwnShare)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
