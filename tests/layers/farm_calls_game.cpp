// Farm code that reaches up into game/. It compiles (the include check only
// reads src/), but the farm folder must not link with it.
#include "game/obj_levelcontroller.h"

rt::ObjectIndex farm_asks_the_level_controller() {
    return obj_levelcontroller::objectIndex();
}
