// The particle engine (ages, colours, motion, bad handles, drawing) and the
// game's particle manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "fx/obj_particlemanager.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/ds.h"
#include "runtime/mathx.h"
#include "runtime/particles.h"
#include "runtime/platform.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "support/wiring_faults.h"

using namespace rt;

namespace {

// Emits one particle in End Step of a chosen step and records the count seen by every Draw.
class NA_OBJECT(test_part_emitter, Instance) {
  public:
    // Static because the room creates the instance from its object index, so the test has no
    // instance to configure before the world starts. The values outlive a test, so a test that
    // relies on them sets them first and clears the counts.
    static inline int sys = noone, type = noone;
    static inline long emitStep = 0;
    static inline std::vector<int> drawnCounts;
    void endStep() override {
        // The step count is still that of the running step here: with emitStep 3 the particle
        // shows up in drawnCounts[3].
        if (world_step_count() == emitStep) part_particles_create(sys, 10, 10, type, 1);
    }
    // One entry is added per Draw, so with one emitter in the room the index into the vector is
    // the step number.
    void drawKeep() override { drawnCounts.push_back(part_particles_count(sys)); }
};

// Gives a test an empty world, a fixed seed, one system and one type. No room is started, so
// particles age only when a test calls the update itself or runs the world.
class Particles : public ::testing::Test {
  protected:
    void SetUp() override {
        // Resetting before as well as after the test keeps handles left by other tests out of the
        // counts.
        world_reset();
        random_set_seed(12345);
        sys = part_system_create();
        type = part_type_create();
    }
    void TearDown() override { world_reset(); }

    std::vector<ParticleInfo> parts() const { return part_debug_particles(sys); }
    // A wrong count is reported with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The default-made result then keeps an empty list from being indexed.
    ParticleInfo only() const {
        auto v = parts();
        EXPECT_EQ(v.size(), 1u);
        return v.empty() ? ParticleInfo{} : v[0];
    }
    // The birth update does not age a particle, so n updates bring a newborn to age n - 1,
    // provided its life is longer than that.
    void updates(int n) {
        for (int i = 0; i < n; ++i) particles_update_all();
    }

    int sys = noone, type = noone;
};

TEST_F(Particles, CreateClearAndDestroyCount) {
    part_particles_create(sys, 0, 0, type, 5);
    part_particles_create(sys, 0, 0, type, 3);
    EXPECT_EQ(part_particles_count(sys), 8);
    // A count of zero or below emits nothing, so the total stays at 5 + 3 = 8.
    part_particles_create(sys, 0, 0, type, 0);
    part_particles_create(sys, 0, 0, type, -7);
    EXPECT_EQ(part_particles_count(sys), 8);
    part_particles_clear(sys);
    EXPECT_EQ(part_particles_count(sys), 0);

    int other = part_system_create();
    part_system_depth(other, -10000);
    EXPECT_EQ(particles_system_count(), 2);
    // Positions follow the order of creation, not depth. When the first system is destroyed the
    // next one moves down to position 0.
    EXPECT_EQ(particles_system_at(0), sys);
    EXPECT_EQ(particles_system_at(1), other);
    EXPECT_EQ(part_system_get_depth(other), -10000);
    part_particles_create(other, 0, 0, type, 2);
    part_system_destroy(sys);
    EXPECT_FALSE(part_system_exists(sys));
    EXPECT_EQ(particles_system_count(), 1);
    EXPECT_EQ(particles_system_at(0), other);
    EXPECT_EQ(part_particles_count(other), 2);
}

TEST_F(Particles, DefaultsAreAStillWhitePixelOfLife100) {
    part_particles_create(sys, 7, 9, type, 1);
    ParticleInfo p = only();
    EXPECT_EQ(p.life, 100);
    EXPECT_EQ(p.size, 1);
    EXPECT_EQ(p.xscale, 1);
    EXPECT_EQ(p.yscale, 1);
    EXPECT_EQ(p.colour, c_white);
    EXPECT_EQ(p.alpha, 1);
    EXPECT_EQ(p.speed, 0);
    EXPECT_EQ(p.direction, 0);
    EXPECT_EQ(p.angle, 0);
    EXPECT_FALSE(p.additive);
    // Fifty updates bring it to age 49, well inside its life of 100, so there is still one
    // particle to read.
    updates(50);
    EXPECT_EQ(only().x, 7);
    EXPECT_EQ(only().y, 9);
}

// The update that follows a particle's birth does not age it; each later one
// does, and the one that brings its age to its life removes it.
TEST_F(Particles, LifeOfLIsSeenAtAges0ToLMinus1) {
    for (int life : {1, 2, 5, 30}) {
        SCOPED_TRACE(life);
        part_particles_clear(sys);
        part_type_life(type, life, life);
        part_particles_create(sys, 0, 0, type, 1);
        EXPECT_EQ(only().age, 0);
        // For a life of 2, updates one and two leave ages 0 and 1, and the third, after the loop,
        // removes the particle. A life of 1 is the tightest case: it is seen at age 0 and the
        // second update ends it.
        for (int u = 1; u <= life; ++u) {
            particles_update_all();
            ASSERT_EQ(part_particles_count(sys), 1) << "after update " << u;
            EXPECT_EQ(only().age, u - 1);
        }
        particles_update_all();
        EXPECT_EQ(part_particles_count(sys), 0);
    }
}

// In the world: emitted in End Step, a particle of life L is on screen in exactly L frames.
TEST_F(Particles, WorldDrawsAParticleOfLifeLInLFrames) {
    // Made in step 3, it is drawn in steps 3 to 9 and is gone from step 10. Twenty steps leave a
    // tail in which a particle that lived too long would be counted.
    constexpr int kLife = 7;
    part_type_life(type, kLife, kLife);
    // The emitter gets the handles made in SetUp. They must be set before the world runs, or it
    // would emit with whatever an earlier test left behind.
    test_part_emitter::sys = sys;
    test_part_emitter::type = type;
    test_part_emitter::emitStep = 3;
    test_part_emitter::drawnCounts.clear();
    RoomDef r;
    r.name = "room_part_test";
    r.layers = {{"Instances", 0}};
    r.instances = {{test_part_emitter::objectIndex(), 0, 0, "Instances", nullptr}};
    room_add(r);
    world_start(0);
    for (int i = 0; i < 20; ++i) world_step();
    const std::vector<int>& seen = test_part_emitter::drawnCounts;
    // Fatal, because the checks below index the vector.
    ASSERT_EQ(seen.size(), 20u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kLife);
    EXPECT_EQ(seen[3], 1);  // drawn in the step it was made
    EXPECT_EQ(seen[3 + kLife - 1], 1);
    EXPECT_EQ(seen[3 + kLife], 0);
}

TEST_F(Particles, RandomSettingsStayInTheirRanges) {
    part_type_life(type, 20, 30);
    part_type_size(type, 0.5, 1.5, 0, 0);
    part_type_speed(type, 1, 3, 0, 0);
    part_type_direction(type, 0, 359, 0, 0);
    part_type_orientation(type, 10, 20, 0, 0, false);
    // With 2000 particles over eleven possible lives, missing one of them is out of the question
    // in practice, so the exact count of lives can be tested.
    part_particles_create(sys, 0, 0, type, 2000);
    std::set<int> lives;
    // Both start outside the range of directions, so the first particle replaces them.
    double dirLo = 360, dirHi = -1;
    for (const ParticleInfo& p : parts()) {
        lives.insert(p.life);
        EXPECT_GE(p.size, 0.5);
        EXPECT_LE(p.size, 1.5);
        EXPECT_GE(p.speed, 1);
        EXPECT_LE(p.speed, 3);
        EXPECT_GE(p.angle, 10);
        EXPECT_LE(p.angle, 20);
        dirLo = std::min(dirLo, p.direction);
        dirHi = std::max(dirHi, p.direction);
    }
    // Every whole life from 20 to 30 turns up, and nothing else.
    EXPECT_EQ(lives.size(), 11u);
    EXPECT_EQ(*lives.begin(), 20);
    EXPECT_EQ(*lives.rbegin(), 30);
    EXPECT_GE(dirLo, 0);
    // About 28 of 2000 evenly spread directions fall within 5 degrees of either end, so these two
    // checks show that the range is used to its edges and not just respected.
    EXPECT_LT(dirLo, 5);
    EXPECT_GT(dirHi, 354);
    EXPECT_LE(dirHi, 359);
}

TEST_F(Particles, SameSeedSameParticles) {
    part_type_speed(type, 0, 5, 0, 0);
    part_type_direction(type, 0, 360, 0, 0);
    // The seed is set right before the particles are made, so creation and the ten updates draw
    // from the same point of the random sequence in each run with that seed.
    auto run = [&](int seed) {
        part_particles_clear(sys);
        random_set_seed(seed);
        part_particles_create(sys, 0, 0, type, 20);
        updates(10);
        std::vector<double> xs;
        // Folds a position into one number. Nine moves of at most 5 keep each coordinate within
        // 45, so a factor of 1000 keeps rows well apart.
        for (const ParticleInfo& p : parts()) xs.push_back(p.x + 1000 * p.y);
        return xs;
    };
    const std::vector<double> first = run(99);
    // Twenty particles that went different ways, or equality proves nothing.
    ASSERT_EQ(first.size(), 20u);
    EXPECT_GT(std::set<double>(first.begin(), first.end()).size(), 10u);
    EXPECT_EQ(run(99), first);
    EXPECT_NE(run(100), first);
}

TEST_F(Particles, ThreeStageColourAndAlphaAtBirthMidLifeAndDeath) {
    const Color c1 = make_color_rgb(255, 0, 0), c2 = make_color_rgb(0, 255, 0),
                c3 = make_color_rgb(0, 0, 255);
    part_type_life(type, 21, 21);  // last drawn at age 20, half-way at 10
    part_type_color3(type, c1, c2, c3);
    part_type_alpha3(type, 0.5, 1, 0);
    part_particles_create(sys, 0, 0, type, 1);
    struct Case {
        int age;
        Color colour;
        double alpha;
    };
    // The last age, 20, is the end of the colour ramp and 10 its middle. Age 5 is half-way from c1
    // to c2: 255 and 0 meet at 127.5, rounded to 128, and alpha 0.5 and 1 meet at 0.75. Age 15
    // does the same between c2 and c3.
    const Case cases[] = {
        {0, c1, 0.5}, {5, make_color_rgb(128, 128, 0), 0.75},
        {10, c2, 1},  {15, make_color_rgb(0, 128, 128), 0.5},
        {20, c3, 0},
    };
    particles_update_all();  // the birth update
    int age = 0;
    for (const Case& c : cases) {
        // One particle is carried through the cases by the difference in age, so the cases must be
        // listed in rising order of age.
        updates(c.age - age);
        age = c.age;
        ParticleInfo p = only();
        ASSERT_EQ(p.age, c.age);
        EXPECT_EQ(p.colour, c.colour) << "age " << c.age;
        EXPECT_NEAR(p.alpha, c.alpha, 1e-9) << "age " << c.age;
    }
}

TEST_F(Particles, TwoStageAndOneColour) {
    part_type_life(type, 11, 11);
    part_type_color2(type, c_black, c_white);
    part_type_alpha2(type, 1, 0);
    part_particles_create(sys, 0, 0, type, 1);
    updates(6);  // age 5 of 10: half-way
    EXPECT_EQ(only().colour, make_color_rgb(128, 128, 128));
    EXPECT_NEAR(only().alpha, 0.5, 1e-9);
    // The particle is already alive. Its colour and alpha follow the type's present settings, so
    // the new values show without another update.
    part_type_color1(type, 32896);
    part_type_alpha1(type, 0.25);
    EXPECT_EQ(only().colour, 32896);
    EXPECT_EQ(only().alpha, 0.25);
}

TEST_F(Particles, MotionFollowsSpeedDirectionAndTheirIncrements) {
    struct Case {
        double speed, speedIncr, dir, dirIncr;
        int steps;
        double dx, dy;
    };
    // Each update moves by the speed and direction the particle had before it.
    const Case cases[] = {
        {2, 0, 0, 0, 3, 6, 0},       // right
        {2, 0, 90, 0, 3, 0, -6},     // up is negative y
        {1, 0, 180, 0, 4, -4, 0},    // left
        {1, 0, 270, 0, 2, 0, 2},     // down
        {1, 0.5, 0, 0, 3, 4.5, 0},   // 1 + 1.5 + 2
        {1, -0.5, 0, 0, 5, 1.5, 0},  // 1 + 0.5, then stopped: speed does not turn negative
        {1, 0, 0, 90, 4, 0, 0},      // right, up, left, down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " dir " << c.dir);
        part_particles_clear(sys);
        // Equal minimum and maximum take the randomness out, so the distance can be worked out by
        // hand.
        part_type_speed(type, c.speed, c.speed, c.speedIncr, 0);
        part_type_direction(type, c.dir, c.dir, c.dirIncr, 0);
        part_particles_create(sys, 100, 100, type, 1);
        // The extra one is the birth update, which does not move the particle.
        updates(1 + c.steps);
        EXPECT_NEAR(only().x, 100 + c.dx, 1e-4);
        EXPECT_NEAR(only().y, 100 + c.dy, 1e-4);
    }
}

TEST_F(Particles, SizeScaleAndOrientation) {
    part_type_size(type, 0.1, 0.1, 0.02, 0);
    part_type_scale(type, 10, 5);
    part_type_direction(type, 30, 30, 0, 0);
    part_type_orientation(type, 15, 15, 1, 0, true);
    part_particles_create(sys, 0, 0, type, 1);
    // The birth update changes nothing, so ten increments count: size 0.1 + 10 x 0.02 = 0.3, which
    // the scales of 10 and 5 turn into 3 and 1.5. The angle gains 10 degrees in the same time.
    updates(11);
    ParticleInfo p = only();
    EXPECT_NEAR(p.size, 0.3, 1e-5);
    EXPECT_NEAR(p.xscale, 3, 1e-4);
    EXPECT_NEAR(p.yscale, 1.5, 1e-4);
    EXPECT_NEAR(p.angle, 30 + 15 + 10, 1e-4);  // relative: the direction of motion is added

    // The living particle takes up the type's new increment. Ten steps of -0.05 would carry 0.3
    // down to -0.2, so reading exactly 0 shows the floor.
    part_type_size(type, 0.1, 0.1, -0.05, 0);
    updates(10);
    EXPECT_EQ(only().size, 0);  // shrinking stops at nothing
}

TEST_F(Particles, WiggleStaysWithinItsAmplitudeAndDoesNotDrift) {
    part_type_size(type, 1, 1, 0, 0.25);
    part_type_speed(type, 0, 0, 0, 0);
    // The life must outlast the 64 updates, because the loop reads the particle after each of
    // them.
    part_type_life(type, 200, 200);
    part_particles_create(sys, 0, 0, type, 1);
    double lo = 10, hi = -10;
    for (int i = 0; i < 64; ++i) {
        particles_update_all();
        lo = std::min(lo, only().size);
        hi = std::max(hi, only().size);
    }
    // The increment is zero, so the wiggle alone moves the size, within 1 - 0.25 and 1 + 0.25. An
    // offset that added up from step to step could wander out of these limits over 64 updates.
    EXPECT_GE(lo, 0.75 - 1e-5);
    EXPECT_LE(hi, 1.25 + 1e-5);
    // The widest possible spread is 0.5, so a size that hardly moved would fail here.
    EXPECT_GT(hi - lo, 0.3);  // it does wobble
}

TEST_F(Particles, BadHandlesDoNothing) {
    // Negative, unissued and very large values. Handles count up from 0 after a reset, so none of
    // these belongs to a system or type made here.
    const int bad[] = {noone, -1, 12345, 1 << 30};
    for (int h : bad) {
        part_system_destroy(h);
        part_system_depth(h, 5);
        EXPECT_EQ(part_system_get_depth(h), 0);
        EXPECT_FALSE(part_system_exists(h));
        part_particles_clear(h);
        EXPECT_EQ(part_particles_count(h), 0);
        particles_draw_system(h);
        EXPECT_TRUE(part_debug_particles(h).empty());
        part_particles_create(h, 0, 0, type, 3);
        // A good system with a bad type is the other half of the pair. Its count is checked after
        // the loop, which also shows that no bad handle touched the good system.
        part_particles_create(sys, 0, 0, h, 3);
        part_type_destroy(h);
        EXPECT_FALSE(part_type_exists(h));
        part_type_shape(h, pt_shape_cloud);
        part_type_size(h, 1, 1, 0, 0);
        part_type_scale(h, 1, 1);
        part_type_color1(h, 0);
        part_type_color2(h, 0, 0);
        part_type_color3(h, 0, 0, 0);
        part_type_alpha1(h, 0);
        part_type_alpha2(h, 0, 0);
        part_type_alpha3(h, 0, 0, 0);
        part_type_speed(h, 1, 1, 0, 0);
        part_type_direction(h, 1, 1, 0, 0);
        part_type_orientation(h, 1, 1, 0, 0, true);
        part_type_blend(h, true);
        part_type_life(h, 1, 1);
    }
    EXPECT_EQ(part_particles_count(sys), 0);
    EXPECT_EQ(particles_system_at(-1), -1);
    EXPECT_EQ(particles_system_at(particles_system_count()), -1);

    // Nonsense settings are ignored and non-finite positions emit nothing.
    part_type_speed(type, NAN, 1, 0, 0);
    // One non-finite argument rejects the whole call: the valid 5 is not taken either, and the
    // life read below is still the default 100.
    part_type_life(type, 5, INFINITY);
    part_type_shape(type, 999);
    part_particles_create(sys, NAN, 0, type, 1);
    EXPECT_EQ(part_particles_count(sys), 0);
    part_particles_create(sys, 0, 0, type, 1);
    EXPECT_EQ(only().speed, 0);
    EXPECT_EQ(only().life, 100);
    part_type_life(type, -5, 0);  // at least one step
    part_particles_clear(sys);
    part_particles_create(sys, 0, 0, type, 1);
    EXPECT_EQ(only().life, 1);
    // A request beyond the limit is cut down and not refused. The system fills up to the limit,
    // counting the particle it already holds.
    part_particles_create(sys, 0, 0, type, 1 << 30);
    EXPECT_EQ(part_particles_count(sys), kMaxParticlesPerSystem);
}

TEST_F(Particles, DestroyedHandlesStayDeadAndAreNotReused) {
    int t2 = part_type_create();
    part_particles_create(sys, 0, 0, type, 2);
    part_particles_create(sys, 0, 0, t2, 3);
    part_type_destroy(type);
    EXPECT_EQ(part_particles_count(sys), 3);  // its particles go with it
    // A destroyed type emits nothing, even into a system that is still alive.
    part_particles_create(sys, 0, 0, type, 4);
    EXPECT_EQ(part_particles_count(sys), 3);
    updates(3);

    part_system_destroy(sys);
    int fresh = part_system_create();
    EXPECT_NE(fresh, sys);
    // The old handle must not reach the new system. If numbers were reused, this particle would
    // turn up in it.
    part_particles_create(sys, 0, 0, t2, 1);
    EXPECT_EQ(part_particles_count(fresh), 0);

    // A reset world numbers its handles from the start, as a fresh process does.
    particles_reset_all();
    // Live handles cover systems and types together. The two kinds are numbered separately, so the
    // first of each is 0 again below.
    EXPECT_EQ(particles_live_handles(), 0);
    EXPECT_FALSE(part_system_exists(fresh));
    EXPECT_EQ(part_system_create(), 0);
    EXPECT_EQ(part_type_create(), 0);
}

// ---- The particle manager ---------------------------------------------------

class ParticleManager : public ::testing::Test {
  protected:
    void SetUp() override {
        world_reset();
        // The globals hold particle handles, and fresh ones keep those of an earlier test from
        // being used by mistake.
        global = Globals{};
        random_set_seed(7);
        RoomDef a;
        a.name = "room_part_a";
        a.layers = {{"Instances", 0}};
        room_add(a);
        // The second room, index 1, differs only in name. It is where the room change tests go.
        RoomDef b = a;
        b.name = "room_part_b";
        room_add(b);
        world_start(0);
        // Baselines are taken once the room runs, so later differences come from what a test makes
        // itself.
        handlesBefore = particles_live_handles();
        listsBefore = ds_live_count();
    }
    void TearDown() override { world_reset(); }

    // Creating the instance runs its Create event, which points the particle globals at the new
    // manager's handles. A second call therefore redirects the globals, and a test that needs the
    // first manager's systems must save them beforehand.
    obj_particlemanager* makeManager() {
        return instance_of<obj_particlemanager>(
            instance_create_depth(0, 0, 0, obj_particlemanager::objectIndex()));
    }

    int handlesBefore = 0, listsBefore = 0;
};

TEST_F(ParticleManager, CreateMakesTwoSystemsAndFiveTypesRecordedInOrder) {
    obj_particlemanager* m = makeManager();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->clearOnRoomChange);
    EXPECT_EQ(m->particleOverlayDepth, -10000);
    EXPECT_EQ(m->particleUnderlayDepth, 10000);
    // Two systems and five types make 7 handles, and the two lists that record them account for
    // the list count.
    EXPECT_EQ(particles_live_handles(), handlesBefore + 7);
    EXPECT_EQ(ds_live_count(), listsBefore + 2);

    ASSERT_EQ(ds_list_size(m->dslParticleSystems), 2);
    EXPECT_EQ(ds_list_find_value(m->dslParticleSystems, 0), global.particles_under);
    EXPECT_EQ(ds_list_find_value(m->dslParticleSystems, 1), global.particles_over);
    EXPECT_EQ(part_system_get_depth(global.particles_under), 10000);
    EXPECT_EQ(part_system_get_depth(global.particles_over), -10000);

    // Listed in the order Create makes them, since the loop compares position by position.
    const int types[] = {global.part_jumpSmoke, global.part_explosion1, global.part_explosion2,
                         global.part_playerdeath1, global.part_playerdeath2};
    ASSERT_EQ(ds_list_size(m->dslParticleTypes), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(part_type_exists(types[i]));
        EXPECT_EQ(ds_list_find_value(m->dslParticleTypes, i), types[i]);
    }
}

TEST_F(ParticleManager, EnemyDeathBurst) {
    makeManager();
    const double x = 200, y = 300 - 30;
    part_particles_create(global.particles_over, x, y, global.part_explosion1, 5);
    part_particles_create(global.particles_over, x, y, global.part_explosion2, 5);
    std::vector<ParticleInfo> born = part_debug_particles(global.particles_over);
    ASSERT_EQ(born.size(), 10u);
    std::set<double> dirs;
    for (int i = 0; i < 10; ++i) {
        const ParticleInfo& p = born[i];
        // Particles are listed in order of emission, so the first five belong to the first type.
        // The later loop relies on the same order.
        const bool fast = i < 5;
        SCOPED_TRACE(i);
        EXPECT_EQ(p.type, fast ? global.part_explosion1 : global.part_explosion2);
        EXPECT_TRUE(p.additive);
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, y);
        EXPECT_NEAR(p.speed, fast ? 1 : 0.5, 1e-6);
        EXPECT_GE(p.life, fast ? 20 : 35);
        EXPECT_LE(p.life, fast ? 30 : 45);
        EXPECT_GE(p.direction, 0);
        EXPECT_LE(p.direction, 359);
        EXPECT_EQ(p.colour, c_white);
        EXPECT_EQ(p.alpha, 1);
        EXPECT_NEAR(p.xscale, 1, 1e-6);  // 0.1 x 10
        // Relative orientation: the direction of motion plus a random 0 to 360.
        EXPECT_GE(p.angle - p.direction, -1e-3);
        EXPECT_LE(p.angle - p.direction, 360 + 1e-3);
        dirs.insert(p.direction);
    }
    // Ten random draws may repeat by chance, so one repeat is allowed.
    EXPECT_GT(dirs.size(), 8u);  // random, not one shared direction
    // Eleven updates give ten moves: 10 x 1 = 10 for the fast type and 10 x 0.5 = 5 for the slow
    // one. The shortest life is 20, so all ten are still there to measure.
    for (int i = 0; i < 11; ++i) particles_update_all();
    std::vector<ParticleInfo> later = part_debug_particles(global.particles_over);
    ASSERT_EQ(later.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        double dist = std::hypot(later[i].x - x, later[i].y - y);
        EXPECT_NEAR(dist, i < 5 ? 10 : 5, 1e-3);
        // The size grows by ten increments before the scale of 10 applies: (0.1 + 0.2) x 10 = 3
        // for the fast type, (0.1 + 0.05) x 10 = 1.5 for the slow.
        EXPECT_NEAR(later[i].xscale, (0.1 + 10 * (i < 5 ? 0.02 : 0.005)) * 10, 1e-4);
    }
    // All gone by the longest life.
    for (int i = 0; i < 45; ++i) particles_update_all();
    // That makes 56 updates in all. A life of 45 is used up by the 46th.
    EXPECT_EQ(part_particles_count(global.particles_over), 0);
}

TEST_F(ParticleManager, PlayerDeathCloudsAreRedAndDrawnNormally) {
    makeManager();
    for (int t : {global.part_playerdeath1, global.part_playerdeath2})
        part_particles_create(global.particles_over, 0, 0, t, 1);
    for (const ParticleInfo& p : part_debug_particles(global.particles_over)) {
        EXPECT_FALSE(p.additive);
        EXPECT_EQ(p.colour, 128);
    }
}

TEST_F(ParticleManager, JumpSmokeStaysPutGrowsAndFadesInThenOut) {
    makeManager();
    part_particles_create(global.particles_over, 50, 60, global.part_jumpSmoke, 1);
    double peakAlpha = 0;
    int frames = 0;
    // Reads the smoke before each update, from birth until the system is empty, so the test needs
    // no knowledge of the life that was drawn for it.
    for (;;) {
        std::vector<ParticleInfo> v = part_debug_particles(global.particles_over);
        if (v.empty()) break;
        const ParticleInfo& p = v[0];
        EXPECT_EQ(p.x, 50);
        EXPECT_EQ(p.y, 60);
        EXPECT_EQ(p.colour, 32896);
        // The growth is small: the scale is 0.5 at age 0 and 0.55 at age 10.
        EXPECT_NEAR(p.xscale, (0.1 + 0.001 * p.age) * 5, 1e-5);
        if (p.age == 0) {
            EXPECT_NEAR(p.alpha, 0.5, 1e-9);
        }
        // The last age a particle reaches is its life less one, and there the fade must have come
        // to its end.
        if (p.age == p.life - 1) {
            EXPECT_NEAR(p.alpha, 0, 1e-9);
        }
        peakAlpha = std::max(peakAlpha, p.alpha);
        // Age 0 is read twice, before and after the birth update, so this ends at one more than
        // the life.
        ++frames;
        particles_update_all();
        // Stops the open loop with a failure if the smoke does not die.
        ASSERT_LT(frames, 1000);
    }
    // With an even life the middle falls between two ages, such as 9.5 for a life of 20, so the
    // peak need only come close to 1.
    EXPECT_GT(peakAlpha, 0.98);
    EXPECT_GT(frames, 10);  // a puff, not a flash
}

TEST_F(ParticleManager, CleanUpFreesExactlyWhatCreateMade) {
    // These exist before the manager does, and must survive it. They catch a clean-up that frees
    // more than its own handles.
    int unrelatedSys = part_system_create();
    int unrelatedList = ds_list_create();
    const int handles = particles_live_handles(), lists = ds_live_count();
    obj_particlemanager* m = makeManager();
    part_particles_create(global.particles_over, 0, 0, global.part_explosion1, 5);
    // The counts are checked with no step in between, so the clean-up has to happen within this
    // call.
    instance_destroy(m->id);
    EXPECT_EQ(particles_live_handles(), handles);
    EXPECT_EQ(ds_live_count(), lists);
    EXPECT_TRUE(part_system_exists(unrelatedSys));
    EXPECT_TRUE(ds_list_exists(unrelatedList));
    // Stale globals emit nothing and crash nothing.
    part_particles_create(global.particles_over, 0, 0, global.part_explosion1, 5);
    EXPECT_EQ(part_particles_count(global.particles_over), 0);
    // The world must still step with the manager gone and its handles left in the globals.
    world_step();
}

TEST_F(ParticleManager, AnInitScriptRunOutsideAManagerIsAWiringFaultThatStillMakesItsType) {
    // Collects the faults raised while it is in scope, so that they can be counted at the end.
    RecordWiringFaults faults;
    scr_part_init_explosion1();  // no self at all
    EXPECT_TRUE(part_type_exists(global.part_explosion1));
    obj_particlemanager* m = makeManager();
    {
        // Makes an instance that is not a manager the current self until the block ends, which is
        // the second way to call an init script wrongly.
        SelfScope other(instance_of<Instance>(
            instance_create_depth(0, 0, 0, test_part_emitter::objectIndex())));
        scr_part_init_test();
    }
    EXPECT_EQ(ds_list_size(m->dslParticleTypes), 5) << "the stray type is not the manager's";
    // One fault comes from each stray call, and the manager's own Create adds none.
    EXPECT_EQ(faults.faults().size(), 2u);
}

TEST_F(ParticleManager, RoomEndClearsEveryManagersParticles) {
    obj_particlemanager* a = makeManager();
    // Persistent managers outlive the room change. Otherwise their systems would be destroyed, and
    // the test could not tell clearing from destroying.
    a->persistent = true;
    // Saved now because the next manager overwrites the globals.
    const int overA = global.particles_over, underA = global.particles_under;
    obj_particlemanager* b = makeManager();
    b->persistent = true;
    part_particles_create(overA, 0, 0, global.part_jumpSmoke, 3);
    part_particles_create(underA, 0, 0, global.part_jumpSmoke, 3);
    part_particles_create(global.particles_over, 0, 0, global.part_jumpSmoke, 3);
    room_goto(1);
    world_step();
    // The change takes effect during the step. Without this check, empty systems would say nothing
    // about Room End.
    ASSERT_EQ(room, 1);
    for (int s : {overA, underA, global.particles_over, global.particles_under}) {
        EXPECT_TRUE(part_system_exists(s));
        EXPECT_EQ(part_particles_count(s), 0);
    }
}

TEST_F(ParticleManager, ParticlesSurviveARoomChangeWhenNotAskedToClear) {
    obj_particlemanager* m = makeManager();
    // Persistence keeps the system itself alive, and the flag below keeps the particles in it.
    // Both are needed for the two particles to be there afterwards.
    m->persistent = true;
    m->clearOnRoomChange = false;
    part_particles_create(global.particles_over, 0, 0, global.part_jumpSmoke, 2);
    room_goto(1);
    world_step();
    EXPECT_EQ(part_particles_count(global.particles_over), 2);
}

TEST_F(ParticleManager, LeavingTheRoomDestroysAPlacedManagersSystems) {
    // Left non-persistent, so it goes with its room, and both counts must fall back to their
    // baselines.
    makeManager();
    part_particles_create(global.particles_over, 0, 0, global.part_explosion2, 4);
    room_goto(1);
    world_step();
    EXPECT_EQ(particles_live_handles(), handlesBefore);
    EXPECT_EQ(ds_live_count(), listsBefore);
}

// ---- Drawing ----------------------------------------------------------------

class ParticleDrawing : public Particles {
  protected:
    static constexpr int kW = 64, kH = 64;
    // The three bytes are equal, so the background reads 0x60 in each channel whatever the channel
    // order.
    static constexpr Color kGrey = 0x606060;

    void SetUp() override {
        // The base comes first because it makes the type that is styled below. If an ASSERT here
        // fails, the test body is skipped but TearDown still runs.
        Particles::SetUp();
        std::string err;
        // A broken asset build must fail here, not pass as skipped.
        ASSERT_TRUE(assets_load(NA_TEST_ASSET_DIR, err)) << err;
        ASSERT_GE(sprite_find("spr_pt_cloud"), 0) << "spr_pt_cloud is not among the assets";
        renderer = platform_create_surface_renderer(kW, kH, err);
        ASSERT_NE(renderer, nullptr) << err;
        world_set_renderer(renderer);
        part_type_shape(type, pt_shape_cloud);
        // Pure blue adds nothing to red and green, so those two channels tell how much of the grey
        // is left.
        part_type_color1(type, make_color_rgb(0, 0, 255));
        // Big enough to cover the middle of the canvas whatever the sprite's size.
        part_type_size(type, 1, 1, 0, 0);
        // Stretches the sprite to the full canvas: a sprite 128 wide would get a scale of 0.5.
        part_type_scale(type, 64.0 / sprite_get_width(sprite_find("spr_pt_cloud")),
                        64.0 / sprite_get_height(sprite_find("spr_pt_cloud")));
    }
    void TearDown() override {
        // The world lets go of the renderer before it is destroyed. The pointer is still null if
        // SetUp stopped early, hence the check.
        world_set_renderer(nullptr);
        if (renderer) platform_destroy_renderer(renderer);
        Particles::TearDown();
    }

    // The centre pixel as r, g, b after drawing the system over grey.
    std::array<int, 3> centreAfterDrawing() {
        // The particle is drawn without an update, so it has its birth size and sits exactly at
        // the centre.
        part_particles_create(sys, kW / 2.0, kH / 2.0, type, 1);
        draw_begin_frame(kGrey);
        draw_set_view(0, 0, kW, kH, 0, 0, kW, kH);
        particles_draw_system(sys);
        draw_end_frame();
        int w = 0, h = 0;
        std::vector<std::uint32_t> px;
        EXPECT_TRUE(renderer->readPixels(w, h, px));
        // A wrong size returns values no channel can have, and keeps the centre index from running
        // past the pixels.
        if (w != kW || h != kH) return {-1, -1, -1};
        // RGBA8 in byte order.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&px[(kH / 2) * kW + kW / 2]);
        return {bytes[0], bytes[1], bytes[2]};
    }

    // Owned by the fixture: SetUp creates it and TearDown hands it back to the platform.
    Renderer* renderer = nullptr;
};

TEST_F(ParticleDrawing, NormalCloudCoversWhatIsBeneath) {
    auto c = centreAfterDrawing();
    EXPECT_LT(c[0], 0x40);  // the grey is hidden
    EXPECT_LT(c[1], 0x40);
    // Blue blended over grey at opacity a gives 96 + 159a, so passing 0xB0, which is 176, takes an
    // opacity of just over one half.
    EXPECT_GT(c[2], 0xB0);
}

TEST_F(ParticleDrawing, AdditiveCloudBrightensWhatIsBeneath) {
    part_type_blend(type, true);
    auto c = centreAfterDrawing();
    // Adding blue leaves red and green at 0x60. The limit allows two levels for rounding.
    EXPECT_GE(c[0], 0x5E);  // the grey shows through
    EXPECT_GE(c[1], 0x5E);
    EXPECT_GT(c[2], 0xB0);
}

TEST_F(ParticleDrawing, FadedOutParticleLeavesTheBackground) {
    part_type_alpha1(type, 0);
    auto c = centreAfterDrawing();
    // Exact equality, because a particle with alpha 0 must not change the background by even one
    // level.
    EXPECT_EQ(c[0], 0x60);
    EXPECT_EQ(c[1], 0x60);
    EXPECT_EQ(c[2], 0x60);
}

TEST_F(ParticleDrawing, BlendModeIsRestoredAfterASystem) {
    part_type_blend(type, true);
    part_particles_create(sys, 10, 10, type, 1);
    // With an additive and a normal particle in the system, drawing needs a mode other than the
    // one set beforehand in both rounds, so a missing restore shows.
    int plain = part_type_create();
    part_particles_create(sys, 10, 10, plain, 1);
    for (int mode : {bm_normal, bm_add}) {
        draw_begin_frame(0);
        gpu_set_blendmode(mode);
        particles_draw_system(sys);
        EXPECT_EQ(gpu_get_blendmode(), mode);
        draw_end_frame();
    }
    // The last round leaves additive mode on, which would carry over into later drawing.
    gpu_set_blendmode(bm_normal);
}

}  // namespace
