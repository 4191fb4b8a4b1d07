/*
 * Firing runs from the weapon that is self to its owner's body, which gives the muzzle and the aim
 * and takes the gun's kick. For each projectile the pattern's amounts go through roll_amount into
 * a new obj_shot_player, and one sound follows for the whole shot. A missing weapon or owner ends
 * it before anything is drawn at random.
 */
#include "weapons/shot_patterns.h"

#include "core/globals.h"
#include "core/run_stats.h"
#include "fx/sound.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"
#include "weapons/weapon_assets.h"
#include "weapons/weapon_owner.h"

namespace shots {

// Gives 0 for keep, so run_shot_pattern tests for keep first wherever a default must survive: a
// lifetime of 9999 would otherwise become 0.
double roll_amount(const Amount& amount) {
    switch (amount.roll) {
        case Roll::keep:
            return 0;
        case Roll::fixed:
            return amount.a;
        case Roll::uniform:
            return rt::random_range(amount.a, amount.b);
        case Roll::whole:
            return rt::irandom_range(static_cast<int>(amount.a), static_cast<int>(amount.b));
        case Roll::upTo:
            return rt::random(amount.a);
    }
    return 0;
}

void run_shot_pattern(const ShotPattern& p) {
    auto* weapon = rt::self_as<par_playerweapon>();
    auto* owner = weapon ? owner_body(weapon->owner) : nullptr;
    if (!owner) return;
    auto* carrier = owner_carrier(weapon->owner);
    const double facing = carrier ? carrier->facingSign() : 1;
    // The draws come in a fixed order per projectile (speed, spread, then the
    // lifetime), then the kick: a seed replays the same shots.
    for (int i = 0; i < p.projectiles; ++i) {
        auto* shot = rt::create<obj_shot_player>(owner->shotOriginX, owner->shotOriginY,
                                                 global.layerInstance);
        // A failed creation ends the whole shot: earlier projectiles stay, but the sound and the
        // kick are skipped.
        if (!shot) return;
        stats_shot_fired();
        shot->speed = roll_amount(p.speed);
        shot->direction = owner->mouseDir + roll_amount(p.spread);
        shot->damage = weapon->damage;
        if (p.lifetime.roll != Roll::keep) shot->lifetime = roll_amount(p.lifetime);
        if (p.push.roll != Roll::keep) shot->push = roll_amount(p.push);
        if (p.sprite != ShotSprite::keep) shot->sprite_index = weaponAssets.shotSprite(p.sprite);
        // Must follow the line that sets direction, so that the sprite turns with the spread too.
        if (p.alongFlight) shot->image_angle = shot->direction;
        if (p.pierce) shot->destroyOnHit = false;
        if (p.noImpact) shot->hasImpact = false;
    }
    scr_sound(weaponAssets.shotSound(p.sound));
    // With facing -1 the axe's fixed(-125) becomes a tilt of 125.
    if (p.tilt.roll != Roll::keep)
        owner->gunDrawTilt = roll_amount(p.tilt) * (p.tiltByFacing ? facing : 1);
    if (p.recoil.roll != Roll::keep) owner->gunDrawRecoil = roll_amount(p.recoil);
}

}  // namespace shots

void scr_shotscript_test() {
    shots::run_shot_pattern(shots::test);
}
NA_SCRIPT(scr_shotscript_test)
