// Night spawning from the level controller's tables, the day-time removal, and
// the arrival and departure flashes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "base/par_gloweffect.h"
#include "enemies/night_spawning.h"
#include "enemy_fixture.h"
#include "support/farm_fixture.h"
#include "support/farm_session_edit.h"
#include "weapons/obj_shot_impact.h"

namespace {

using efix::lc;
// Night length in steps. At 60 steps a second this is 180 s, so a test that sets the time left to
// kNight - n starts n steps into the night.
constexpr int kNight = 10800;

// Compares exactly, so a position even a fraction inside the border fails. One matching coordinate
// is enough, and the other is not checked against the room's 960 by 512.
bool onEdge(double x, double y) {
    return x == 0 || x == 960 || y == 0 || y == 512;
}

TEST(NightSpawning, TheFirstNightBringsAtMostFivePeonsFromTheEdges) {
    test::Game g({.room = "room_farm"});
    // The player stands unattended for a whole night of 10800 steps, so it gets more health than
    // the peons can take away.
    test::find<par_player>()->hp = 1e9;
    test::set_time_left(lc()->session, 1);
    g.step();  // dusk
    ASSERT_EQ(lc()->session.day(), 0);
    int firstSpawnNightStep = -1, most = 0, spawns = 0, flashesAtOnce = 0;
    int known = 0;
    // Starts at 2 because the dusk step above was already the night's first. The loop ends on step
    // 10800, which still belongs to the night, as the day() check after it confirms.
    for (int nightStep = 2; nightStep <= kNight; ++nightStep) {
        g.step();
        const int n = test::count<par_enemy_peon>();
        if (n > 0 && firstSpawnNightStep < 0) firstSpawnNightStep = nightStep;
        most = std::max(most, n);
        // Only a rise of the count is an arrival. Two peons entering in one step would raise
        // spawns once but most by two, so the equal totals of 5 below also show that they come
        // singly.
        if (n > known) {
            ++spawns;
            // The new enemy's flash stays where it came in, on the room's edge.
            auto* fx = test::find<obj_spawn_effect>(test::count<obj_spawn_effect>() - 1);
            ASSERT_NE(fx, nullptr);
            EXPECT_TRUE(onEdge(fx->x, fx->y)) << fx->x << "," << fx->y;
            EXPECT_EQ(fx->image_alpha, 0.92);  // drawn once, in its creation step
        }
        known = n;
        // Taken on every step, not just on arrivals, so a flash that lingered until the next peon
        // came would raise this to 2.
        flashesAtOnce = std::max(flashesAtOnce, test::count<obj_spawn_effect>());
        ASSERT_EQ(test::count<par_enemy_hulk>(), 0);
        ASSERT_EQ(test::count<par_enemy_mega>(), 0);
    }
    ASSERT_EQ(lc()->session.day(), 0);
    // One step past sec(10) of night time (601 steps elapsed), not at the 4 s countdown.
    EXPECT_EQ(firstSpawnNightStep, 602);
    EXPECT_EQ(most, 5);  // the night ends before the share of 6 slots reaches 6
    EXPECT_EQ(spawns, 5);
    EXPECT_EQ(flashesAtOnce, 1);  // faded and gone long before the next arrival
}

TEST(NightSpawning, AFreedPlaceIsFilledOnTheNextNightStep) {
    test::Game g({.room = "room_farm"});
    test::find<par_player>()->hp = 1e9;
    auto* c = lc();
    test::set_day(c->session, 0);
    test::set_time_left(c->session, kNight - 700);  // one peon allowed
    // One entry per enemy class. The peon countdown of 1 runs out in the next step, while 1e9
    // keeps the other two classes from coming due during the test.
    c->spawns.enemySpawnCheckTime = {1, 1e9, 1e9};
    g.step();
    ASSERT_EQ(test::count<par_enemy_peon>(), 1);
    EXPECT_EQ(c->spawns.enemySpawnCheckTime[0], 240);
    // The countdown reaches 0 in the first of the five steps. With the single place taken no spawn
    // follows, and only a spawn puts it back to 240, which is 4 s.
    c->spawns.enemySpawnCheckTime[0] = 1;
    g.step(5);  // full: the countdown waits at 0, the test runs every step
    EXPECT_EQ(test::count<par_enemy_peon>(), 1);
    EXPECT_EQ(c->spawns.enemySpawnCheckTime[0], 0);
    // Frees the place while the countdown already stands at 0, so the replacement arrives in the
    // very next step instead of after another 240.
    rt::instance_destroy(test::find<par_enemy_peon>());
    g.step();
    EXPECT_EQ(test::count<par_enemy_peon>(), 1);
    EXPECT_EQ(c->spawns.enemySpawnCheckTime[0], 240);
}

TEST(NightSpawning, LaterNightsUseTheLastRow) {
    // At 90 s into the night: row 3 lets a hulk in, row 2 not before 150 s.
    const struct {
        double day;
        // Day numbers 3 and 7 expect the same result, because a number past the table's end falls
        // back to its last row.
        int hulks;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {7, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        test::Game g({.room = "room_farm"});
        test::find<par_player>()->hp = 1e9;
        auto* l = lc();
        test::set_day(l->session, 0);
        test::set_day_number(l->session, c.day);
        test::set_time_left(l->session,
                            kNight - 5400);  // 5401 steps elapsed after this step's count
        // Hulks and megas are both due in this step and peons are held back, so the table row
        // alone decides who appears. At about 90 s, row 2 with its 150 s start still refuses the
        // hulk.
        l->spawns.enemySpawnCheckTime = {1e9, 1, 1};
        g.step();
        EXPECT_EQ(test::count<par_enemy_hulk>(), c.hulks);
        EXPECT_EQ(test::count<par_enemy_mega>(), 0);
    }
}

TEST(NightSpawning, ClassesOtherThanPeonsAndHulksSpawnNothing) {
    test::Game g({.room = "room_farm"});
    // Counts all instances, not just enemies, so a flash created without its enemy would be
    // noticed too.
    const int before = static_cast<int>(rt::instances_all().size());
    scr_spawn_enemy(2);
    scr_spawn_enemy(-1);
    EXPECT_EQ(static_cast<int>(rt::instances_all().size()), before);
    scr_spawn_enemy(1);
    EXPECT_EQ(test::count<par_enemy_hulk>(), 1);
    EXPECT_EQ(test::count<obj_spawn_effect>(), 1);
}

TEST(NightSpawning, ByDayLeftoversVanishWithAFlashAndNoMoney) {
    test::Game g({.room = "room_farm"});
    test::find<par_player>()->hp = 1e9;
    test::set_time_left(lc()->session, 1e9);  // a long day
    // The peons stand 70 pixels apart, from x 100 to x 730, so a departure flash can be matched to
    // one of them by position.
    for (int k = 0; k < 10; ++k) efix::still(EnemyKind::obj_enemy_peon, 100 + 70 * k, 200);
    std::map<rt::InstanceId, std::pair<double, double>> where;
    int steps = 0, gone = 0;
    while (test::count<par_enemy>() > 0 && steps < 20000) {
        where.clear();
        // Positions are noted before the step because a peon removed during it can no longer be
        // asked where it stood.
        rt::with_each<par_enemy>([&](par_enemy& e) { where[e.id] = {e.x, e.y}; });
        const int flashes = test::count<obj_despawn_effect>();
        g.step();
        ++steps;
        int vanished = 0;
        for (const auto& [id, pos] : where) {
            if (rt::instance_exists(id)) continue;
            ++vanished;
            bool flash = false;
            rt::with_each<obj_despawn_effect>([&](obj_despawn_effect& fx) {
                // The exact alpha of 0.92 means one fade since creation, so a flash left over from
                // an earlier step cannot pass for this one.
                flash |= fx.x == pos.first && fx.y == pos.second - 30 && fx.image_alpha == 0.92;
            });
            EXPECT_TRUE(flash) << "no departure flash 30 px above " << id;
        }
        // An upper bound, not an equality: older flashes may fade out in the same step, but no
        // more than one new flash may come per peon gone.
        EXPECT_LE(test::count<obj_despawn_effect>(), flashes + vanished);
        gone += vanished;
    }
    EXPECT_EQ(gone, 10);
    EXPECT_EQ(lc()->session.money(), 0);
    // 1 in 201 a step each: ten go in about 201 * (1 + 1/2 + ... + 1/10) = 590 steps.
    EXPECT_GT(steps, 60);
    EXPECT_LT(steps, 4000);
}

TEST(GlowEffects, DrawnFirstAtFullAlphaAndStartScaleThenFadeOncePerFrame) {
    const struct {
        rt::ObjectIndex object;
        const char* sprite;
        // Starting scale, then the width and height factors applied per frame. The arrival flash
        // grows from 1, mostly sideways, and the departure flash shrinks from 2.
        double scale0, xf, yf;
    } cases[] = {{obj_spawn_effect::objectIndex(), "spr_spawn_effect", 1, 1.05, 1.01},
                 {obj_despawn_effect::objectIndex(), "spr_despawn_effect", 2, 0.95, 0.99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        test::Game g({.room = "room_farm"});
        fixture::Recorder rec;
        rec.on = true;
        rt::world_set_renderer(&rec);
        auto* fx =
            rt::instance_get(rt::instance_create_layer(300, 300, global.layerInstance, c.object));
        // The id outlives the instance. The fade loop below tests it before each read through fx,
        // which must not be used once the effect is gone.
        const rt::InstanceId id = fx->id;
        EXPECT_EQ(rt::sprite_get_name(fx->sprite_index), c.sprite);
        EXPECT_EQ(fx->image_xscale, c.scale0);
        g.step();
        const rt::Sprite* s = rt::sprite_get(fx->sprite_index);
        int found = 0;
        for (const auto& q : rec.quads) {
            // The quad is recognised by its size at the starting scale. Had the effect been scaled
            // before drawing, an arrival flash would be 1.05 times as wide and found would stay 0.
            if (std::fabs(q.w() - s->width * c.scale0) > 0.01 ||
                std::fabs(q.h() - s->height * c.scale0) > 0.01)
                continue;
            ++found;
            EXPECT_EQ(q.a, 255);
            EXPECT_NEAR(q.x0, 300 - s->xorigin * c.scale0, 0.01);
        }
        EXPECT_EQ(found, 1);
        rt::world_set_renderer(nullptr);

        // The step above has already drawn and faded the effect once, so the powers start at 1.
        int frames = 1;
        double alphaAfterLastDraw = 1;
        while (rt::instance_exists(id)) {
            EXPECT_NEAR(fx->image_alpha, std::pow(0.92, frames), 1e-12);
            EXPECT_NEAR(fx->image_xscale, c.scale0 * std::pow(c.xf, frames), 1e-9);
            EXPECT_NEAR(fx->image_yscale, c.scale0 * std::pow(c.yf, frames), 1e-9);
            alphaAfterLastDraw = fx->image_alpha;
            g.step();
            ++frames;
            ASSERT_LT(frames, 200);
        }
        // Gone in the Step after its alpha fell below 1/255: 67 drawings, none of them below it.
        EXPECT_EQ(frames, 68);
        // 0.92 to the 66th is about 0.00407, still above 1/255 (about 0.00392), and to the 67th
        // about 0.00375. The 67th drawing is therefore the last, and the step after it removes the
        // effect.
        EXPECT_LT(alphaAfterLastDraw, kGlowGoneAlpha);
        EXPECT_GT(alphaAfterLastDraw / 0.92, kGlowGoneAlpha);
    }
}

// Counts the quads of one size sent in each blend mode.
class BlendCounter final : public test::TestRenderer {
  public:
    double w = 0, h = 0;
    int normal = 0, added = 0;
    void drawTriangles(int, rt::BlendMode blend, const rt::Vertex* v, int, const int* idx,
                       int ni) override {
        // Six indices make one quad of two triangles. The bound k + 5 < ni keeps the reads below
        // within the index list.
        for (int k = 0; k + 5 < ni; k += 6) {
            // Adds the first two edges of the first triangle. When its indices run around the
            // corners, one edge gives the width and the other the height, whichever comes first.
            const double qw = std::fabs(v[idx[k + 1]].x - v[idx[k]].x) +
                              std::fabs(v[idx[k + 2]].x - v[idx[k + 1]].x);
            const double qh = std::fabs(v[idx[k + 1]].y - v[idx[k]].y) +
                              std::fabs(v[idx[k + 2]].y - v[idx[k + 1]].y);
            if (std::fabs(qw - w) > 0.01 || std::fabs(qh - h) > 0.01) continue;
            ++(blend == rt::BlendMode::Add ? added : normal);
        }
    }
};

TEST(GlowEffects, AreDrawnOnceAFrameAndOnlyAdditively) {
    test::Game g({.room = "room_farm"});
    BlendCounter rec;
    rt::world_set_renderer(&rec);
    auto* fx = rt::create<obj_despawn_effect>(300, 300, global.layerInstance);
    const rt::Sprite* s = rt::sprite_get(fx->sprite_index);
    // Twice the sprite's size, because a departure flash is first drawn at scale 2, before it
    // shrinks.
    rec.w = s->width * 2;
    rec.h = s->height * 2;
    g.step();
    EXPECT_EQ(rec.added, 1);
    // A second, ordinary drawing of the same size would be counted here, so zero shows that the
    // additive pass alone draws the effect.
    EXPECT_EQ(rec.normal, 0);
    rt::world_set_renderer(nullptr);
}

TEST(GlowEffects, ShotImpactsGlowOverTheNightTint) {
    test::Game g({.room = "room_farm"});
    auto* s = rt::create<obj_shot_player>(300, 300, global.layerInstance);
    s->hp = 0;
    g.step();  // the shot dies in its End Step and leaves its impact
    auto* imp = test::find<obj_shot_impact>();
    ASSERT_NE(imp, nullptr);
    EXPECT_FALSE(imp->visible);        // not drawn under the tint by the runtime
    EXPECT_EQ(imp->image_alpha, 0.8);  // but once a frame, by the glow pass
    g.step();
    // A factor of 0.8 per frame: 0.8 after the first drawing, 0.8 * 0.8 = 0.64 after the second.
    EXPECT_NEAR(imp->image_alpha, 0.64, 1e-12);
}

}  // namespace
