#pragma once
// Drawing state persists from one Draw to the next: what draws over a finished
// frame, or in between the room's objects, keeps it for the duration and gives
// it back. `screen` also sets the whole-room view and the normal blend.
#include "runtime/draw.h"

class DrawStateScope {
  public:
    explicit DrawStateScope(bool screen = false)
        : colour_(rt::draw_get_colour()),
          alpha_(rt::draw_get_alpha()),
          font_(rt::draw_get_font()),
          halign_(rt::draw_get_halign()),
          valign_(rt::draw_get_valign()),
          blend_(rt::gpu_get_blendmode()) {
        if (!screen) return;
        rt::draw_set_view(0, 0, 960, 512, 0, 0, 960, 512);
        rt::gpu_set_blendmode(rt::bm_normal);
    }
    ~DrawStateScope() {
        rt::draw_set_colour(colour_);
        rt::draw_set_alpha(alpha_);
        rt::draw_set_font(font_);
        rt::draw_set_halign(halign_);
        rt::draw_set_valign(valign_);
        rt::gpu_set_blendmode(blend_);
    }
    DrawStateScope(const DrawStateScope&) = delete;
    DrawStateScope& operator=(const DrawStateScope&) = delete;

  private:
    rt::Color colour_;
    double alpha_;
    int font_, halign_, valign_, blend_;
};
