// The four kinds: their numbers, where they walk, and when and how they fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "enemy_fixture.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/mathx.h"

namespace {

using efix::lc;

// Enemies come from place and not from still, because still overwrites the base speed, the walk
// target and the shot timer that are checked here.
TEST(EnemyKinds, CreateSetsEachKindsNumbers) {
    const struct {
        EnemyKind kind;
        const char* object;
        const char* parent;
        double hp, speed, interval, gunHeight;
        const char* body;
        const char* gun;
        // clang-format off
    } cases[] = {
        {EnemyKind::obj_enemy_peon, "obj_enemy_peon", "par_enemy_peon", 5, 1, 120, 35, "spr_enemy_peon", "spr_enemy_gun_small"},
        {EnemyKind::obj_enemy_peon_planthunter, "obj_enemy_peon_planthunter", "par_enemy_peon", 5, 1, 120, 35, "spr_enemy_planthunter", "spr_enemy_gun_small"},
        {EnemyKind::obj_enemy_hulk, "obj_enemy_hulk", "par_enemy_hulk", 20, 0.5, 30, 40, "spr_enemy_hulk", "spr_enemy_gun_hulk"},
        {EnemyKind::obj_enemy_hulk_shotgun, "obj_enemy_hulk_shotgun", "par_enemy_hulk", 30, 0.75, 30, 40, "spr_enemy_shotgunhulk", "spr_enemy_gun_shotgun"},
    };
    // clang-format on
    test::Game g({.room = "room_farm"});
    efix::quietNight();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        par_enemy* e = efix::place(c.kind, 0, 200);
        EXPECT_EQ(rt::object_get_name(e->object_index), c.object);
        EXPECT_EQ(rt::object_get_name(rt::object_get_parent(e->object_index)), c.parent);
        EXPECT_EQ(e->hpMax, c.hp);
        EXPECT_EQ(e->hp, c.hp);
        EXPECT_EQ(e->moveSpeed, c.speed);
        EXPECT_EQ(e->moveSpeedBase, c.speed);
        EXPECT_EQ(e->shotTimerBase, c.interval);
        // The first wait may be any whole number of steps from 0 up to the interval, so only its
        // range and its wholeness are checked.
        EXPECT_GE(e->shotTimer, 0);
        EXPECT_LE(e->shotTimer, c.interval);
        EXPECT_EQ(e->shotTimer, std::floor(e->shotTimer));
        // The target holds the player's object index, not the id of one instance.
        EXPECT_EQ(e->target, par_player::objectIndex());
        // Half of the 960 by 512 field that the wander test below measures, so a new enemy first
        // heads for the middle.
        EXPECT_EQ(e->moveTargetX, 480);
        EXPECT_EQ(e->moveTargetY, 256);
        EXPECT_EQ(rt::sprite_get_name(e->sprite_index), c.body);
        EXPECT_EQ(rt::sprite_get_name(e->gunSprite), c.gun);
        EXPECT_EQ(e->gunHeight, c.gunHeight);
        EXPECT_EQ(e->gunDist, 20);
        EXPECT_EQ(e->drawScript, &scr_draw_enemy);
    }
}

// The enemy shots made since `before` (ids only grow).
std::vector<par_shot*> shotsSince(rt::InstanceId before) {
    std::vector<par_shot*> out;
    rt::with_each<obj_shot_enemy>([&](obj_shot_enemy& s) {
        // An id above the mark means the shot was made after the mark was taken. The pointers
        // refer to live instances, so callers read them before they step the game again.
        if (s.id > before) out.push_back(&s);
    });
    return out;
}

// The highest id in use, or 0 with no instances. Take it right before the step to be watched,
// since shotsSince counts everything newer than it.
rt::InstanceId lastId() {
    rt::InstanceId m = 0;
    for (rt::Instance* i : rt::instances_all()) m = std::max(m, i->id);
    return m;
}

// Each kind runs twice: once with a player to aim at for one step before it is removed, once with
// the player gone from the start. Both must fire, the first along the remembered aim, the second
// along direction 0.
TEST(EnemyKinds, PeonsAndHulksFireWithoutATargetInTheLastAim) {
    const struct {
        EnemyKind kind;
        bool aimedFirst;
        double speed;
        const char* sprite;
    } cases[] = {
        {EnemyKind::obj_enemy_peon, true, 5, "spr_shot_enemy_small"},
        {EnemyKind::obj_enemy_peon, false, 5, "spr_shot_enemy_small"},
        {EnemyKind::obj_enemy_hulk, true, 2, "spr_shot_enemy_hulk"},
        {EnemyKind::obj_enemy_hulk, false, 2, "spr_shot_enemy_hulk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " aimed " << c.aimedFirst);
        test::Game g({.room = "room_farm"});
        efix::quietNight();
        par_player* p = test::find<par_player>();
        if (!c.aimedFirst) rt::instance_destroy(p);
        // The huge shot timer set by still keeps the aiming step below free of shots.
        par_enemy* e = efix::still(c.kind, 200, 250);
        g.step();  // aims if there is a player
        // The player stands at 480, 300 and the aim goes 30 pixels lower, to 480, 330. From 200,
        // 250 that is 280 across and 80 down, about 16 degrees below the horizontal.
        const double aim = c.aimedFirst ? rt::point_direction(200, 250, 480, 330) : 0;
        EXPECT_NEAR(e->mouseDir, aim, 1e-9);
        if (c.aimedFirst) rt::instance_destroy(p);
        e->shotTimer = 0;
        const rt::InstanceId before = lastId();
        g.step();
        auto shots = shotsSince(before);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(shots[0]->direction, aim, 1e-9);
        EXPECT_EQ(shots[0]->speed, c.speed);
        EXPECT_EQ(shots[0]->damage, 1);
        EXPECT_EQ(shots[0]->lifetime, 9999 - 1);  // one End Step already
        EXPECT_EQ(rt::sprite_get_name(shots[0]->sprite_index), c.sprite);
        // The start position is compared, not the current one, because the shot may already have
        // moved in this step.
        EXPECT_NEAR(shots[0]->xstart, e->shotOriginX, 1e-9);
        // The timer is refilled and counted down once within the firing step: 120 becomes 119 for
        // a peon, 30 becomes 29 for a hulk.
        EXPECT_EQ(e->shotTimer, e->shotTimerBase - 1);
    }
}

TEST(EnemyKinds, FireExactlyOneIntervalApart) {
    test::Game g({.room = "room_farm"});
    efix::quietNight();
    // Enough health to outlast the hulk's shots, so that no death and change of room cuts the
    // count short.
    test::find<par_player>()->hp = 1e9;
    par_enemy* e = efix::still(EnemyKind::obj_enemy_hulk, 200, 250);
    e->shotTimer = 0;
    std::vector<long> fired;
    for (int k = 0; k < 100; ++k) {
        const rt::InstanceId before = lastId();
        g.step();
        if (!shotsSince(before).empty()) fired.push_back(rt::world_step_count());
    }
    // With an interval of 30 and the first shot on the first step, 100 steps hold shots at 1, 31,
    // 61 and 91. Three are enough to compare two gaps.
    ASSERT_GE(fired.size(), 3u);
    for (std::size_t k = 1; k < fired.size(); ++k) EXPECT_EQ(fired[k] - fired[k - 1], 30);
}

// Steps between a plant hunter's shots at `distance` from a player that cannot be pushed.
std::vector<long> hunterGaps(double distance) {
    // The distance has to stay the same for the whole run: the hunter has no speed, and the player
    // can be neither killed nor pushed.
    test::Game g({.room = "room_farm"});
    efix::quietNight();
    par_player* p = test::find<par_player>();
    p->hp = 1e9;
    p->isMobile = 0;
    par_enemy* e = efix::still(EnemyKind::obj_enemy_peon_planthunter, p->x - distance, p->y);
    e->shotTimer = 0;
    std::vector<long> fired, gaps;
    // 400 steps suit the slow case too: at an interval of 120 the shots fall on steps 1, 121, 241
    // and 361, which makes three gaps.
    for (int k = 0; k < 400; ++k) {
        const rt::InstanceId before = lastId();
        g.step();
        if (!shotsSince(before).empty()) fired.push_back(rt::world_step_count());
    }
    for (std::size_t k = 1; k < fired.size(); ++k) gaps.push_back(fired[k] - fired[k - 1]);
    return gaps;
}

TEST(EnemyKinds, APlantHunterCloseToItsTargetFiresAtAQuarterInterval) {
    // The limit is strict: at 79 pixels the interval of 120 is cut to 30, at exactly 80 it is
    // whole again.
    const struct {
        double distance;
        long gap;
    } cases[] = {{79, 30}, {80, 120}, {200, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        auto gaps = hunterGaps(c.distance);
        ASSERT_GE(gaps.size(), 2u);
        for (long gap : gaps) EXPECT_EQ(gap, c.gap);
    }
}

TEST(EnemyKinds, APlantHunterWithNothingToHuntKeepsItsWayAndHoldsFire) {
    test::Game g({.room = "room_farm"});
    efix::quietNight();
    par_player* p = test::find<par_player>();
    par_enemy* e = efix::place(EnemyKind::obj_enemy_peon_planthunter, 200, 250);
    g.step();
    // Hunting the player (no plants): hovers above and left of it.
    EXPECT_EQ(e->target, par_player::objectIndex());
    EXPECT_EQ(e->moveTargetX, p->x - 50);
    EXPECT_EQ(e->moveTargetY, p->y - 30);
    rt::instance_destroy(p);
    e->moveTargetX = 300;
    e->moveTargetY = 200;
    // The timer is ready, so the silence that follows comes from the lack of a target and not from
    // waiting.
    e->shotTimer = 0;
    const rt::InstanceId before = lastId();
    g.step(100);  // the game-over room comes at 120
    EXPECT_EQ(e->moveTargetX, 300);
    EXPECT_EQ(e->moveTargetY, 200);
    EXPECT_TRUE(shotsSince(before).empty());
    // Still 0 and not refilled: a hunter without a target does not spend its shot, it holds it.
    EXPECT_EQ(e->shotTimer, 0);
}

TEST(EnemyKinds, WanderTargetsStayInsideTheField) {
    test::Game g({.room = "room_farm"});
    efix::quietNight();
    par_enemy* e = efix::still(EnemyKind::obj_enemy_peon, 480, 300);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int k = 0; k < 3000; ++k) {
        // The enemy has no speed, so its walk target is moved close to it by hand before each step
        // to force a new choice every time.
        e->moveTargetX = e->x + 63;  // within 64: a new target this step
        e->moveTargetY = e->y;
        g.step();
        minX = std::min(minX, e->moveTargetX);
        maxX = std::max(maxX, e->moveTargetX);
        minY = std::min(minY, e->moveTargetY);
        maxY = std::max(maxY, e->moveTargetY);
    }
    // Clamped, not redrawn: the edges themselves come up.
    EXPECT_EQ(minX, 32);
    EXPECT_EQ(maxX, 960 - 32);
    EXPECT_EQ(minY, 90);
    EXPECT_EQ(maxY, 512 - 32);
    // Farther away nothing changes.
    const double far = e->x + 64;
    // Exactly 64 pixels away is no longer close, so the target must survive the step, where 63 was
    // replaced.
    e->moveTargetX = far;
    e->moveTargetY = e->y;
    g.step();
    EXPECT_EQ(e->moveTargetX, far);
}

TEST(EnemyKinds, TheShotgunHulkChasesAndFiresEightPelletsWithinRange) {
    test::Game g({.room = "room_farm"});
    efix::quietNight();
    par_player* p = test::find<par_player>();
    p->hp = 1e9;
    p->isMobile = 0;
    // 250 pixels is out of range and 199, set further down, is inside it. The hulk cannot walk, so
    // only the test closes the gap.
    par_enemy* e = efix::still(EnemyKind::obj_enemy_hulk_shotgun, p->x - 250, p->y);
    e->shotTimer = 0;
    rt::InstanceId before = lastId();
    g.step(20);
    // Out of range the timer waits at 0.
    EXPECT_TRUE(shotsSince(before).empty());
    EXPECT_EQ(e->shotTimer, 0);
    EXPECT_EQ(e->moveTargetX, p->x);
    EXPECT_EQ(e->moveTargetY, p->y);

    // The timer has been waiting at 0, so the very next step fires.
    e->x = p->x - 199;
    before = lastId();
    g.step();
    auto pellets = shotsSince(before);
    ASSERT_EQ(pellets.size(), 8u);
    std::set<double> angles, lifetimes;
    for (par_shot* s : pellets) {
        // The spread includes its lower end and excludes its upper end, as does the lifetime,
        // drawn from 30 up to but not including 35.
        EXPECT_GE(s->direction, e->mouseDir - 20);
        EXPECT_LT(s->direction, e->mouseDir + 20);
        EXPECT_GE(s->lifetime, 30 - 1);  // after its first End Step
        EXPECT_LT(s->lifetime, 35 - 1);
        EXPECT_EQ(s->speed, 4);
        EXPECT_EQ(rt::sprite_get_name(s->sprite_index), "spr_shot_enemy_pellet");
        angles.insert(s->direction);
        lifetimes.insert(s->lifetime);
    }
    // A set drops duplicates, so a size of 8 shows that each pellet drew its own angle and its own
    // lifetime.
    EXPECT_EQ(angles.size(), 8u);
    EXPECT_EQ(lifetimes.size(), 8u);
    int sounds = 0;
    for (const auto& v : rt::audio_debug_voices())
        if (v.sound == rt::sound_find("snd_enemy_shotgun")) ++sounds;
    // The blast is one sound, not one for each of the eight pellets.
    EXPECT_EQ(sounds, 1);
}

}  // namespace
