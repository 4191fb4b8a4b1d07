#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// Objects the draw controller draws additively, by performing their Draw event in
// its glow pass. The runtime's own Draw phase skips them, so each Draw runs once a
// frame. A glow paints as it stood when its frame began, and its keep part then
// fades and stretches it for the next: the keep part notes that look first.
class NA_OBJECT(par_gloweffect, rt::Instance) {
  public:
    par_gloweffect() { visible = false; }
    NA_DRAWS_NOTHING(par_gloweffect)

  protected:
    // Notes the look the frame paints, then fades and stretches by the factors.
    void keepAndFade(double xFactor, double yFactor, double alphaFactor);
    void paintAsKept() const;

  private:
    // The look of this frame's paint; no game state, so not listed.
    double paintXscale_ = 1, paintYscale_ = 1, paintAlpha_ = 1;
};

// Below this alpha a fading effect is removed: one step of an 8-bit channel, so even
// a white pixel added at it changes nothing on screen (0.92 per frame gets there in 67).
inline constexpr double kGlowGoneAlpha = 1.0 / 255.0;

// The flash where an enemy arrives: widens while it fades.
class NA_OBJECT(obj_spawn_effect, par_gloweffect) {
  public:
    void step() override;
    void drawKeep() override;
    void drawPaint() const override;
};

// The flash where an enemy vanishes at daybreak: starts at double size and narrows.
class NA_OBJECT(obj_despawn_effect, par_gloweffect) {
  public:
    void create() override;
    void step() override;
    void drawKeep() override;
    void drawPaint() const override;
};
