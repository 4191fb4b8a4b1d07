/*
 * Seeds the random numbers, sets up the window and gives the existing rooms from index 1 on one
 * shared camera, then leaves for the requested start room or the next one.
 */
#include "game/obj_setup.h"

#include "core/globals.h"
#include "game/game.h"
#include "runtime/draw.h"
#include "runtime/random.h"
#include "runtime/runtime.h"

void obj_setup::create() {
    rt::randomize();
    rt::window_set_fullscreen(true);
    rt::window_set_cursor(-1);
    global.camera = rt::camera_create_view(0, 0, 960, 512, 0, -1, 0, 0, 0, 0);
    for (int i = 1; i <= rt::room_last(); ++i) {
        if (!rt::room_exists(i)) continue;
        rt::room_set_view_enabled(i, true);
        // The port matches the camera's 960 by 512 view, so nothing is scaled between them.
        rt::room_set_viewport(i, 0, true, 0, 0, 960, 512);
        rt::room_set_camera(i, 0, global.camera);
    }
    rt::draw_set_colour(0);
    // Development runs may ask to start in another room; start-up is otherwise the same.
    if (game::start_room() >= 0)
        rt::room_goto(game::start_room());
    else
        rt::room_goto_next();
}
