#pragma once
#include "base/par_gloweffect.h"
#include "runtime/objects.h"

// The flash a projectile leaves where it dies: stretches and fades, then goes.
// A glow effect, so it lights up over the night tint and the target it hit.
class NA_OBJECT(obj_shot_impact, par_gloweffect) {
  public:
    void create() override;
    void drawKeep() override;
    void drawPaint() const override;
};
