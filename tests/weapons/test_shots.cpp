// The twelve shot patterns: how many projectiles, with what, the sound and
// the kick of the drawn gun.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "support/farm_fixture.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"
#include "weapons/shot_patterns.h"

namespace {

using fixture::farmPlayer;

// Fires weapons in a running game and compares what appears with a table of expected patterns.
// fireOnce equips the weapon, makes it ready, gives the drawn gun a known tilt and recoil, and
// holds the trigger for one step; playerShots then collects the projectiles, and the kick is read
// from the player. Further tests cover a player facing left, a second shot and the order of the
// random draws. The last two tests run the shot script directly, without the firing cycle.
struct Range {
    double lo, hi;
    // The slack absorbs rounding, so a computed 7 * 0.9 matches 6.3 even if the last bits differ.
    // With lo equal to hi the range works as a near-equality.
    bool has(double v) const { return v >= lo - 1e-9 && v <= hi + 1e-9; }
};

struct PatternCase {
    const char* label;
    // A function pointer lets a table row choose a weapon class, which is otherwise known only at
    // compile time.
    par_playerweapon* (*give)(par_player*);
    int projectiles;
    double damage;
    const char* sprite;
    Range speed;
    bool wholeSpeed;
    // The largest allowed deviation from the aim, in degrees to either side; 0 means straight
    // along it.
    double spread;
    Range lifetime;
    double push;
    // When true the sprite is turned to the flight direction; when false its angle must stay 0.
    bool alongFlight;
    bool destroyOnHit, hasImpact;
    const char* sound;
    Range tilt;  // for a player facing right; {7 * 0.9} when left alone
    Range recoil;
};

// Returns the base class pointer, so that each instance of the template has the same signature and
// fits the give column of the tables.
template <class W>
par_playerweapon* give(par_player* p) {
    return fixture::giveWeapon<W>(p, 0);
}

// The decay is a factor of 0.9: 7 becomes 6.3 and 3 becomes 2.7. Values a script sets, such as a
// tilt of 45, are expected undecayed after the same step, so the decay has to come before the
// shot.
constexpr Range kLeftTilt{6.3, 6.3};    // the 7 set before the shot, decayed once
constexpr Range kLeftRecoil{2.7, 2.7};  // the 3 set before the shot, decayed once
constexpr Range kDefaultLife{9999, 9999};

// clang-format off
const PatternCase kCases[] = {
    {"test", give<obj_weapon_test_0>, 1, 1, "spr_shot_bullet", {15, 15}, true, 0, kDefaultLife, 2, false, true, true, "snd_gunshot", kLeftTilt, kLeftRecoil},
    {"revolver", give<obj_weapon_pistol_0>, 1, 1, "spr_shot_bullet", {15, 15}, true, 0, kDefaultLife, 2, false, true, true, "snd_gunshot", {45, 45}, kLeftRecoil},
    {"pistol", give<obj_weapon_pistol_1>, 1, 1, "spr_shot_bullet", {15, 15}, true, 0, kDefaultLife, 2, false, true, true, "snd_gunshot", {45, 45}, kLeftRecoil},
    {"beagle", give<obj_weapon_pistol_2>, 1, 4, "spr_shot_heavy", {30, 30}, true, 0, kDefaultLife, 2, true, false, true, "snd_gunshot", {45, 45}, kLeftRecoil},
    {"uzi", give<obj_weapon_auto_0>, 1, 1, "spr_shot_bullet", {15, 15}, true, 10, kDefaultLife, 2, false, true, true, "snd_gunshot", {15, 15}, {-10, -10}},
    {"rifle", give<obj_weapon_auto_1>, 1, 1, "spr_shot_rifle", {30, 30}, true, 3, kDefaultLife, 2, true, true, true, "snd_gunshot", {15, 15}, {-10, -10}},
    {"minigun", give<obj_weapon_auto_2>, 1, 1, "spr_shot_rifle", {30, 30}, true, 6, kDefaultLife, 2, true, true, true, "snd_gunshot", {0, 2}, {-10, -10}},
    {"shotgun", give<obj_weapon_shotgun_0>, 8, 1, "spr_shot_pellet", {10, 15}, true, 20, {5, 15}, 2, false, true, true, "snd_shotgun", {60, 60}, {-20, -20}},
    {"double shotgun", give<obj_weapon_shotgun_1>, 16, 1, "spr_shot_pellet", {10, 20}, true, 10, {10, 20}, 2, false, true, true, "snd_doublebarrel", {135, 135}, {-40, -40}},
    {"autoshotgun", give<obj_weapon_shotgun_2>, 12, 1, "spr_shot_pellet", {15, 20}, true, 6, {10, 15}, 2, false, true, true, "snd_shotgun", {60, 60}, {-20, -20}},
    {"pitchfork", give<obj_weapon_melee_0>, 1, 1, "spr_shot_melee", {15, 15}, true, 0, {5, 5}, 10, false, true, false, "snd_pitchfork", kLeftTilt, {45, 45}},
    {"axe", give<obj_weapon_melee_1>, 1, 3, "spr_shot_melee", {15, 15}, true, 0, {5, 5}, 10, false, true, false, "snd_axe", {-125, -125}, {45, 45}},
    {"chainsaw", give<obj_weapon_melee_2>, 1, 1, "spr_shot_melee", {15, 15}, true, 0, {5, 5}, 1, false, true, false, "snd_chainsaw", {-5, 5}, {-10, 10}},
};
// clang-format on

int voicesOf(const char* sound) {
    int n = 0;
    // Each voice playing this sound adds 1, so two overlapping copies count as 2.
    for (const rt::AudioVoiceInfo& v : rt::audio_debug_voices())
        n += v.sound == rt::sound_find(sound);
    return n;
}

// The pointers are good only while the shots exist, so the list is used before any further step.
// The random draw test also relies on the shots being listed in the order they were made.
std::vector<par_shot*> playerShots() {
    std::vector<par_shot*> out;
    rt::with_each<obj_shot_player>([&](obj_shot_player& s) { out.push_back(&s); });
    return out;
}

// Fires one shot of the weapon through the real cycle, aiming at 30 degrees.
void fireOnce(test::Game& g, par_player* p, par_playerweapon* w, double facing = 1) {
    fixture::equip(p, static_cast<int>(w->myGunType));
    // Must follow the equip, which sets a delay of its own and would otherwise hold the shot back.
    w->shotDelay = 0;
    // The presets are not zero, so a script that leaves the tilt or recoil alone shows a decayed
    // preset, which can be told from a kick of its own.
    p->gunDrawTilt = 7;
    p->gunDrawRecoil = 3;
    p->facing = facing;
    // The aim is mirrored along with the facing, so the player looks towards the mouse in both
    // cases.
    const double aim = facing > 0 ? 30 : 150;
    // The y axis points down, hence the minus: at 30 degrees the mouse is about 173 to the right
    // and 100 above.
    g.mouse(p->x + 200 * std::cos(aim * M_PI / 180), p->y - 200 * std::sin(aim * M_PI / 180));
    // Held for a single step, so even the chainsaw, with a delay of 1, fires once.
    g.buttonDown(rt::mb_left);
    g.step();
    g.buttonUp(rt::mb_left);
}

TEST(ShotPatterns, EachScriptMakesItsProjectilesSoundAndKick) {
    for (const PatternCase& c : kCases) {
        SCOPED_TRACE(c.label);
        // A new game for each row keeps the shots and voices of the previous weapon out of the
        // counts.
        test::Game g({.room = "room_farm"});
        par_player* p = farmPlayer();
        // Lets the start-up delay run out; before that the trigger would do nothing.
        g.step(40);
        par_playerweapon* w = c.give(p);
        fireOnce(g, p, w);
        std::vector<par_shot*> shots = playerShots();
        // A wrong count ends the test here, before the values of the single shots are compared.
        ASSERT_EQ(static_cast<int>(shots.size()), c.projectiles);
        std::set<double> directions;
        for (par_shot* s : shots) {
            EXPECT_EQ(s->x, p->shotOriginX);  // all from the muzzle, not yet moved
            EXPECT_EQ(s->y, p->shotOriginY);
            EXPECT_EQ(s->damage, c.damage);
            EXPECT_EQ(rt::sprite_get_name(s->sprite_index), c.sprite);
            EXPECT_TRUE(c.speed.has(s->speed)) << s->speed;
            if (c.wholeSpeed) {
                EXPECT_EQ(s->speed, std::floor(s->speed));
            }
            // A plain difference is enough because the aim is near 30 and the widest spread is 20,
            // which keeps directions between about 10 and 50. An aim near 0 would need wrapping at
            // 360.
            EXPECT_LE(std::fabs(s->direction - p->mouseDir), c.spread + 1e-9);
            EXPECT_TRUE(c.lifetime.has(s->lifetime)) << s->lifetime;
            EXPECT_EQ(s->push, c.push);
            EXPECT_EQ(s->image_angle, c.alongFlight ? s->direction : 0);
            EXPECT_EQ(s->destroyOnHit, c.destroyOnHit);
            EXPECT_EQ(s->hasImpact, c.hasImpact);
            EXPECT_EQ(s->layer, global.layerInstance);
            directions.insert(s->direction);
        }
        // Asks only for two different directions, since a single projectile has nothing to differ
        // from.
        if (c.projectiles > 1) {
            EXPECT_GT(directions.size(), 1u) << "each pellet draws its own spread";
        }
        // The double shotgun makes 16 projectiles and must still start just one voice.
        EXPECT_EQ(voicesOf(c.sound), 1) << "one sound per shot, whatever the count";
        EXPECT_TRUE(c.tilt.has(p->gunDrawTilt)) << p->gunDrawTilt;
        EXPECT_TRUE(c.recoil.has(p->gunDrawRecoil)) << p->gunDrawRecoil;
    }
}

// The sign of the tilt follows the facing: the shotgun's 60 becomes -60, and the axe's -125
// becomes 125.
TEST(ShotPatterns, TiltFlipsWithTheFacing) {
    const struct {
        par_playerweapon* (*give)(par_player*);
        double tiltLeft;
    } cases[] = {{give<obj_weapon_shotgun_0>, -60},
                 {give<obj_weapon_melee_1>, 125},
                 {give<obj_weapon_pistol_0>, -45}};
    for (const auto& c : cases) {
        test::Game g({.room = "room_farm"});
        par_player* p = farmPlayer();
        g.step(40);
        fireOnce(g, p, c.give(p), -1);
        EXPECT_EQ(p->gunDrawTilt, c.tiltLeft);
    }
}

TEST(ShotPatterns, SuccessiveShotsOverwriteTheKick) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    g.step(40);
    par_playerweapon* uzi = give<obj_weapon_auto_0>(p);
    fireOnce(g, p, uzi);
    // The first shot started a new delay, so it is cleared again to let the second come in the
    // very next step.
    uzi->shotDelay = 0;
    g.buttonDown(rt::mb_left);
    g.step();
    EXPECT_EQ(test::count<obj_shot_player>(), 2);
    // The kick is set, not added: a sum would move towards a tilt of 30 and a recoil of -20.
    EXPECT_EQ(p->gunDrawTilt, 15);
    EXPECT_EQ(p->gunDrawRecoil, -10);
}

TEST(ShotPatterns, RandomDrawsComeInTheOrderSpeedSpreadLifetime) {
    test::Game g({.room = "room_farm"});
    par_player* p = farmPlayer();
    g.step(40);
    par_playerweapon* gun = give<obj_weapon_shotgun_0>(p);
    // No step runs between here and the script, so the direction set by hand is the one the
    // pellets use.
    p->mouseDir = 10;
    rt::random_set_seed(77);
    // Running the script directly keeps other random draws from slipping in between the seed and
    // the pellets.
    fixture::runAs(gun->id, gun->shotScript);
    std::vector<par_shot*> shots = playerShots();
    ASSERT_EQ(shots.size(), 8u);
    // The same seed replays the same sequence. Each pellet takes three draws, 24 for the eight, so
    // one extra or swapped draw in the script upsets the comparisons from there on.
    rt::random_set_seed(77);
    for (par_shot* s : shots) {
        EXPECT_EQ(s->speed, rt::irandom_range(10, 15));
        // Built with the same sum as the expected direction, 10 plus the spread, so exact equality
        // can be asked for.
        EXPECT_EQ(s->direction, 10 + rt::random_range(-20, 20));
        EXPECT_EQ(s->lifetime, rt::random_range(5, 15));
    }
}

TEST(ShotPatterns, AShotScriptWithoutAnOwnerMakesNothing) {
    test::Game g({.room = "room_farm"});
    auto* w = rt::create<obj_weapon_shotgun_0>(0, 0, global.layerControl);
    // The weapon was just created and has no owner. Calling its script directly goes round the
    // firing cycle, so the script itself has to stop.
    fixture::runAs(w->id, w->shotScript);
    EXPECT_EQ(test::count<obj_shot_player>(), 0);
}

}  // namespace
