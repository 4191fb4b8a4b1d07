#pragma once
// A farm room with its player and a clock held still, for the farming tests.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "farm/obj_plant.h"
#include "farm/par_container.h"
#include "farm/par_item.h"
#include "game/obj_levelcontroller.h"
#include "player/par_player.h"
#include "player/scr_items.h"
#include "runtime/ds.h"
#include "runtime/runtime.h"
#include "support/farm_fixture.h"
#include "support/farm_session_edit.h"
#include "support/harness.h"

namespace farmtest {

struct Farm {
    test::Game g{{.room = "room_farm"}};
    par_player* p = fixture::farmPlayer();
    obj_levelcontroller* lc = rt::instance_first<obj_levelcontroller>();

    Farm() { setDay(true); }

    // Day or night for as long as the test runs.
    void setDay(bool day) {
        test::set_day(lc->session, day ? 1 : 0);
        test::set_time_left(lc->session, 1e9);
    }
    // A plant standing in cell (gx, gy), as planting leaves it.
    obj_plant* plantAt(int gx, int gy) { return plant_at_cell(gx, gy); }
    // A loose item resting on the ground.
    template <class T>
    T* itemAt(double x, double y) {
        return rt::create<T>(x, y, global.layerInstance);
    }
    // The player standing at (x, y) with the mouse on (mx, my).
    void standAt(double x, double y, double mx, double my) {
        p->x = x;
        p->y = y;
        g.mouse(mx, my);
    }
    // A right click at (mx, my).
    void rightClick(double mx, double my) { g.click(mx, my, rt::mb_right); }
};

inline double gridAt(double x, double y) {
    return rt::ds_grid_get(global.plantGrid, static_cast<int>(x) / 32, static_cast<int>(y) / 32);
}

}  // namespace farmtest
