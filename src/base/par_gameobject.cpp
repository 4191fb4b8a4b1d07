#include "base/par_gameobject.h"

#include <cmath>

#include "base/base_assets.h"
#include "core/timing.h"
#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"

rt::ObjectIndex gSlowingObject = rt::noone;

void par_gameobject::create() {
    // The gun and the muzzle start where the instance stands.
    gunPosX = x;
    gunPosY = y;
    shotOriginX = x;
    shotOriginY = y;
}

void par_gameobject::beginStep() {
    if (!isMobile) return;
    moveSpeed = moveSpeedBase;
    if (gSlowingObject != rt::noone && rt::place_meeting(x, y, gSlowingObject)) moveSpeed = 1;
}

void par_gameobject::step() {
    moveByIntent();
    if (gunSprite != rt::noone) placeGun(mouseDir);
}

void par_gameobject::moveByIntent() {
    if (!isMobile) return;
    double vx = moveX + pushX, vy = moveY + pushY;
    // Standing still: what the lines below give for a zero move, without their maths.
    if (vx == 0 && vy == 0) {
        x += 0.0;
        y += 0.0;
        return;
    }
    double len = rt::point_distance(0, 0, vx, vy);
    if (diagonal) len *= 0.72;
    double dir = rt::point_direction(0, 0, vx, vy);
    x += rt::lengthdir_x(len, dir);
    y += rt::lengthdir_y(len, dir);
}

double par_gameobject::gunPivotY() const {
    return y - gunHeight - z;
}

void par_gameobject::placeGun(double mirrorDir) {
    double d = gunDist + gunDrawRecoil, a = mouseDir;
    gunPosX = x + rt::lengthdir_x(d, a);
    gunPosY = y - gunHeight + rt::lengthdir_y(d, a) - z;
    gunScale = (mirrorDir > 90 && mirrorDir < 270) ? -1 : 1;
    double m = gunMuzzleHeight * gunScale;
    double md = rt::point_distance(0, 0, gunMuzzleWidth, m);
    double ma = mouseDir + rt::point_direction(0, 0, gunMuzzleWidth, m);
    shotOriginX = gunPosX + rt::lengthdir_x(md, ma);
    shotOriginY = gunPosY + rt::lengthdir_y(md, ma);
}

double par_gameobject::aimThrough(double px, double py) {
    const double toPoint = rt::point_direction(x, gunPivotY(), px, py);
    mouseDir = toPoint;
    if (gunSprite == rt::noone) return toPoint;
    // The muzzle sits k pixels to the left of the gun's line (the sprite is
    // mirrored with the aim), so a shot flies k pixels beside the line from the
    // pivot; turning the gun by asin(k / r) lays the shot's line on the point.
    const double scale = (toPoint > 90 && toPoint < 270) ? -1 : 1;
    const double k = -gunMuzzleHeight * scale;
    const double r = rt::point_distance(x, gunPivotY(), px, py);
    if (r <= std::abs(k)) return toPoint;  // the point is at the pivot: no line through both
    double a = toPoint - rt::point_direction(0, 0, std::sqrt(r * r - k * k), -k);
    mouseDir = a - 360 * std::floor(a / 360);
    return toPoint;
}

void par_gameobject::endStep() {
    if (isMobile) {
        if (keepInBounds) {
            x = rt::clamp(x, 32, rt::room_width - 32);
            y = rt::clamp(y, 116, rt::room_height - 36);
        }
        z += jump;
        // An arc that steps past the ground (a throw from 40 up) lands too, instead of
        // falling on at z = 0 as airborne for ever; the rounding of an exact arc as well.
        if (z <= 0 || rt::realEq(z, 0)) {
            z = 0;
            isJumping = false;
            jump = 0;
        } else {
            isJumping = true;
            jump -= jumpDecay;
            z = rt::clamp(z, 0, 999);
        }
        moveX = 0;
        moveY = 0;
        pushX *= pushFriction;
        pushY *= pushFriction;
        diagonal = false;
        invulnerable = timer(invulnerable);
    }
    gunDrawRecoil *= 0.9;
    gunDrawTilt *= 0.9;
    tilt *= 0.9;
}

void paint_gameobject(const par_gameobject& s) {
    if (s.hasShadow) rt::draw_sprite(baseAssets.shadow, -1, s.x, s.y);
    rt::draw_sprite_ext(s.sprite_index, -1, s.x, s.y - s.z, s.image_xscale, s.image_yscale,
                        s.image_angle, s.image_blend, s.image_alpha);
    if (s.gunSprite != rt::noone)
        rt::draw_sprite_ext(s.gunSprite, -1, s.gunPosX, s.gunPosY, 1, s.gunScale, s.mouseDir,
                            rt::c_white, 1);
}
NA_PAINT_SCRIPT(scr_draw_gameobject, par_gameobject, paint_gameobject)
