/*
 * Creates enemy projectiles and weapon instances, and lets other features work a weapon through
 * its id alone. The calls that take a weapon's id look it up afresh and do nothing, or give 0,
 * when no weapon is found.
 */
#include "weapons/weapons.h"

#include <algorithm>

#include "core/globals.h"
#include "runtime/runtime.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"
#include "weapons/weapon_assets.h"

rt::InstanceId fire_enemy_shot(double x, double y, double speed, double direction, int sprite,
                               double lifetime) {
    auto* s = rt::create<obj_shot_enemy>(x, y, global.layerInstance);
    if (!s) return rt::noone;
    s->speed = speed;
    s->direction = direction;
    s->damage = 1;
    s->sprite_index = sprite;
    if (lifetime > 0) s->lifetime = lifetime;
    return s->id;
}

rt::InstanceId weapon_give(rt::ObjectIndex weapon, rt::InstanceId owner) {
    // Checked before anything is created, so a wrong object index leaves no stray instance behind.
    if (!rt::object_is_ancestor(weapon, par_playerweapon::objectIndex())) return rt::noone;
    auto* w = rt::instance_of<par_playerweapon>(
        rt::instance_create_layer(0, 0, global.layerControl, weapon));
    if (!w) return rt::noone;
    w->owner = owner;
    return w->id;
}

void weapon_fit_clip(rt::InstanceId weapon, double reserve) {
    auto* w = rt::instance_of<par_playerweapon>(weapon);
    // With a clip size of 6, a reserve of 4 gives 4 rounds, 50 gives 6 and -1 gives 0.
    if (w && w->ammoPerShot > 0) w->shotsRemaining = std::min(w->clipSize, std::max(0.0, reserve));
}

void weapon_pull_trigger(rt::InstanceId weapon) {
    if (auto* w = rt::instance_of<par_playerweapon>(weapon)) w->active = true;
}

double weapon_clip(rt::InstanceId weapon) {
    const auto* w = rt::instance_of<par_playerweapon>(weapon);
    return w ? w->shotsRemaining : 0;
}

rt::ObjectIndex starter_pistol() {
    return obj_weapon_pistol_0::objectIndex();
}

int default_gun_sprite() {
    return weaponAssets.gunDefault;
}
