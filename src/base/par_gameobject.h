#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// The held gun: its in-hand sprite (noone: no gun), its pivot's height above the
// feet and distance from the body along the aim, and the muzzle along and across
// it, in pixels. A weapon carries it and equipping copies it onto the body.
#define NA_GUN_GEOMETRY_VARS(X)            \
    X(rt::SpriteRef, gunSprite, rt::noone) \
    X(double, gunHeight, 12)               \
    X(double, gunDist, 16)                 \
    X(double, gunMuzzleWidth, 20)          \
    X(double, gunMuzzleHeight, -6)

// The base of the farm's world objects: movement by intent and push, slowing
// on plants, the bounds clamp, height and jump, and the held gun's geometry.
#define PAR_GAMEOBJECT_VARS(X)                                            \
    X(double, hp, 3)                                                      \
    X(double, z, 0)                                                       \
    X(double, jump, 0)                                                    \
    X(double, jumpDecay, 0.2)                                             \
    X(bool, isJumping, false)                                             \
    X(rt::Script, drawScript, nullptr) /* nullptr: scr_draw_gameobject */ \
    X(bool, hasShadow, true)                                              \
    X(double, invulnerable, 0)                                            \
    X(double, tilt, 0)                                                    \
    X(double, gunDrawRecoil, 0)                                           \
    X(double, gunDrawTilt, 0)                                             \
    X(bool, keepInBounds, true)                                           \
    X(bool, isMobile, true)                                               \
    X(double, moveX, 0)                                                   \
    X(double, moveY, 0)                                                   \
    X(bool, diagonal, false)                                              \
    X(double, pushX, 0)                                                   \
    X(double, pushY, 0)                                                   \
    X(double, pushFriction, 0.9)                                          \
    X(double, moveSpeedBase, 1)                                           \
    X(double, moveSpeed, 1)                                               \
    X(double, mouseDir, 0)                                                \
    NA_GUN_GEOMETRY_VARS(X)                                               \
    X(double, gunScale, 1)                                                \
    X(double, gunPosX, 0)                                                 \
    X(double, gunPosY, 0)                                                 \
    X(double, shotOriginX, 0)                                             \
    X(double, shotOriginY, 0)

// How far a hit flash shakes a drawing this frame: its scales and its turn.
struct HitWobble {
    double x = 0, y = 0, angle = 0;
};

class NA_OBJECT(par_gameobject, rt::Instance) {
  public:
    NA_VARS(PAR_GAMEOBJECT_VARS)

    void create() override;
    void beginStep() override;
    void step() override;
    void endStep() override;
    // The draw controller draws world objects
    NA_DRAWS_NOTHING(par_gameobject)

    // Where the gun turns: gunHeight above the feet, lifted with the jump.
    double gunPivotY() const;

  protected:
    // The Step's two halves: the move by intent and push, and the gun's place
    // and muzzle, mirrored when mirrorDir points left.
    void moveByIntent();
    void placeGun(double mirrorDir);
    // Sets mouseDir so that a shot from the muzzle passes through (px, py), and
    // returns the direction from the pivot to that point, which mirrors the gun.
    double aimThrough(double px, double py);
};

// The object that slows every mobile instance standing on it to speed 1 (the
// plants); the farm sets it when it registers, so the base needs no farm header.
extern rt::ObjectIndex gSlowingObject;

// Draws self: shadow on the ground, body lifted by z, then the gun. It only
// paints; paint_gameobject is its paint part.
void scr_draw_gameobject();
void paint_gameobject(const par_gameobject& s);
