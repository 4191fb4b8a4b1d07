#pragma once
// Shot patterns: one shot of a weapon (self) turned into player projectiles at
// its owner's muzzle, with the firing sound and the kick of the drawn gun. Each
// pattern is named, and each weapon kind names its own in its row of
// NA_WEAPON_KINDS (weapons/weapon_kinds.h), where it may also change it for
// that weapon alone: `shots::pistol.withProjectiles(2)`. A weapon's shot script,
// as dumps show it, is its pattern's script name.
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
    const char* script;  // the shot script's name, as dumps show it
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

    // The same pattern with another number of projectiles a shot.
    constexpr ShotPattern withProjectiles(int n) const {
        ShotPattern p = *this;
        p.projectiles = n;
        return p;
    }
};

// clang-format off
//                                   script                          n   speed          spread            lifetime         push       sprite              along  pierce noImpact sound                    tilt            byFacing recoil
inline constexpr ShotPattern test          {"scr_shotscript_test",          1,  fixed(15),     fixed(0),         keep(),          keep(),    ShotSprite::keep,   false, false, false,   ShotSound::gunshot,      keep(),         false,   keep()};
inline constexpr ShotPattern pistol        {"scr_shotscript_pistol",        1,  fixed(15),     fixed(0),         keep(),          keep(),    ShotSprite::keep,   false, false, false,   ShotSound::gunshot,      fixed(45),      true,    keep()};
inline constexpr ShotPattern pistol_beagle {"scr_shotscript_pistol_beagle", 1,  fixed(30),     fixed(0),         keep(),          keep(),    ShotSprite::heavy,  true,  true,  false,   ShotSound::gunshot,      fixed(45),      true,    keep()};
inline constexpr ShotPattern autofire      {"scr_shotscript_auto",          1,  fixed(15),     uniform(-10, 10), keep(),          keep(),    ShotSprite::keep,   false, false, false,   ShotSound::gunshot,      fixed(15),      true,    fixed(-10)};
inline constexpr ShotPattern auto_rifle    {"scr_shotscript_auto_rifle",    1,  fixed(30),     uniform(-3, 3),   keep(),          keep(),    ShotSprite::rifle,  true,  false, false,   ShotSound::gunshot,      fixed(15),      true,    fixed(-10)};
inline constexpr ShotPattern auto_minigun  {"scr_shotscript_auto_minigun",  1,  fixed(30),     uniform(-6, 6),   keep(),          keep(),    ShotSprite::rifle,  true,  false, false,   ShotSound::gunshot,      upTo(2),        true,    fixed(-10)};
inline constexpr ShotPattern shotgun       {"scr_shotscript_shotgun",       8,  whole(10, 15), uniform(-20, 20), uniform(5, 15),  keep(),    ShotSprite::pellet, false, false, false,   ShotSound::shotgun,      fixed(60),      true,    fixed(-20)};
inline constexpr ShotPattern autoshotgun   {"scr_shotscript_autoshotgun",   12, whole(15, 20), uniform(-6, 6),   uniform(10, 15), keep(),    ShotSprite::pellet, false, false, false,   ShotSound::shotgun,      fixed(60),      true,    fixed(-20)};
inline constexpr ShotPattern doubleshotgun {"scr_shotscript_doubleshotgun", 16, whole(10, 20), uniform(-10, 10), uniform(10, 20), keep(),    ShotSprite::pellet, false, false, false,   ShotSound::doublebarrel, fixed(135),     true,    fixed(-40)};
inline constexpr ShotPattern pitchfork     {"scr_shotscript_pitchfork",     1,  fixed(15),     fixed(0),         fixed(5),        fixed(10), ShotSprite::melee,  false, false, true,    ShotSound::pitchfork,    keep(),         false,   fixed(45)};
inline constexpr ShotPattern axe           {"scr_shotscript_axe",           1,  fixed(15),     fixed(0),         fixed(5),        fixed(10), ShotSprite::melee,  false, false, true,    ShotSound::axe,          fixed(-125),    true,    fixed(45)};
inline constexpr ShotPattern chainsaw      {"scr_shotscript_chainsaw",      1,  fixed(15),     fixed(0),         fixed(5),        fixed(1),  ShotSprite::melee,  false, false, true,    ShotSound::chainsaw,     uniform(-5, 5), false,   uniform(-10, 10)};
// clang-format on

// Fires one shot of the pattern for the weapon that is self.
void run_shot_pattern(const ShotPattern& pattern);

}  // namespace shots

// The shot script of a weapon of no kind (par_playerweapon itself): the test pattern.
void scr_shotscript_test();
