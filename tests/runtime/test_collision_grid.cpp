// The collision grid gives the answers of a plain scan, while instances move,
// appear, vanish and leave the room.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/assets.h"
#include "runtime/objects.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "support/harness.h"

namespace {

int gMismatches = 0, gQueries = 0, gHits = 0;

// Compares a query with the grid on and off, from inside an event as the game asks.
template <class Q>
void compare(Q&& query) {
    rt::collision_set_grid_enabled(true);
    rt::InstanceId a = query();
    rt::collision_set_grid_enabled(false);
    rt::InstanceId b = query();
    rt::collision_set_grid_enabled(true);
    ++gQueries;
    gHits += a != rt::noone;
    if (a != b) ++gMismatches;
}

class g_walker : public rt::Instance {
public:
    NA_OBJECT_DECL()
    void step() override {
        // Moves in its own code, then asks about its own kind.
        x += rt::random_range(-40, 40);
        y += rt::random_range(-40, 40);
        image_xscale = rt::choose({1.0, 2.0, -1.0});
        compare([&] { return rt::instance_place(x, y, g_walker::objectIndex()); });
        compare([&] { return rt::instance_position(x + 3, y - 3, g_walker::objectIndex()); });
        if (rt::irandom(20) == 0) rt::instance_destroy();
        if (rt::irandom(20) == 0) rt::instance_create_depth(rt::random(1100) - 70, rt::random(650) - 70, 0, g_walker::objectIndex());
    }
    void draw() override {}
};
NA_OBJECT_DEF(g_walker, NA_ROOT_OBJECT)

// Writes other instances' positions directly, as a controller placing a crate does.
class g_pusher : public rt::Instance {
public:
    NA_OBJECT_DECL()
    void beginStep() override {
        for (int k = 0; k < 20; ++k)
            if (rt::Instance* w = rt::instance_find(g_walker::objectIndex(), rt::irandom(300))) {
                w->x = rt::random(960);
                w->y = rt::random(512);
                if (k == 0) w->x = rt::choose({1e300, -1e300, std::nan("")});  // far off, or broken maths
            }
    }
    void draw() override {}
};
NA_OBJECT_DEF(g_pusher, NA_ROOT_OBJECT)

TEST(CollisionGrid, AgreesWithAPlainScan) {
    test::load_assets_once();
    rt::world_reset();
    rt::RoomDef room;
    room.name = "grid";
    room.layers = {{"Instances", 0}};
    rt::room_add(room);
    rt::world_start(0);
    rt::random_set_seed(4);
    rt::instance_create_depth(0, 0, 0, g_pusher::objectIndex());
    const int boxes[] = {rt::sprite_find("spr_box"), rt::sprite_find("spr_shot_pellet"),
                         rt::sprite_find("spr_field_tint")};  // small, tiny, and bigger than the grid allows
    for (int i = 0; i < 400; ++i) {
        auto id = rt::instance_create_depth(rt::random(1100) - 70, rt::random(650) - 70, 0, g_walker::objectIndex());
        rt::instance_get(id)->sprite_index = i % 50 == 0 ? boxes[2] : boxes[i % 2];
    }
    for (int s = 0; s < 60; ++s) {
        // Moved by the runtime too, between events.
        rt::with(g_walker::objectIndex(), [](rt::Instance& i) {
            i.speed = rt::random(8);
            i.direction = rt::random(360);
            if (i.sprite_index < 0) i.sprite_index = rt::sprite_find("spr_box");
        });
        rt::world_step();
    }
    EXPECT_EQ(gMismatches, 0);
    EXPECT_GT(gQueries, 10000);
    EXPECT_GT(gHits, gQueries / 10) << "the scene must have real overlaps";
    rt::world_reset();
}

}  // namespace
