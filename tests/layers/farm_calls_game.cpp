// Farm code that reaches up into game/. It compiles (the include check only
// reads src/), but the farm folder must not link with it.
#include "game/obj_levelcontroller.h"

void farm_steps_the_level_controller(obj_levelcontroller& c) {
    c.obj_levelcontroller::step();
}
