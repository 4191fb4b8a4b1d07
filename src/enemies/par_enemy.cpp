#include "enemies/par_enemy.h"

#include "base/base_assets.h"
#include "core/display_prefs.h"
#include "core/farm_session.h"
#include "core/globals.h"
#include "core/run_stats.h"
#include "enemies/enemy_assets.h"
#include "enemies/enemy_rules.h"
#include "fx/sound.h"
#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "runtime/mathx.h"
#include "runtime/particles.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "weapons/weapons.h"

namespace {
// The sprites have four walking frames; eight steps each.
constexpr double kFramesPerStep = 0.125;
constexpr double kKillMoney = 5;
}  // namespace

void par_enemy::create() {
    par_gameobject::create();
}

rt::Instance* par_enemy::targetInstance() const {
    return rt::instance_exists(target) ? rt::instance_get(target) : nullptr;
}

void par_enemy::beginStep() {
    par_gameobject::beginStep();
    // The aim point is 30 px below the target's origin; with no target the aim stays.
    if (rt::Instance* t = targetInstance()) mouseDir = rt::point_direction(x, y, t->x, t->y + 30);
    // Always full speed, so at the move target it jitters about it.
    const double dir = rt::point_direction(x, y, moveTargetX, moveTargetY);
    moveX = rt::lengthdir_x(moveSpeed, dir);
    moveY = rt::lengthdir_y(moveSpeed, dir);
}

void par_enemy::step() {
    par_gameobject::step();
    // One shot a step at most; the wobble protects from nothing.
    const rt::InstanceId shot = take_hit(*this, ShotsFrom::player, true);
    if (shot == rt::noone) return;
    stats_shot_hit(shot);
    invulnerable = rt::irandom_range(15, 45);
    const auto& h = enemyAssets.hitSounds;
    scr_sound(rt::choose({h[0], h[1], h[2], h[3], h[4], h[5]}));
}

void par_enemy::endStep() {
    par_gameobject::endStep();
    image_index += kFramesPerStep;
    if (hp > 0) return;
    scr_sound(enemyAssets.deathSound);
    if (FarmSession* farm = farm_session()) farm->earn(kKillMoney, Earning::kill);
    stats_kill(enemy_kind_of(object_index));
    rt::part_particles_create(global.particles_over, x, y - 30, global.part_explosion1, 5);
    rt::part_particles_create(global.particles_over, x, y - 30, global.part_explosion2, 5);
    rt::instance_destroy(this);
}

namespace {
// The facing, the wobble after a hit (its random numbers are drawn, seen or
// not) and the colour shading to magenta as health falls.
void keepEnemy(par_enemy& s) {
    rt::Instance* t = s.targetInstance();
    s.facing = (t && t->x < s.x) ? -1 : 1;
    s.hitWobble = {};
    if (s.invulnerable > 0) {
        s.hitWobble.x = hit_wobble(rt::random(0.25));
        s.hitWobble.y = hit_wobble(rt::random(0.25));
        s.hitWobble.angle = hit_wobble(rt::random_range(-5, 5));
    }
    s.image_blend = rt::merge_color(16711935, 16777215, s.hp / s.hpMax);
}
void paintEnemy(const par_enemy& s) {
    const HitWobble& w = s.hitWobble;
    rt::draw_sprite(baseAssets.shadow, -1, s.x, s.y);
    rt::draw_sprite_ext(s.sprite_index, -1, s.x, s.y - s.z, s.facing + w.x, s.image_yscale + w.y,
                        s.image_angle + w.angle, s.image_blend, s.image_alpha);
    if (s.gunSprite != rt::noone)
        rt::draw_sprite_ext(s.gunSprite, -1, s.gunPosX, s.gunPosY, 1, s.gunScale, s.mouseDir,
                            s.image_blend, s.image_alpha);
}
}  // namespace
NA_DRAW_SCRIPT(scr_draw_enemy, par_enemy, keepEnemy, paintEnemy)
