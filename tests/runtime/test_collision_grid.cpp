// The collision grid gives the answers of a plain scan, while instances move,
// appear, vanish and leave the room, and when one instance moves another and a
// query follows in the same pass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "runtime/assets.h"
#include "runtime/objects.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "support/harness.h"
#include "support/wiring_faults.h"

namespace {

// Who wrote the position a query then looked at. The walkers' own queries are
// `kSelf` (they follow their own moves, other walkers' shoves and earlier passes);
// the rest follow the pusher's writes to another instance in the same pass.
enum Path { kSelf, kPointer, kWithBody, kScript, kEnclosingSelf, kFreshSprite, kPathCount };
const char* const kPathNames[] = {"self, shoves or an earlier pass",
                                  "pointer",
                                  "with body",
                                  "script",
                                  "enclosing self",
                                  "fresh sprite"};
int gMismatches[kPathCount], gQueries[kPathCount], gHits = 0;

// Compares a query with the grid on and off, from inside an event as the game asks.
template <class Q>
void compare(Path path, Q&& query) {
    rt::collision_set_grid_enabled(true);
    rt::InstanceId a = query();
    rt::collision_set_grid_enabled(false);
    rt::InstanceId b = query();
    rt::collision_set_grid_enabled(true);
    ++gQueries[path];
    gHits += a != rt::noone;
    if (a != b) ++gMismatches[path];
}

class NA_OBJECT(g_walker, rt::Instance) {
  public:
    void step() override {
        // Moves in its own code, then asks about its own kind.
        x += rt::random_range(-40, 40);
        y += rt::random_range(-40, 40);
        image_xscale = rt::choose({1.0, 2.0, -1.0});
        compare(kSelf,
                [&] { return rt::instance_position(x + 3, y - 3, g_walker::objectIndex()); });
        compare(kSelf, [&] { return rt::instance_place(x, y, g_walker::objectIndex()); });
        // Shoves what it touches, as a pushed enemy is; the walkers after it see the shove.
        if (rt::Instance* o = rt::instance_get(rt::instance_place(x, y, g_walker::objectIndex())))
            o->x += rt::choose({-30.0, 30.0});
        if (rt::irandom(20) == 0) rt::instance_destroy();
        if (rt::irandom(20) == 0)
            rt::instance_create_depth(rt::random(1100) - 70, rt::random(650) - 70, 0,
                                      g_walker::objectIndex());
    }
    void drawPaint() const override {}
};

rt::InstanceId gShoveTarget = rt::noone;
double gShoveX = 0, gShoveY = 0;
rt::BBox gShoved;
void scr_g_shove() {
    if (rt::Instance* i = rt::instance_get(gShoveTarget)) {
        i->x = gShoveX;
        i->y = gShoveY;
        gShoved = i->bbox();
    }
}

// Runs fn as the n-th walker's `with` body.
template <class F>
void withNth(int n, F&& fn) {
    rt::with(g_walker::objectIndex(), [&](rt::Instance& i) {
        if (n-- == 0) fn(i);
    });
}

// Writes other instances' positions directly, as a controller placing a crate does.
class NA_OBJECT(g_pusher, rt::Instance) {
  public:
    // Created first, so it runs before every walker in the pass: each write here is
    // followed by a query at the place written, and by the walkers' own queries.
    void step() override {
        const int walker = g_walker::objectIndex();
        const int spr = rt::sprite_find("spr_box");
        compare(kSelf,
                [&] { return rt::instance_position(480, 256, walker); });  // this pass's grid
        for (int k = 0; k < 25; ++k) {
            // Only the pointer path takes a pointer to the one it moves.
            if (rt::instance_number(walker) == 0) continue;
            const int pick = rt::irandom(rt::instance_number(walker) - 1);
            const double nx = rt::random(960), ny = rt::random(512);
            // Asks at the middle of the moved mask, where the grid must now find it.
            double qx = nx, qy = ny;
            const auto aimBox = [&](const rt::BBox& b) {
                qx = (b.left + b.right) / 2;
                qy = (b.top + b.bottom) / 2;
            };
            const auto aim = [&](const rt::Instance& i) { aimBox(i.bbox()); };
            const auto at = [&] { return rt::instance_position(qx, qy, walker); };
            const Path path = static_cast<Path>(1 + k % (kPathCount - 1));
            switch (path) {
                case kPointer: {
                    rt::Instance* w = rt::instance_find(walker, pick);
                    compare(path, at);  // the pointer is held across a query, then written
                    w->x = nx;
                    w->y = ny;
                    aim(*w);
                    break;
                }
                case kWithBody:
                    // Over the whole family, so that no pointer to the one moved was handed out.
                    withNth(pick, [&](rt::Instance& i) {
                        i.x = nx;
                        i.y = ny;
                        aim(i);
                        compare(path, at);  // still inside the body
                    });
                    break;
                case kScript:
                    withNth(pick, [](rt::Instance& i) { gShoveTarget = i.id; });
                    gShoveX = nx;
                    gShoveY = ny;
                    rt::script_execute(scr_g_shove);
                    aimBox(gShoved);
                    break;
                case kEnclosingSelf:
                    // The query runs in a nested body while the outer self has moved.
                    withNth(pick, [&](rt::Instance& i) {
                        i.x = nx;
                        i.y = ny;
                        aim(i);
                        rt::with(id, [&](rt::Instance&) { compare(path, at); });
                    });
                    break;
                case kFreshSprite: {
                    // A new shot gets its look after Create, then is queried at once.
                    rt::Instance* f =
                        rt::instance_get(rt::instance_create_depth(nx, ny, 0, walker));
                    f->sprite_index = spr;
                    f->image_xscale = 2;
                    aim(*f);
                    break;
                }
                default:
                    break;
            }
            compare(path, at);
        }
    }
    void beginStep() override {
        for (int k = 0; k < 20; ++k)
            if (rt::Instance* w = rt::instance_find(g_walker::objectIndex(), rt::irandom(300))) {
                w->x = rt::random(960);
                w->y = rt::random(512);
                if (k == 0)
                    w->x = rt::choose({1e300, -1e300, std::nan("")});  // far off, or broken maths
            }
    }
    void drawPaint() const override {}
};

// A fresh world in one plain room of the usual size.
void startGridRoom() {
    test::load_assets_once();
    rt::world_reset();
    rt::RoomDef room;
    room.name = "grid";
    room.layers = {{"Instances", 0}};
    rt::room_add(room);
    rt::world_start(0);
}

TEST(CollisionGrid, AgreesWithAPlainScan) {
    startGridRoom();
    rt::random_set_seed(4);
    rt::instance_create_depth(0, 0, 0, g_pusher::objectIndex());
    const int boxes[] = {
        rt::sprite_find("spr_box"), rt::sprite_find("spr_shot_pellet"),
        rt::sprite_find("spr_field_tint")};  // small, tiny, and bigger than the grid allows
    for (int i = 0; i < 400; ++i) {
        auto id = rt::instance_create_depth(rt::random(1100) - 70, rt::random(650) - 70, 0,
                                            g_walker::objectIndex());
        rt::instance_get(id)->sprite_index = i % 50 == 0 ? boxes[2] : boxes[i % 2];
    }
    for (int p = 0; p < kPathCount; ++p) gMismatches[p] = gQueries[p] = 0;
    for (int s = 0; s < 60; ++s) {
        // Moved by the runtime too, between events.
        rt::with(g_walker::objectIndex(), [](rt::Instance& i) {
            i.speed = rt::random(8);
            i.direction = rt::random(360);
            if (i.sprite_index < 0) i.sprite_index = rt::sprite_find("spr_box");
        });
        rt::world_step();
    }
    int queries = 0;
    for (int p = 0; p < kPathCount; ++p) {
        EXPECT_EQ(gMismatches[p], 0)
            << "of " << gQueries[p] << " queries after writes by " << kPathNames[p];
        EXPECT_GT(gQueries[p], 200) << kPathNames[p];
        queries += gQueries[p];
    }
    EXPECT_GT(queries, 10000);
    EXPECT_GT(gHits, queries / 10) << "the scene must have real overlaps";
    rt::world_reset();
}

}  // namespace

namespace {

class NA_OBJECT(g_still, rt::Instance) {
  public:
    void drawPaint() const override {}
};

// Persistent instances keep their place when the room changes size: far right
// in a wide room is beyond the grid of a narrow one.
TEST(CollisionGrid, PersistentInstancesInARoomOfAnotherSize) {
    test::load_assets_once();
    rt::world_reset();
    for (auto [w, h] : {std::pair{3000, 2000}, std::pair{320, 200}}) {
        rt::RoomDef room;
        room.name = "grid" + std::to_string(w);
        room.width = w;
        room.height = h;
        rt::room_add(room);
    }
    rt::world_start(0);
    std::vector<rt::InstanceId> ids;
    for (int i = 0; i < 40; ++i) {
        auto* s = rt::instance_get(
            rt::instance_create_depth(100 + i * 70, 100 + i * 45, 0, g_still::objectIndex()));
        s->sprite_index = rt::sprite_find("spr_box");
        s->persistent = true;
        ids.push_back(s->id);
    }
    for (int room : {0, 1}) {
        rt::room_goto(room);
        rt::world_step();
        for (rt::InstanceId id : ids) {
            const rt::BBox b = rt::instance_get(id)->bbox();
            EXPECT_EQ(rt::instance_position((b.left + b.right) / 2, (b.top + b.bottom) / 2,
                                            g_still::objectIndex()),
                      id)
                << "room " << room;
        }
    }
    rt::world_reset();
}

}  // namespace

namespace {

// Keeps a pointer from one instance's Step for another's: the first keeper
// takes it, the second writes through it after the grid has seen the crowd,
// then asks where the instance now stands.
rt::Instance* gKept = nullptr;
rt::InstanceId gKeptAnswer = rt::noone;
class NA_OBJECT(g_keeper, rt::Instance) {
  public:
    void step() override {
        if (!gKept) {
            gKept = rt::instance_find(g_walker::objectIndex(), 0);
            return;
        }
        rt::instance_position(-500, -500, g_walker::objectIndex());  // the grid is built
        gKept->x = 900;
        gKept->y = 450;
        gKeptAnswer = rt::instance_position(900, 450, g_walker::objectIndex());
    }
    void drawPaint() const override {}
};

}  // namespace

// A pointer written after the event that took it has ended moves its instance
// where the grid does not look; checking builds find it by asking the plain
// scan too, and say so.
TEST(CollisionGrid, APointerKeptPastItsEventIsAWiringFault) {
#ifndef NA_CHECK_WIRING
    GTEST_SKIP() << "only checking builds ask the plain scan as well";
#else
    startGridRoom();
    for (int i = 0; i < 40; ++i) {
        auto id = rt::instance_create_depth(20 + 20 * i, 200, 0, g_walker::objectIndex());
        rt::instance_get(id)->sprite_index = rt::sprite_find("spr_box");
    }
    gKept = nullptr;
    rt::instance_create_depth(0, 0, 0, g_keeper::objectIndex());
    rt::instance_create_depth(0, 0, 0, g_keeper::objectIndex());
    RecordWiringFaults faults;
    // Walkers wander in their Step too; only the kept pointer's write is unseen.
    rt::world_step();
    ASSERT_TRUE(gKept);
    EXPECT_EQ(gKeptAnswer, rt::noone)
        << "the grid, which did not see the move, answers as in release";
    ASSERT_FALSE(RecordWiringFaults::faults().empty());
    EXPECT_EQ(RecordWiringFaults::faults()[0], "the collision grid and the plain scan disagree");
    rt::world_reset();
#endif
}
