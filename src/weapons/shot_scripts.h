#pragma once
// Shot scripts: one shot of a weapon (self) turned into player projectiles at
// its owner's muzzle, with the firing sound and the kick of the drawn gun.
#include <array>
#include <cstddef>

namespace shots {

// How a value is drawn. Only `uniform`, `whole` and `upTo` use the random generator.
enum class Roll { keep, fixed, uniform, whole, upTo };
struct Amount {
    Roll roll = Roll::keep;
    double a = 0, b = 0;
};
inline constexpr Amount keep() {
    return {};
}
inline constexpr Amount fixed(double v) {
    return {Roll::fixed, v, 0};
}
inline constexpr Amount uniform(double a, double b) {
    return {Roll::uniform, a, b};
}  // random_range
inline constexpr Amount whole(double a, double b) {
    return {Roll::whole, a, b};
}  // irandom_range
inline constexpr Amount upTo(double n) {
    return {Roll::upTo, n, 0};
}  // random
double roll_amount(const Amount& amount);

enum class ShotSprite { keep, pellet, heavy, rifle, melee, count };
enum class ShotSound { gunshot, shotgun, doublebarrel, pitchfork, axe, chainsaw, count };

struct ShotPattern {
    int projectiles;
    Amount speed;
    Amount spread;    // added to the owner's aim
    Amount lifetime;  // keep: the projectile's default
    Amount push;
    ShotSprite sprite;  // keep: the object's own bullet sprite
    bool alongFlight;   // image_angle follows the direction
    bool pierce;        // destroyOnHit false
    bool noImpact;      // hasImpact false
    ShotSound sound;
    Amount tilt;  // gunDrawTilt; keep leaves it unchanged
    bool tiltByFacing;
    Amount recoil;  // gunDrawRecoil; keep leaves it unchanged
};

enum class ShotKind {
    test,
    pistol,
    pistol_beagle,
    autofire,
    auto_rifle,
    auto_minigun,
    shotgun,
    autoshotgun,
    doubleshotgun,
    pitchfork,
    axe,
    chainsaw,
    count
};
inline constexpr std::size_t kShotKindCount = static_cast<std::size_t>(ShotKind::count);

// clang-format off
inline constexpr std::array<ShotPattern, kShotKindCount> kShotPatterns{{
    // n   speed          spread            lifetime         push       sprite              along  pierce noImpact sound                    tilt            byFacing recoil
    {1,  fixed(15),     fixed(0),         keep(),          keep(),    ShotSprite::keep,   false, false, false,   ShotSound::gunshot,      keep(),         false,   keep()},  // scr_shotscript_test
    {1,  fixed(15),     fixed(0),         keep(),          keep(),    ShotSprite::keep,   false, false, false,   ShotSound::gunshot,      fixed(45),      true,    keep()},  // scr_shotscript_pistol
    {1,  fixed(30),     fixed(0),         keep(),          keep(),    ShotSprite::heavy,  true,  true,  false,   ShotSound::gunshot,      fixed(45),      true,    keep()},  // scr_shotscript_pistol_beagle
    {1,  fixed(15),     uniform(-10, 10), keep(),          keep(),    ShotSprite::keep,   false, false, false,   ShotSound::gunshot,      fixed(15),      true,    fixed(-10)},  // scr_shotscript_auto
    {1,  fixed(30),     uniform(-3, 3),   keep(),          keep(),    ShotSprite::rifle,  true,  false, false,   ShotSound::gunshot,      fixed(15),      true,    fixed(-10)},  // scr_shotscript_auto_rifle
    {1,  fixed(30),     uniform(-6, 6),   keep(),          keep(),    ShotSprite::rifle,  true,  false, false,   ShotSound::gunshot,      upTo(2),        true,    fixed(-10)},  // scr_shotscript_auto_minigun
    {8,  whole(10, 15), uniform(-20, 20), uniform(5, 15),  keep(),    ShotSprite::pellet, false, false, false,   ShotSound::shotgun,      fixed(60),      true,    fixed(-20)},  // scr_shotscript_shotgun
    {12, whole(15, 20), uniform(-6, 6),   uniform(10, 15), keep(),    ShotSprite::pellet, false, false, false,   ShotSound::shotgun,      fixed(60),      true,    fixed(-20)},  // scr_shotscript_autoshotgun
    {16, whole(10, 20), uniform(-10, 10), uniform(10, 20), keep(),    ShotSprite::pellet, false, false, false,   ShotSound::doublebarrel, fixed(135),     true,    fixed(-40)},  // scr_shotscript_doubleshotgun
    {1,  fixed(15),     fixed(0),         fixed(5),        fixed(10), ShotSprite::melee,  false, false, true,    ShotSound::pitchfork,    keep(),         false,   fixed(45)},  // scr_shotscript_pitchfork
    {1,  fixed(15),     fixed(0),         fixed(5),        fixed(10), ShotSprite::melee,  false, false, true,    ShotSound::axe,          fixed(-125),    true,    fixed(45)},  // scr_shotscript_axe
    {1,  fixed(15),     fixed(0),         fixed(5),        fixed(1),  ShotSprite::melee,  false, false, true,    ShotSound::chainsaw,     uniform(-5, 5), false,   uniform(-10, 10)},  // scr_shotscript_chainsaw
}};
// clang-format on

inline const ShotPattern& shotPattern(ShotKind k) {
    return kShotPatterns[static_cast<std::size_t>(k)];
}

// Fires one shot of the pattern for the weapon that is self.
void run_shot_pattern(ShotKind kind);

}  // namespace shots

void scr_shotscript_test();
void scr_shotscript_pistol();
void scr_shotscript_pistol_beagle();
void scr_shotscript_auto();
void scr_shotscript_auto_rifle();
void scr_shotscript_auto_minigun();
void scr_shotscript_shotgun();
void scr_shotscript_autoshotgun();
void scr_shotscript_doubleshotgun();
void scr_shotscript_pitchfork();
void scr_shotscript_axe();
void scr_shotscript_chainsaw();
