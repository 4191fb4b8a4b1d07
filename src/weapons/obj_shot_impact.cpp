#include "weapons/obj_shot_impact.h"

#include "runtime/draw.h"
#include "runtime/random.h"
#include "runtime/runtime.h"

void obj_shot_impact::create() {
    image_angle = rt::random(360);
    image_yscale = 1.5;
}

// Drawn first as it stands; the fade and stretch apply after each drawing.
void obj_shot_impact::drawKeep() {
    keepAndFade(1.01, 1.05, 0.8);
    // The fade never reaches 0 exactly; below the real tolerance it counts as gone (104th Draw).
    if (!(image_alpha > rt::kEpsilon)) rt::instance_destroy(this);
}
void obj_shot_impact::drawPaint() const {
    paintAsKept();
}
