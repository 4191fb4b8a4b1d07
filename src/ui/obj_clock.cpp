/*
 * Gives each clock scr_draw_clock as its drawScript when it is created.
 */
#include "ui/obj_clock.h"

#include "ui/hud.h"

void obj_clock::create() {
    drawScript = &scr_draw_clock;
}
