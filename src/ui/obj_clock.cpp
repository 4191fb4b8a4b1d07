#include "ui/obj_clock.h"

#include "ui/hud.h"

NA_OBJECT_DEF(obj_clock, rt::Instance)

void obj_clock::create() {
    drawScript = &scr_draw_clock;
}
