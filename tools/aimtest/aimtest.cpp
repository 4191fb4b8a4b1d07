// A scripted player for night 1 who stands where the game puts it, puts the
// crosshair on the nearest alien's body (the middle of its collision box) and
// holds the trigger of the starting Revolver while an alien is in the field.
// It plays the real game headless, day 1 and then night 1, for each seed, in
// one of three styles:
//
//   stand   it dodges nothing, as a newcomer who was never shown how
//   jump    it jumps (Space) when an alien's shot is about to hit its feet:
//           nothing hits it in the air
//   buy     it jumps so, and buys with what its kills earned, as the
//           game-over screen's tips teach: rounds at the ammunition box when
//           the Revolver runs low, hearts at the health box when it is down
//           to three, walking up to the box (aiming and firing on the way)
//
// For each seed it prints its hit rate (shots that hit an alien over shots
// fired), its kills by kind and how the night ended (alive at dawn, or how
// long it lived), then each style's hit rate and how many seeds lived to dawn.
//
//   nightacre_aimtest [--style stand|jump|buy] [SEED...]   (default: every style, seeds 1 to 10)
//
// Exits 1 when fewer than half of a style's shots hit, a seed's night kills no
// peon (with the crosshair on an alien, its shots should hit it), or the
// style that jumps and buys rounds lives to dawn in no more than half of the seeds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "base/par_gameobject.h"
#include "core/run_stats.h"
#include "enemies/par_enemy.h"
#include "farm/par_supplybox.h"
#include "game/obj_levelcontroller.h"
#include "player/par_player.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "weapons/par_shot.h"

namespace {

constexpr long kPhaseSteps = 180 * 60;  // a day or a night

enum class Style { stand, jump, buy };
const char* nameOf(Style s) {
    return s == Style::stand ? "stand" : s == Style::jump ? "jump" : "buy";
}
constexpr int kKeyA = 65, kKeyD = 68, kKeyW = 87, kKeyS = 83;
constexpr double kLowRounds = 15, kAmmoPrice = 25, kLowHearts = 3, kHealthPrice = 50;

struct NightResult {
    RunStats stats;
    bool survived = false;
    long diedAt = -1;  // steps into the night
    int jumps = 0;
    int bought = 0;  // boxes of rounds or hearts
};

class AimDriver : public app::Driver {
  public:
    explicit AimDriver(Style style) : style_(style) {}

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
        if (style_ != Style::stand && shotAboutToHit(*p)) {
            // Down and up in one step: a tap, pressed for this step.
            out.push_back({rt::InputEvent::Kind::Key, rt::vk_space, true, 0, 0});
            out.push_back({rt::InputEvent::Kind::Key, rt::vk_space, false, 0, 0});
            ++result_.jumps;
        }
        if (style_ == Style::buy && buyRounds(*p, lc->session.money(), out)) return;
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
    // Down to three hearts with the money for more, or low on rounds: to the
    // health or the ammunition box once it has landed, walking (still aiming
    // and firing), and a right click on it in reach. True for the step of the
    // click, which points at the box.
    bool buyRounds(const par_player& me, double money, std::vector<rt::InputEvent>& out) {
        const auto landed = [](const par_supplybox* b) { return b && b->y >= 74; };
        const par_supplybox* box = nullptr;
        if (const auto* h = rt::instance_first<obj_healthbox>();
            me.hp <= kLowHearts && money >= kHealthPrice && landed(h))
            box = h;
        else if (const auto* a = rt::instance_first<obj_ammobox>();
                 me.ammo[2] < kLowRounds && money >= kAmmoPrice && landed(a))
            box = a;
        const bool wanted = box != nullptr;
        int dx = 0, dy = 0;
        if (wanted) {
            const double goalX = box->x, goalY = 125;
            dx = goalX - me.x > 3 ? 1 : goalX - me.x < -3 ? -1 : 0;
            dy = goalY - me.y > 3 ? 1 : goalY - me.y < -3 ? -1 : 0;
        }
        walk(out, kKeyA, dx < 0);
        walk(out, kKeyD, dx > 0);
        walk(out, kKeyW, dy < 0);
        walk(out, kKeyS, dy > 0);
        if (!wanted || rt::point_distance(me.x, me.y, box->x, box->y) >= 70) return false;
        const rt::BBox b = box->bbox();
        out.push_back({rt::InputEvent::Kind::Mouse, 0, false, (b.left + b.right) / 2,
                       (b.top + b.bottom) / 2});
        out.push_back({rt::InputEvent::Kind::Button, rt::mb_right, true, 0, 0});
        out.push_back({rt::InputEvent::Kind::Button, rt::mb_right, false, 0, 0});
        ++result_.bought;
        return true;
    }
    void walk(std::vector<rt::InputEvent>& out, int key, bool down) {
        bool& held = walking_[key];
        if (held == down) return;
        held = down;
        out.push_back({rt::InputEvent::Kind::Key, key, down, 0, 0});
    }

    // A jump needs the ground and a second since the last; it is kept for an
    // enemy shot whose line passes within reach of the feet in the next few
    // steps (the player is hit in a 12 x 14 box at its feet).
    static bool shotAboutToHit(const par_player& me) {
        if (me.z > 0 || me.isJumping || me.jumpTimer > 0) return false;
        const double feetX = me.x, feetY = me.y - 7;
        for (rt::Instance* i : rt::instances_of(obj_shot_enemy::objectIndex())) {
            if (!i->alive()) continue;
            const double vx = rt::lengthdir_x(i->speed, i->direction),
                         vy = rt::lengthdir_y(i->speed, i->direction);
            const double rx = feetX - i->x, ry = feetY - i->y, vv = vx * vx + vy * vy;
            if (vv <= 0) continue;
            const double t = (rx * vx + ry * vy) / vv;  // steps to the closest approach
            const double mx = rx - vx * t, my = ry - vy * t;
            if (t >= -1 && t <= 6 && mx * mx + my * my < 14 * 14) return true;
        }
        return false;
    }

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

    Style style_;
    std::map<int, bool> walking_;
    bool held_ = false;
    bool over_ = false;
    long nightStart_ = -1;
    NightResult result_;
};

struct StyleTotals {
    double fired = 0, hit = 0;
    int survived = 0, seeds = 0;
    bool everySeedKilledAPeon = true;
};

bool playSeed(Style style, std::uint64_t seed, const char* argv0, StyleTotals& t) {
    app::Options o;
    o.headless = true;
    o.seed = seed;
    o.room = "room_farm";
    o.steps = 2 * kPhaseSteps + 10;
    AimDriver driver(style);
    const int rc = app::run(o, argv0, &driver);
    if (rc != 0) {
        std::printf("%s, seed %llu: the run exited with %d\n", nameOf(style),
                    static_cast<unsigned long long>(seed), rc);
        return false;
    }
    const NightResult& r = driver.result();
    const RunStats& s = r.stats;
    const double peons = s.kills[0] + s.kills[1];
    t.everySeedKilledAPeon = t.everySeedKilledAPeon && peons >= 1;
    t.fired += s.shotsFired;
    t.hit += s.shotsHit;
    t.survived += r.survived ? 1 : 0;
    ++t.seeds;
    const std::string ending =
        r.survived ? "lived to dawn" : "died " + std::to_string(r.diedAt / 60) + " s into night 1";
    std::printf(
        "%-5s seed %2llu: %3.0f shots, %3.0f hit (%5.1f %%); kills: %.0f peons and %.0f plant "
        "hunters (the peon class), %.0f hulks, %.0f shotgun hulks; %d jumps, %d boxes bought; %s\n",
        nameOf(style), static_cast<unsigned long long>(seed), s.shotsFired, s.shotsHit,
        s.shotsFired > 0 ? 100 * s.shotsHit / s.shotsFired : 0.0, s.kills[0], s.kills[1],
        s.kills[2], s.kills[3], r.jumps, r.bought, ending.c_str());
    std::fflush(stdout);  // the run's own checksum line is written unbuffered just before
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::uint64_t> seeds;
    std::vector<Style> styles;
    const auto usage = [] {
        std::fprintf(stderr, "usage: nightacre_aimtest [--style stand|jump|buy] [SEED...]\n");
        return 2;
    };
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--style") == 0 && a + 1 < argc) {
            const std::string s = argv[++a];
            if (s != "stand" && s != "jump" && s != "buy") return usage();
            styles.push_back(s == "stand" ? Style::stand : s == "jump" ? Style::jump : Style::buy);
            continue;
        }
        char* end = nullptr;
        const unsigned long long s = std::strtoull(argv[a], &end, 10);
        if (!end || *end || end == argv[a] || argv[a][0] == '-') return usage();
        seeds.push_back(s);
    }
    if (seeds.empty())
        for (std::uint64_t s = 1; s <= 10; ++s) seeds.push_back(s);
    if (styles.empty()) styles = {Style::stand, Style::jump, Style::buy};

    bool ok = true;
    std::vector<StyleTotals> totals(styles.size());
    for (std::size_t k = 0; k < styles.size(); ++k)
        for (std::uint64_t seed : seeds)
            if (!playSeed(styles[k], seed, argv[0], totals[k])) return 1;
    for (std::size_t k = 0; k < styles.size(); ++k) {
        const StyleTotals& t = totals[k];
        const double rate = t.fired > 0 ? t.hit / t.fired : 0;
        std::printf(
            "%-5s: hit rate %.1f %% (%.0f of %.0f shots); lived to dawn in %d of %d seeds\n",
            nameOf(styles[k]), 100 * rate, t.hit, t.fired, t.survived, t.seeds);
        ok = ok && rate >= 0.5 && t.everySeedKilledAPeon;
        if (styles[k] == Style::buy) ok = ok && 2 * t.survived > t.seeds;
    }
    return ok ? 0 : 1;
}
