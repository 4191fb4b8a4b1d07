// Wiring faults: reported (test builds stop at them) and harmless in release.
#include <gtest/gtest.h>

#include "core/registry.h"
#include "game/obj_gamecontroller.h"
#include "player/scr_items.h"
#include "runtime/runtime.h"
#include "support/harness.h"
#include "support/wiring_faults.h"
#include "weapons/par_playerweapon.h"

namespace {

TEST(Wiring, AScriptRunWithTheWrongSelfIsReportedAndDoesNothing) {
    test::Game g;
    // Has to exist before the faulty calls: while it lives, faults are collected for the checks
    // below instead of stopping the test.
    RecordWiringFaults faults;
    auto* gc = test::find<obj_gamecontroller>();
    ASSERT_NE(gc, nullptr);
    // Makes the game controller self for both scripts, which is the wrong kind of object for the
    // first one.
    rt::SelfScope self(gc);
    scr_item_throw();            // expects the player
    scr_load_weapon(rt::noone);  // expects a game object
    // An ASSERT, because the lines after it index the first fault.
    ASSERT_EQ(faults.faults().size(), 2u);
    EXPECT_NE(faults.faults()[0].find("par_player"), std::string::npos);
    EXPECT_NE(faults.faults()[0].find("obj_gamecontroller"), std::string::npos);
}

TEST(Wiring, AnUnknownObjectNameIsReportedAndNamedBySetup) {
    test::Game g;
    RecordWiringFaults faults;
    EXPECT_EQ(core::object("obj_no_such_thing"), rt::noone);
    ASSERT_EQ(faults.faults().size(), 1u);
    std::string missing;
    // The failed lookup above is remembered, so a later check of the whole setup can still name
    // it.
    EXPECT_TRUE(core::registry_missing(missing));
    EXPECT_NE(missing.find("object obj_no_such_thing"), std::string::npos);
    // Empties the registry so that the unknown name does not carry over into whatever runs next in
    // this process.
    core::registry_clear();
}

}  // namespace
