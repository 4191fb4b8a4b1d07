// A scripted player for night 1 who stands where the game puts it, puts the
// crosshair on the nearest alien's body (the middle of its collision box),
// holds the trigger of the starting Revolver while an alien is in the field,
// and dodges nothing. It plays the real game headless, day 1 and then night 1,
// for each seed, and prints its hit rate (shots that hit an alien over shots
// fired) and its kills by kind.
//
//   nightacre_aimtest [SEED...]        (default: seeds 1 to 10)
//
// Exits 1 when fewer than half of all shots hit or a seed's night kills no
// peon: with the crosshair on an alien, its shots should hit it.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "base/par_gameobject.h"
#include "core/run_stats.h"
#include "enemies/par_enemy.h"
#include "game/obj_levelcontroller.h"
#include "player/par_player.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"

namespace {

constexpr long kPhaseSteps = 180 * 60;  // a day or a night

struct NightResult {
    RunStats stats;
    bool survived = false;
    long diedAt = -1;  // steps into the night
};

class AimDriver : public app::Driver {
  public:
    void input(std::vector<rt::InputEvent>& out) override {
        auto* lc = rt::instance_first<obj_levelcontroller>();
        auto* p = rt::instance_first<par_player>();
        if (!lc || !p || over_) {
            trigger(out, false);
            return;
        }
        if (!rt::isTrue(lc->session.day())) {
            if (nightStart_ < 0) nightStart_ = rt::world_step_count();
        } else if (nightStart_ >= 0) {
            over_ = true;  // dawn: night 1 is over
            result_.survived = true;
            trigger(out, false);
            return;
        }
        par_enemy* target = nearestEnemy(*p);
        if (!target) {
            trigger(out, false);
            return;
        }
        const rt::BBox b = target->bbox();
        out.push_back({rt::InputEvent::Kind::Mouse, 0, false, (b.left + b.right) / 2,
                       (b.top + b.bottom) / 2});
        trigger(out, true);
    }

    bool check(std::string&) override {
        if (over_) return true;
        if (rt::instance_first<obj_levelcontroller>()) result_.stats = run_stats();
        if (nightStart_ >= 0 && !rt::instance_first<par_player>()) {
            over_ = true;
            result_.diedAt = rt::world_step_count() - nightStart_;
        }
        return true;
    }

    const NightResult& result() const { return result_; }

  private:
    static par_enemy* nearestEnemy(const par_player& p) {
        par_enemy* best = nullptr;
        double bestD = std::numeric_limits<double>::max();
        for (rt::Instance* i : rt::instances_of(par_enemy::objectIndex())) {
            auto* e = static_cast<par_enemy*>(i);
            if (!e->alive() || !e->hasMask()) continue;
            const double d = rt::point_distance(p.x, p.y, e->x, e->y);
            if (d < bestD) {
                bestD = d;
                best = e;
            }
        }
        return best;
    }

    void trigger(std::vector<rt::InputEvent>& out, bool down) {
        if (down == held_) return;
        held_ = down;
        out.push_back({rt::InputEvent::Kind::Button, rt::mb_left, down, 0, 0});
    }

    bool held_ = false;
    bool over_ = false;
    long nightStart_ = -1;
    NightResult result_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::uint64_t> seeds;
    for (int a = 1; a < argc; ++a) {
        char* end = nullptr;
        const unsigned long long s = std::strtoull(argv[a], &end, 10);
        if (!end || *end || end == argv[a]) {
            std::fprintf(stderr, "usage: nightacre_aimtest [SEED...]\n");
            return 2;
        }
        seeds.push_back(s);
    }
    if (seeds.empty())
        for (std::uint64_t s = 1; s <= 10; ++s) seeds.push_back(s);

    double fired = 0, hit = 0;
    bool everySeedKilledAPeon = true;
    for (std::uint64_t seed : seeds) {
        app::Options o;
        o.headless = true;
        o.seed = seed;
        o.room = "room_farm";
        o.steps = 2 * kPhaseSteps + 10;
        AimDriver driver;
        const int rc = app::run(o, argv[0], &driver);
        if (rc != 0) {
            std::printf("seed %llu: the run exited with %d\n",
                        static_cast<unsigned long long>(seed), rc);
            return 1;
        }
        const NightResult& r = driver.result();
        const RunStats& s = r.stats;
        const double peons = s.kills[0] + s.kills[1];
        everySeedKilledAPeon = everySeedKilledAPeon && peons >= 1;
        fired += s.shotsFired;
        hit += s.shotsHit;
        std::printf(
            "seed %2llu: %3.0f shots, %3.0f hit (%5.1f %%); kills: %.0f peons and %.0f plant "
            "hunters (the peon class), %.0f hulks, "
            "%.0f shotgun hulks; %s\n",
            static_cast<unsigned long long>(seed), s.shotsFired, s.shotsHit,
            s.shotsFired > 0 ? 100 * s.shotsHit / s.shotsFired : 0.0, s.kills[0], s.kills[1],
            s.kills[2], s.kills[3],
            r.survived ? "survived night 1"
                       : ("died " + std::to_string(r.diedAt / 60) + " s into night 1").c_str());
    }
    const double rate = fired > 0 ? hit / fired : 0;
    std::printf("hit rate %.1f %% (%.0f of %.0f shots) over %zu seeds\n", 100 * rate, hit, fired,
                seeds.size());
    return rate >= 0.5 && everySeedKilledAPeon ? 0 : 1;
}
