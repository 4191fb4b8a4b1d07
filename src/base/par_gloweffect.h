#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// Objects the draw controller draws additively, by performing their Draw event in
// its glow pass. The runtime's own Draw phase skips them, so each Draw runs once a frame.
class NA_OBJECT(par_gloweffect, rt::Instance) {
  public:
    par_gloweffect() { visible = false; }
    NA_DRAWS_NOTHING(par_gloweffect)
};

// Below this alpha a fading effect is removed: one step of an 8-bit channel, so even
// a white pixel added at it changes nothing on screen (0.92 per frame gets there in 67).
inline constexpr double kGlowGoneAlpha = 1.0 / 255.0;

// The flash where an enemy arrives: widens while it fades.
class NA_OBJECT(obj_spawn_effect, par_gloweffect) {
  public:
    void step() override;
    void draw() override;
};

// The flash where an enemy vanishes at daybreak: starts at double size and narrows.
class NA_OBJECT(obj_despawn_effect, par_gloweffect) {
  public:
    void create() override;
    void step() override;
    void draw() override;
};
