// The runtime's world: the order of one step, creation and destruction,
// targets, rooms, alarms, input events and collisions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/assets.h"
#include "runtime/objects.h"
#include "runtime/runtime.h"
#include "support/harness.h"

namespace {

// Drives the world through its public calls and watches it through small object classes. Some of
// them append a word to this shared log from their event handlers, so that a test can compare the
// exact order; others count calls in fields. The fixture resets the world, adds two rooms and
// starts the first before each test. A test then makes instances, feeds input, runs world_step and
// looks at the log or the instances. Creation is logged too, so tests that care only about later
// events clear the log first.
std::vector<std::string> gLog;

// Logs its drawing from the keep parts and not the paint parts, so "draw" and "drawEnd" appear
// even with no renderer set.
class NA_OBJECT(t_recorder, rt::Instance) {
  public:
    void create() override { gLog.push_back("create"); }
    void cleanUp() override { gLog.push_back("cleanUp"); }
    void beginStep() override { gLog.push_back("begin"); }
    void alarmEvent(int i) override { gLog.push_back("alarm" + std::to_string(i)); }
    void keyPress(int k) override { gLog.push_back("key" + std::to_string(k)); }
    void globalLeftPressed() override { gLog.push_back("globalLeft"); }
    void step() override { gLog.push_back("step"); }
    void endStep() override { gLog.push_back("end"); }
    void drawKeep() override { gLog.push_back("draw"); }
    void drawEndKeep() override { gLog.push_back("drawEnd"); }
    void roomEnd() override { gLog.push_back("roomEnd"); }
};

// The empty drawPaint replaces the drawing that a plain Instance does by itself.
class NA_OBJECT(t_parent, rt::Instance) {
  public:
    int steps = 0;
    void step() override { ++steps; }
    void drawPaint() const override {}
};

// Adds nothing of its own: its events and its step counter come from t_parent, and a target that
// names t_parent covers it.
class NA_OBJECT(t_child, t_parent) {
  public:
};

// Spawns a t_parent during its Step: the newcomer must wait for the next event.
class NA_OBJECT(t_spawner, rt::Instance) {
  public:
    rt::InstanceId spawned = rt::noone;
    void step() override {
        // Without this check every step would spawn another instance and overwrite the id that the
        // test looks up.
        if (spawned == rt::noone)
            spawned = rt::instance_create_depth(0, 0, 0, t_parent::objectIndex());
    }
    void drawPaint() const override {}
};

class NA_OBJECT(t_box, rt::Instance) {
  public:
    int pressed = 0, outside = 0;
    void leftPressed() override { ++pressed; }
    void outsideRoom() override { ++outside; }
    void drawPaint() const override {}
};

class NA_OBJECT(t_keeper, rt::Instance) {
  public:
    // Persistence is what carries this instance through a room change, where the others are
    // cleaned up.
    t_keeper() { persistent = true; }
    void drawPaint() const override {}
};

// Draws nothing itself; its child draws again.
class NA_OBJECT(t_quiet, rt::Instance) {
  public:
    NA_DRAWS_NOTHING(t_quiet)
};

class NA_OBJECT(t_loud, t_quiet) {
  public:
    void drawPaint() const override { gLog.push_back("loud"); }
};

// Handles all four drawing parts, so the log shows both which of them ran and in what order.
class NA_OBJECT(t_painter, rt::Instance) {
  public:
    void drawKeep() override { gLog.push_back("keep"); }
    void drawPaint() const override { gLog.push_back("paint"); }
    void drawEndKeep() override { gLog.push_back("endKeep"); }
    void drawEndPaint() const override { gLog.push_back("endPaint"); }
};

// The events each class handles, as the step reads them: a handler declared
// anywhere between Instance and the class counts, an inherited empty one does not.
static_assert(rt::events_of<t_recorder>() ==
              (rt::kEvAll & ~(rt::kEvLeftPressed | rt::kEvGlobalMiddlePressed | rt::kEvOutsideRoom |
                              rt::kEvDrawEnd)));
// An override counts by being declared, whatever it does: the empty drawPaint still gives t_parent
// its Draw event.
static_assert(rt::events_of<t_parent>() == (rt::kEvStep | rt::kEvDraw));
static_assert(rt::events_of<t_child>() == rt::events_of<t_parent>());
static_assert(rt::events_of<t_box>() == (rt::kEvLeftPressed | rt::kEvOutsideRoom | rt::kEvDraw));
// NA_DRAWS_NOTHING takes away even the Draw event that a plain Instance has.
static_assert(rt::events_of<t_quiet>() == 0);
static_assert(rt::events_of<t_loud>() == rt::kEvDraw);
static_assert(rt::events_of<rt::Instance>() == rt::kEvDraw);
static_assert(rt::events_of<t_painter>() == rt::kDrawParts);

class World : public ::testing::Test {
  protected:
    // The order matters: the assets must be loaded before spr_box can be found, and the rooms
    // added before world_start can enter room 0. Rooms are numbered as they are added, so "a" is 0
    // and "b" is 1.
    void SetUp() override {
        test::load_assets_once();
        rt::world_reset();
        gLog.clear();
        rt::RoomDef a;
        a.name = "a";
        a.layers = {{"Instances", 0}, {"Front", -10}};
        // Room b copies the layers of a, so "Instances" and "Front" exist in both.
        rt::RoomDef b = a;
        b.name = "b";
        rt::room_add(a);
        rt::room_add(b);
        rt::world_start(0);
        box = rt::sprite_find("spr_box");
        ASSERT_GE(box, 0);
    }
    // The world is global, so its rooms and instances would otherwise outlive the test.
    void TearDown() override { rt::world_reset(); }
    // Creates a T on the "Instances" layer of the current room and hands back a typed pointer. The
    // create event has run by the time this returns.
    template <class T>
    T* make(double x = 0, double y = 0) {
        return rt::instance_of<T>(
            rt::instance_create_layer(x, y, rt::layer_get_id("Instances"), T::objectIndex()));
    }
    int box = -1;
};

TEST_F(World, OneStepRunsTheEventsInTheirOrder) {
    auto* r = make<t_recorder>();
    // An alarm of 1 runs out in the very next step, after begin and before the input events.
    r->alarm[0] = 1;
    // The letter C has code 67, hence "key67" in the log.
    rt::world_input({rt::InputEvent::Kind::Key, 'C', true, 0, 0});
    rt::world_input({rt::InputEvent::Kind::Button, rt::mb_left, true, 0, 0});
    rt::world_step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"create", "begin", "alarm0", "key67", "globalLeft",
                                              "step", "end", "draw", "drawEnd"}));
    gLog.clear();
    rt::world_step();  // the key is still held: no second press, and the alarm is spent
    EXPECT_EQ(gLog, (std::vector<std::string>{"begin", "step", "end", "draw", "drawEnd"}));
}

TEST_F(World, AlarmsCountDownAndFireOnce) {
    auto* r = make<t_recorder>();
    r->alarm[2] = 3;
    gLog.clear();
    // Set to 3, the alarm must fire in the third step only; the fourth shows that it does not
    // repeat.
    for (int s = 1; s <= 4; ++s) {
        rt::world_step();
        bool fired = std::find(gLog.begin(), gLog.end(), "alarm2") != gLog.end();
        EXPECT_EQ(fired, s == 3) << "step " << s;
        gLog.clear();
    }
    EXPECT_EQ(r->alarm[2], -1);
}

// Skipping the events a class lacks skips nothing else: its alarms still run
// out, and a child that draws again is drawn.
TEST_F(World, ClassesWithoutAnEventStillCountAlarmsAndChildrenStillDraw) {
    test::DrawnNowhere seen;
    // The world keeps using this local object until another is set, so it is taken out again
    // before the test returns.
    rt::world_set_renderer(&seen);
    auto* q = make<t_quiet>();
    make<t_loud>();
    q->alarm[1] = 2;
    rt::world_step();
    // q handles no event at all, yet its alarm goes from 2 to 1, and then to -1 when it runs out.
    EXPECT_EQ(q->alarm[1], 1);
    rt::world_step();
    EXPECT_EQ(q->alarm[1], -1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"loud", "loud"}));
    rt::world_set_renderer(nullptr);
}

// A Draw's keep part runs every frame; its paint part only while a renderer
// takes vertices, so what an unseen run keeps is what a drawn one keeps.
TEST_F(World, APaintPartRunsOnlyWhileARendererTakesVertices) {
    make<t_painter>();
    rt::world_step();
    // With no renderer the two keep parts run alone; once one is set, each paint part follows its
    // own keep part.
    EXPECT_EQ(gLog, (std::vector<std::string>{"keep", "endKeep"}));
    gLog.clear();
    test::DrawnNowhere seen;
    rt::world_set_renderer(&seen);
    rt::world_step();
    rt::world_set_renderer(nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"keep", "paint", "endKeep", "endPaint"}));
}

TEST_F(World, CreatedDuringAnEventWaitsForTheNextEvent) {
    auto* s = make<t_spawner>();
    rt::world_step();
    auto* p = rt::instance_of<t_parent>(s->spawned);
    ASSERT_NE(p, nullptr);
    // The newcomer existed during the rest of that Step event but was not visited by it.
    EXPECT_EQ(p->steps, 0);
    rt::world_step();
    EXPECT_EQ(p->steps, 1);
}

TEST_F(World, TargetsCoverChildrenAndIdsNeverComeBack) {
    auto* p = make<t_parent>();
    auto* c = make<t_child>();
    EXPECT_EQ(rt::instance_number(t_parent::objectIndex()), 2);
    EXPECT_EQ(rt::instance_number(t_child::objectIndex()), 1);
    EXPECT_TRUE(rt::instance_exists(t_parent::objectIndex()));
    int visited = 0;
    rt::with(t_parent::objectIndex(), [&](rt::Instance&) { ++visited; });
    EXPECT_EQ(visited, 2);
    // Ids are handed out in rising order, one apart for instances made in a row.
    EXPECT_EQ(c->id, p->id + 1);
    rt::InstanceId old = c->id;
    rt::instance_destroy(old);
    EXPECT_FALSE(rt::instance_exists(old));
    EXPECT_EQ(rt::instance_number(t_parent::objectIndex()), 1);
    EXPECT_EQ(rt::instance_get(old), nullptr);
    // The id of a destroyed instance is not given out again, so an old id cannot come to mean a
    // newcomer.
    EXPECT_GT(make<t_child>()->id, old);
    // Stale and invalid targets read as nothing and change nothing.
    for (int bad : {rt::noone, old, 999999, -1, 12345}) {
        EXPECT_FALSE(rt::instance_exists(bad)) << bad;
        rt::instance_destroy(bad);
        rt::with(bad, [](rt::Instance&) { ADD_FAILURE(); });
    }
    // The two left are p and the newest child, so destroying the bad targets removed neither.
    EXPECT_EQ(rt::instance_number(t_parent::objectIndex()), 2);
}

TEST_F(World, DestroyRunsCleanUpAtOnceAndKeepsTheMemoryForTheStep) {
    auto* r = make<t_recorder>();
    gLog.clear();
    rt::instance_destroy(r);
    // cleanUp runs inside the destroy call and does not wait for a step.
    EXPECT_EQ(gLog, std::vector<std::string>{"cleanUp"});
    EXPECT_FALSE(r->alive());  // still readable until the step ends
    rt::instance_destroy(r);   // a second destroy does nothing
    EXPECT_EQ(gLog.size(), 1u);
}

TEST_F(World, RoomChangeHappensAtTheEndOfTheStep) {
    make<t_recorder>();
    auto* k = make<t_keeper>();
    rt::InstanceId keeper = k->id;
    gLog.clear();
    // This only asks for the change: the room stays 0 until the step has drawn, and then roomEnd
    // and cleanUp follow.
    rt::room_goto(1);
    EXPECT_EQ(rt::room, 0);
    rt::world_step();
    EXPECT_EQ(rt::room, 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"begin", "step", "end", "draw", "drawEnd", "roomEnd",
                                              "cleanUp"}));
    EXPECT_TRUE(rt::instance_exists(keeper));
    EXPECT_EQ(rt::instance_number(t_recorder::objectIndex()), 0);
    rt::room_goto(42);  // no such room: nothing happens
    rt::world_step();
    EXPECT_EQ(rt::room, 1);
}

TEST_F(World, MotionOutsideRoomAndTheMouseOnAnInstance) {
    auto* b = make<t_box>(100, 100);
    b->sprite_index = box;
    b->speed = 10;
    // 90 degrees points up and y runs downwards, so a speed of 10 takes y from 100 to 90.
    b->direction = 90;
    rt::world_step();
    EXPECT_DOUBLE_EQ(b->y, 90);
    EXPECT_DOUBLE_EQ(b->x, 100);
    // The box must stand still from here on, as the mouse positions below are worked out from the
    // bounds read now.
    b->speed = 0;
    rt::BBox bb = b->bbox();
    rt::world_input({rt::InputEvent::Kind::Mouse, 0, false, bb.left - 1, bb.top + 2});
    // The button event carries 0, 0, but what counts is the place that the last mouse event gave.
    rt::world_input({rt::InputEvent::Kind::Button, rt::mb_left, true, 0, 0});
    rt::world_step();
    EXPECT_EQ(b->pressed, 0);  // one pixel outside
    // The button has to come up first, since one that is still held makes no new press.
    rt::world_input({rt::InputEvent::Kind::Button, rt::mb_left, false, 0, 0});
    rt::world_input({rt::InputEvent::Kind::Mouse, 0, false, bb.left, bb.top + 2});
    rt::world_input({rt::InputEvent::Kind::Button, rt::mb_left, true, 0, 0});
    rt::world_step();
    EXPECT_EQ(b->pressed, 1);
    // Far above the room, so that the whole sprite is outside and not just its origin.
    b->y = -200;
    rt::world_step();
    rt::world_step();
    EXPECT_EQ(b->outside, 1);  // raised once on leaving, not every step outside
}

TEST_F(World, MouseClearHoldsTheButtonUpUntilItIsPressedAgain) {
    rt::world_input({rt::InputEvent::Kind::Button, rt::mb_left, true, 0, 0});
    rt::world_step();
    EXPECT_TRUE(rt::mouse_check_button(rt::mb_left));
    rt::mouse_clear(rt::mb_left);
    EXPECT_FALSE(rt::mouse_check_button(rt::mb_left));
    // The button was never reported as released, so this step shows that a held button does not
    // come back by itself.
    rt::world_step();
    EXPECT_FALSE(rt::mouse_check_button(rt::mb_left));
    // A release followed by a press within one step still counts as a new press.
    rt::world_input({rt::InputEvent::Kind::Button, rt::mb_left, false, 0, 0});
    rt::world_input({rt::InputEvent::Kind::Button, rt::mb_left, true, 0, 0});
    rt::world_step();
    EXPECT_TRUE(rt::mouse_check_button(rt::mb_left));
}

TEST_F(World, CollisionQueriesReturnTheFirstMatchInCreationOrder) {
    auto* me = make<t_box>(100, 100);
    auto* a = make<t_box>(110, 100);
    auto* b = make<t_box>(105, 100);
    auto* far = make<t_box>(400, 400);
    for (t_box* i : {me, a, b, far}) i->sprite_index = box;
    {
        // The place queries test the current instance's own shape and leave that instance out, so
        // they need to know who is asking.
        rt::SelfScope s(me);
        // b at 105 is nearer than a at 110, but a was made first and so is the one returned.
        EXPECT_EQ(rt::instance_place(me->x, me->y, t_box::objectIndex()), a->id);
        EXPECT_TRUE(rt::place_meeting(me->x, me->y, b->id));
        EXPECT_FALSE(rt::place_meeting(me->x, me->y, far->id));
        EXPECT_EQ(rt::instance_place(300, 300, t_box::objectIndex()), rt::noone);
    }
    // Position queries test a single point and need no current instance.
    EXPECT_EQ(rt::instance_position(far->x, far->y - 5, t_box::objectIndex()), far->id);
    EXPECT_EQ(rt::instance_position(700, 50, t_box::objectIndex()), rt::noone);
    EXPECT_EQ(rt::instance_nearest(390, 390, t_box::objectIndex()), far->id);
    // No t_child exists here, so there is no nearest one to return.
    EXPECT_EQ(rt::instance_nearest(0, 0, t_child::objectIndex()), rt::noone);
}

TEST_F(World, LayersGiveDepthAndUnknownLayersAreHarmless) {
    EXPECT_GE(rt::layer_get_id("Front"), 0);
    EXPECT_EQ(rt::layer_get_id("Nope"), -1);
    auto id = rt::instance_create_layer(0, 0, rt::layer_get_id("Front"), t_box::objectIndex());
    // The instance takes its depth from the layer, which the fixture set to -10.
    EXPECT_EQ(rt::instance_get(id)->depth, -10);
    // An unknown layer id does not stop creation: the instance still exists.
    auto id2 = rt::instance_create_layer(0, 0, -1, t_box::objectIndex());
    EXPECT_TRUE(rt::instance_exists(id2));
}

}  // namespace
