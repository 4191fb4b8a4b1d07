// A busy night on the farm: enemies of all four kinds walking, aiming and
// firing, the player holding the Minigun down, a standing population of enemy
// projectiles (at least 500 live in all) and at least 1000 particles, under the
// night tint, over a full field of plants (second argument 1) or bare ground (0). Each iteration is
// one whole game step. A renderer wrapper stamps the frame's first and last renderer calls, so each
// step is split into its simulation (events, motion, collisions: "step_ms") and its draw submission
// (every Draw event and pass, vertices handed to the renderer: "draw_ms"),
// three ways: as a headless run draws (no vertices built), with vertices built
// and their pixels dropped, and through the software renderer. "realtime_x" is
// how many times faster than the game's 60 steps a second the whole step runs.
// Goals at 20 enemies: step <= 0.3 ms and draw <= 0.7 ms per frame; headless
// at least 1000x real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench_game.h"
#include "core/globals.h"
#include "enemies/enemy_rules.h"
#include "enemies/par_enemy.h"
#include "game/obj_levelcontroller.h"
#include "player/par_player.h"
#include "runtime/particles.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/runtime.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"

namespace {

using Clock = std::chrono::steady_clock;

double nanos(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::nano>(b - a).count();
}

enum class NightDraw { Headless, Vertices, Software };

// Forwards to the real renderer; remembers when the frame began and ended and
// how long the renderer itself took within it.
class FrameClock final : public rt::Renderer {
  public:
    explicit FrameClock(NightDraw how) : inner_(&dropping_), how_(how) {}
    bool software() const { return how_ == NightDraw::Software; }
    // The software renderer, or null to drop the pixels.
    void drawInto(rt::Renderer* r) { inner_ = r ? r : &dropping_; }
    Clock::time_point begun, ended;
    double insideNs = 0;
    void setPage(int page, int w, int h, const std::uint32_t* rgba) override {
        inner_->setPage(page, w, h, rgba);
    }
    bool hasPage(int page) const override { return inner_->hasPage(page); }
    void beginFrame(std::uint32_t clearRgb) override {
        begun = Clock::now();
        insideNs = 0;
        inner_->beginFrame(clearRgb);
        insideNs += nanos(begun, Clock::now());
    }
    void drawTriangles(int page, rt::BlendMode blend, const rt::Vertex* v, int nv, const int* idx,
                       int ni) override {
        const auto t = Clock::now();
        inner_->drawTriangles(page, blend, v, nv, idx, ni);
        insideNs += nanos(t, Clock::now());
    }
    void endFrame() override {
        const auto t = Clock::now();
        inner_->endFrame();
        ended = Clock::now();
        insideNs += nanos(t, ended);
    }
    bool takesGeometry() const override { return how_ != NightDraw::Headless; }
    void canvasSize(int& w, int& h) const override { inner_->canvasSize(w, h); }

  private:
    rt::NullRenderer dropping_;
    rt::Renderer* inner_;
    NightDraw how_;
};

// Aliens of the four kinds in turn, over the field; they live through every hit.
void spawnEnemies(int n) {
    for (int i = 0; i < n; ++i) {
        const auto kind = static_cast<EnemyKind>(i % kEnemyKindCount);
        auto* e = static_cast<par_enemy*>(rt::instance_get(
            rt::instance_create_layer(60 + rt::random(840), 130 + rt::random(330),
                                      global.layerInstance, enemy_kind_object(kind))));
        e->hp = e->hpMax = 1e12;
    }
}

constexpr int kStandingShots = 500;
// Topped up before each step to this, so that at least 1000 live through the step.
constexpr int kParticles = 1080;

// A deep night that never ends over the full field or bare ground, the
// player holding the Minigun down at the middle of the field, `enemies`
// aliens of the four kinds in turn that live through every hit, drawing
// through `clock`.
bool startNight(benchmark::State& state, std::unique_ptr<rt::Renderer>& surface, FrameClock& clock,
                int enemies, bool field, int& plants) {
    std::string err;
    if (!bench_start_game(core::kRoomFarm,
                          clock.software() ? BenchPixels::Software : BenchPixels::Drop, surface,
                          err)) {
        state.SkipWithError(err.c_str());
        return false;
    }
    clock.drawInto(surface.get());
    rt::world_set_renderer(&clock);
    auto* lc = rt::instance_first<obj_levelcontroller>();
    auto* p = rt::instance_first<par_player>();
    if (!lc || !p) {
        state.SkipWithError("the farm room has no level controller or player");
        return false;
    }
    // Deep night that never ends; the night's own spawning stays out of the count.
    lc->session.setClock(false, lc->session.dayNumber(), 1e12);
    lc->nightAlpha = 0.75;
    lc->colorShift = 1;
    for (auto& row : lc->spawns.enemySlots) row.assign(row.size(), 0);
    p->hp = 1e12;

    // The Minigun in hand, never empty, fired at the middle of the field.
    auto* gun = rt::create<obj_weapon_auto_2>(0, 0, global.layerControl);
    gun->owner = p->id;
    if (p->gunID[4] != rt::noone) rt::instance_destroy(static_cast<int>(p->gunID[4]));
    p->gunID[4] = gun->id;
    p->gunLevel[4] = 2;
    p->ammo[4] = p->ammoMax[4] = 1e12;
    {
        rt::SelfScope s(p);
        p->gunEquipped = 4;
        scr_load_weapon(p->gunID[4]);
    }
    spawnEnemies(enemies);
    plants = field ? bench_plant_full_field() : 0;
    rt::world_input({rt::InputEvent::Kind::Mouse, 0, false, 480, 200});
    rt::world_input({rt::InputEvent::Kind::Button, rt::mb_left, true, 0, 0});
    return true;
}

void BM_Night(benchmark::State& state, NightDraw how) {
    const int enemies = static_cast<int>(state.range(0));
    const bool field = state.range(1) != 0;
    std::unique_ptr<rt::Renderer> surface;
    FrameClock clock(how);
    int plants = 0;
    if (!startNight(state, surface, clock, enemies, field, plants)) return;
    // Enemy projectiles standing in the air, away from the player; over the
    // field they stay, hurting the plants they lie on every step.
    for (int i = 0; i < kStandingShots; ++i)
        bench_standing_shot<obj_shot_enemy>(120)->destroyOnHit = field ? 0 : 1;
    auto topUpParticles = [] {
        while (rt::part_particles_count(global.particles_over) < kParticles) {
            const double x = 40 + rt::random(880), y = 120 + rt::random(350);
            rt::part_particles_create(global.particles_over, x, y, global.part_explosion1, 5);
            rt::part_particles_create(global.particles_over, x, y, global.part_explosion2, 5);
        }
    };
    for (int i = 0; i < 240; ++i) {  // the steady mix of bullets, pellets, impacts, particles
        topUpParticles();
        rt::world_step();
    }

    double stepNs = 0, drawNs = 0, rasterNs = 0;
    long shots = 0, particles = 0, alive = 0, frames = 0;
    for (auto _ : state) {
        topUpParticles();
        const auto t0 = Clock::now();
        rt::world_step();
        const auto t1 = Clock::now();
        const double frame = nanos(clock.begun, clock.ended);
        drawNs += frame - clock.insideNs;
        rasterNs += clock.insideNs;
        stepNs += nanos(t0, t1) - frame;
        shots += rt::instance_number(par_shot::objectIndex());
        particles += rt::part_particles_count(global.particles_over);
        alive += rt::instance_number(par_enemy::objectIndex());
        ++frames;
    }
    const double n = frames ? double(frames) : 1;
    state.counters["step_ms"] = stepNs / n / 1e6;
    state.counters["draw_ms"] = drawNs / n / 1e6;
    state.counters["raster_ms"] = rasterNs / n / 1e6;
    state.counters["realtime_x"] = (1e9 / 60.0) / ((stepNs + drawNs + rasterNs) / n);
    state.counters["projectiles"] = double(shots) / n;
    state.counters["particles"] = double(particles) / n;
    state.counters["enemies"] = double(alive) / n;
    state.counters["plants"] = plants;
    rt::world_reset();
    rt::world_set_renderer(nullptr);
}

// Ten aliens killed in the same step, as a sweep of the Minigun does, over the
// full field at night through the software renderer: the frames from the
// step they die in until their death clouds are gone. Each iteration is one
// such moment; "worst_frame_ms" is the longest whole frame (step, draw and
// pixels) of all of them, which must stay under 16.7 ms.
void BM_TenKills(benchmark::State& state) {
    constexpr int kKills = 10, kFramesAfter = 50;  // the slower clouds live at most 45 steps
    std::unique_ptr<rt::Renderer> surface;
    FrameClock clock(NightDraw::Software);
    int plants = 0;
    if (!startNight(state, surface, clock, 0, true, plants)) return;
    for (int i = 0; i < 120; ++i) rt::world_step();  // the Minigun's shots in the air
    double worst = 0, total = 0, cloudsPeak = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        spawnEnemies(kKills);
        rt::world_step();
        rt::with_each<par_enemy>([](par_enemy& e) { e.hp = 0; });
        state.ResumeTiming();
        for (int f = 0; f < kFramesAfter; ++f) {
            const auto t0 = Clock::now();
            rt::world_step();
            const double ms = nanos(t0, Clock::now()) / 1e6;
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
            cloudsPeak =
                std::max<double>(cloudsPeak, rt::part_particles_count(global.particles_over));
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = frames ? total / double(frames) : 0;
    state.counters["clouds_peak"] = cloudsPeak;
    state.counters["plants"] = plants;
    rt::world_reset();
    rt::world_set_renderer(nullptr);
}
BENCHMARK(BM_TenKills)->Unit(benchmark::kMillisecond);

// Enemies 5 to 50 over the full field, and 20 over bare ground.
void nightArgs(benchmark::internal::Benchmark* b) {
    for (int enemies : {5, 10, 20, 50}) b->Args({enemies, 1});
    b->Args({20, 0});
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK_CAPTURE(BM_Night, headless, NightDraw::Headless)->Apply(nightArgs);
BENCHMARK_CAPTURE(BM_Night, null_renderer, NightDraw::Vertices)->Apply(nightArgs);
BENCHMARK_CAPTURE(BM_Night, software, NightDraw::Software)->Apply(nightArgs);

}  // namespace
