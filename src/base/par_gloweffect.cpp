#include "base/par_gloweffect.h"

#include "runtime/draw.h"
#include "runtime/runtime.h"

namespace {

// Drawn first as it stands; the fade and stretch apply after each drawing.
void drawThenFade(rt::Instance& e, double xFactor, double yFactor) {
    rt::draw_self();
    e.image_xscale *= xFactor;
    e.image_yscale *= yFactor;
    e.image_alpha *= 0.92;
}

void removeWhenFaded(rt::Instance& e) {
    if (e.image_alpha < kGlowGoneAlpha) rt::instance_destroy(&e);
}

}  // namespace

void obj_spawn_effect::step() {
    removeWhenFaded(*this);
}
void obj_spawn_effect::draw() {
    drawThenFade(*this, 1.05, 1.01);
}

void obj_despawn_effect::create() {
    image_xscale = 2;
    image_yscale = 2;
}
void obj_despawn_effect::step() {
    removeWhenFaded(*this);
}
void obj_despawn_effect::draw() {
    drawThenFade(*this, 0.95, 0.99);
}
