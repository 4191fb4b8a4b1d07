#include "ui/obj_clock.h"

#include "ui/hud.h"

NA_OBJECT_DEF(obj_clock, NA_ROOT_OBJECT)

void obj_clock::create() { drawScript = &scr_draw_clock; }
