/*
 * Flashes that fade out over several frames. Their drawKeep sets the current scales and alpha
 * aside before changing them, drawPaint takes those three from the copies, and step destroys the
 * instance once its alpha is below the threshold.
 */
#include "base/par_gloweffect.h"

#include "runtime/draw.h"
#include "runtime/runtime.h"

namespace {

void removeWhenFaded(rt::Instance& e) {
    if (e.image_alpha < kGlowGoneAlpha) rt::instance_destroy(&e);
}

}  // namespace

void par_gloweffect::keepAndFade(double xFactor, double yFactor, double alphaFactor) {
    // Copied before the multiplying below: at alpha 1 and factor 0.92, this frame paints 1 and the
    // next 0.92.
    paintXscale_ = image_xscale;
    paintYscale_ = image_yscale;
    paintAlpha_ = image_alpha;
    image_xscale *= xFactor;
    image_yscale *= yFactor;
    image_alpha *= alphaFactor;
}

void par_gloweffect::paintAsKept() const {
    rt::draw_sprite_ext(sprite_index, image_index, x, y, paintXscale_, paintYscale_, image_angle,
                        image_blend, paintAlpha_);
}

void obj_spawn_effect::step() {
    removeWhenFaded(*this);
}
// Drawn first as it stands; the fade and stretch apply after each drawing.
void obj_spawn_effect::drawKeep() {
    keepAndFade(1.05, 1.01, 0.92);
}
void obj_spawn_effect::drawPaint() const {
    paintAsKept();
}

void obj_despawn_effect::create() {
    image_xscale = 2;
    image_yscale = 2;
}
void obj_despawn_effect::step() {
    removeWhenFaded(*this);
}
void obj_despawn_effect::drawKeep() {
    keepAndFade(0.95, 0.99, 0.92);
}
void obj_despawn_effect::drawPaint() const {
    paintAsKept();
}
