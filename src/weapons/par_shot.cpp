/*
 * Handles how projectiles end, how they are drawn and how they hurt what they hit. Endings meet in
 * hp: take_hit or a check in endStep sets it to 0, and endStep then leaves the flash and destroys
 * the shot. For drawing, keep_shots runs the keep parts of draw scripts and draw_shots paints. A
 * shot without a draw script is lit by the look stored for its sprite in gLooks, or drawn plainly
 * if it has none.
 */
#include "weapons/par_shot.h"

#include <algorithm>
#include <vector>

#include "base/base_assets.h"
#include "base/par_gameobject.h"
#include "core/globals.h"
#include "core/timing.h"
#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "runtime/wiring.h"
#include "weapons/obj_shot_impact.h"
#include "weapons/weapon_assets.h"
#include "weapons/weapons.h"

void par_shot::endStep() {
    // The strip above y 76 in the middle of the top edge is closed to projectiles.
    if (y < 76 && x > 288 && x < 736) hp = 0;
    // Lifetime ends the shot by way of hp too, so the block below handles the strip, old age and
    // hits alike.
    lifetime = timer(lifetime);
    if (lifetime < 1) hp = 0;
    if (hp <= 0) {
        if (hasImpact)
            rt::instance_create_layer(x, y, global.layerInstance, obj_shot_impact::objectIndex());
        rt::instance_destroy(this);
    }
}

// Destroys the shot directly, without going through hp, so no impact flash is made.
void par_shot::outsideRoom() {
    rt::instance_destroy(this);
}

namespace {

std::vector<ShotLook> gLooks;  // by sprite index

// Null means the shot has no look to draw with: its index is out of range or its glowScale is not
// above 0. The pointer leads into gLooks, so it must not be kept across shot_look_set, which may
// move the entries.
const ShotLook* lookOf(int sprite) {
    if (sprite < 0 || static_cast<std::size_t>(sprite) >= gLooks.size()) return nullptr;
    const ShotLook& l = gLooks[static_cast<std::size_t>(sprite)];
    return l.glowScale > 0 ? &l : nullptr;
}

void drawLit(par_shot& s, const ShotLook& l, int glow) {
    // The trail: fainter, smaller halos a step's flight apart behind it, at
    // least a few pixels apart so slow shots trail too.
    const double gap = std::max(3.0, s.speed);
    for (int k = 1; k <= l.trail; ++k) {
        // With a trail of 3, fade runs 0.75, 0.5, 0.25. At speed 8 the halos sit 8, 16 and 24
        // pixels back, at 0.7, 0.6 and 0.5 of glowScale.
        const double d = gap * k, fade = 1 - static_cast<double>(k) / (l.trail + 1);
        rt::draw_sprite_ext(glow, 0, s.x - rt::lengthdir_x(d, s.direction),
                            s.y - rt::lengthdir_y(d, s.direction), l.glowScale * (0.4 + 0.4 * fade),
                            l.glowScale * (0.4 + 0.4 * fade), 0, l.glow,
                            0.45 * fade * s.image_alpha);
    }
    rt::draw_sprite_ext(glow, 0, s.x, s.y, l.glowScale, l.glowScale, 0, l.glow,
                        0.8 * s.image_alpha);
    // draw_self takes no argument and draws the current self, so drawLit must be called with s as
    // self, as with_each does.
    rt::draw_self();
    if (l.coreScale > 0)
        rt::draw_sprite_ext(glow, 0, s.x, s.y, l.coreScale, l.coreScale, 0, rt::c_white,
                            s.image_alpha);
}

}  // namespace

void shot_look_set(int sprite, const ShotLook& look) {
    if (sprite < 0) return;
    // The table grows on demand: setting sprite 7 first makes 8 entries. Setting a sprite again
    // replaces its look.
    if (gLooks.size() <= static_cast<std::size_t>(sprite))
        gLooks.resize(static_cast<std::size_t>(sprite) + 1);
    gLooks[static_cast<std::size_t>(sprite)] = look;
}

void shot_looks_clear() {
    gLooks.clear();
}

void keep_shots() {
    rt::with_each<par_shot>([](par_shot& s) {
        if (!s.drawScript) return;
        if (rt::Script keep = rt::draw_script_parts(s.drawScript).keep) rt::script_execute(keep);
    });
}

void draw_shots() {
    // An enemy shot's shadow on the ground beneath it: the line it flies along
    // reads against the ring at the player's feet, where it hits.
    rt::with_each<obj_shot_enemy>([](obj_shot_enemy& s) {
        rt::draw_sprite_ext(baseAssets.shadow, -1, s.x, s.y + 6, 0.5, 0.7, 0, rt::c_white,
                            s.image_alpha);
    });
    const int glow = weaponAssets.shotGlow;
    if (glow >= 0) {
        // The dark spots come before the switch to additive blending, which can only brighten and
        // would lose them.
        rt::with_each<par_shot>([glow](par_shot& s) {
            const ShotLook* l = s.drawScript ? nullptr : lookOf(s.sprite_index);
            if (l && l->darkScale > 0)
                rt::draw_sprite_ext(glow, 0, s.x, s.y, l->darkScale, l->darkScale, 0, 0x100808,
                                    0.8 * s.image_alpha);
        });
    }
    // The former blend mode is put back after the loop, so later drawing is not left additive.
    const int saved = rt::gpu_get_blendmode();
    rt::gpu_set_blendmode(rt::bm_add);
    rt::with_each<par_shot>([glow](par_shot& s) {
        if (s.drawScript) {
            rt::script_execute(rt::draw_script_parts(s.drawScript).paint);
            return;
        }
        // Without a glow sprite, every shot that has no draw script falls back to its plain
        // sprite.
        const ShotLook* l = glow >= 0 ? lookOf(s.sprite_index) : nullptr;
        if (l)
            drawLit(s, *l, glow);
        else
            rt::draw_self();
    });
    rt::gpu_set_blendmode(saved);
}

rt::InstanceId take_hit(par_gameobject& self, ShotsFrom from, bool knock) {
    // Collisions are asked for self's mask, so self must be the event's self.
    if (&self != rt::self()) {
        rt::wiring_fault("take_hit for an instance that is not self");
        return rt::noone;
    }
    const rt::ObjectIndex family = from == ShotsFrom::player    ? obj_shot_player::objectIndex()
                                   : from == ShotsFrom::enemies ? obj_shot_enemy::objectIndex()
                                                                : par_shot::objectIndex();
    // instance_place gives one shot at most, so a call deals one hit even when several overlap.
    auto* shot = rt::instance_of<par_shot>(rt::instance_place(self.x, self.y, family));
    if (!shot) return rt::noone;
    self.hp -= shot->damage;
    // The shot is only marked here and goes in its own endStep. One without destroyOnHit keeps its
    // hp and can hit again on a later call.
    if (shot->destroyOnHit) shot->hp = 0;
    if (knock) {
        // A push of 5 in direction 0 adds 5 to pushX and nothing to pushY; it adds to any push
        // already there.
        self.pushX += rt::lengthdir_x(shot->push, shot->direction);
        self.pushY += rt::lengthdir_y(shot->push, shot->direction);
    }
    return shot->id;
}
