#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// Objects the draw controller draws additively, by performing their Draw event in
// its glow pass. The runtime's own Draw phase skips them, so each Draw runs once a frame.
class par_gloweffect : public rt::Instance {
  public:
    using Parent = rt::Instance;
    NA_OBJECT_DECL()
    par_gloweffect() { visible = false; }
    NA_DRAWS_NOTHING(par_gloweffect)
};

// Below this alpha a fading effect is removed: one step of an 8-bit channel, so even
// a white pixel added at it changes nothing on screen (0.92 per frame gets there in 67).
inline constexpr double kGlowGoneAlpha = 1.0 / 255.0;

// The flash where an enemy arrives: widens while it fades.
class obj_spawn_effect : public par_gloweffect {
  public:
    using Parent = par_gloweffect;
    NA_OBJECT_DECL()
    void step() override;
    void draw() override;
};

// The flash where an enemy vanishes at daybreak: starts at double size and narrows.
class obj_despawn_effect : public par_gloweffect {
  public:
    using Parent = par_gloweffect;
    NA_OBJECT_DECL()
    void create() override;
    void step() override;
    void draw() override;
};
