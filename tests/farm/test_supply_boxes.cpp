// The supply boxes: restocking, falling, the crates' offers and buying health,
// ammunition and weapons, with the purchases that must cost nothing.
#include <gtest/gtest.h>

#include "core/obj_data.h"
#include "farm/par_supplybox.h"
#include "support/farm_session_edit.h"
#include "support/farm_world.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"

namespace {

using farmtest::Farm;

// Looks the crate up by its weaponType, first match in instance order, and returns null when the
// slot has none. Tests that dereference the result at once rely on a crate having come for that
// slot.
obj_crate* crateFor(int slot) {
    for (int i = 0; i < test::count<obj_crate>(); ++i)
        if (auto* c = test::find<obj_crate>(i); c->weaponType == slot) return c;
    return nullptr;
}

// The player below the box, clicking it with the right button.
void buy(Farm& f, const par_supplybox& b) {
    // The click goes to the middle of the box's bounding box as it is now, so this works for a
    // falling box as well as one at rest. The player is placed first, because the purchase depends
    // on being in reach when the click arrives.
    const rt::BBox bb = b.bbox();
    f.standAt(b.x, 116, b.x, (bb.top + bb.bottom) / 2);
    f.rightClick(b.x, (bb.top + bb.bottom) / 2);
}

TEST(SupplyBoxes, ANewGameDropsFourCratesTheHealthAndTheAmmunitionBox) {
    Farm f;
    // Created in the first step, they move from the next; the crates' offers are fixed in the
    // second.
    f.g.step(2);
    struct Case {
        int slot;
        double x, cost;
        const char* name;
    };
    // One crate for each weapon slot, each with its own x and opening price.
    for (Case c : {Case{1, 320, 75, "Axe"}, Case{2, 356, 200, "Pistol"},
                   Case{3, 390, 200, "Shotgun"}, Case{4, 421, 300, "Uzi"}}) {
        obj_crate* crate = crateFor(c.slot);
        ASSERT_TRUE(crate) << c.slot;
        EXPECT_EQ(crate->x, c.x);
        // Created at -40 in the first step and moved one pixel by the second, hence the + 1.
        EXPECT_EQ(crate->y, -40 + 1);
        EXPECT_EQ(crate->showCost, c.cost) << c.slot;
        EXPECT_EQ(crate->showName, c.name) << c.slot;
        // The session holds each crate's instance id under its slot number.
        EXPECT_EQ(f.lc->boxes.upgradeBox[c.slot], crate->id);
    }
    auto* health = test::find<obj_healthbox>();
    auto* ammo = test::find<obj_ammobox>();
    ASSERT_TRUE(health && ammo);
    EXPECT_EQ(health->x, 620);
    // The health box starts 360 pixels higher than the crates, so it lands 360 steps after them.
    EXPECT_EQ(health->y, -400 + 1);
    EXPECT_EQ(health->showCost, 50);
    EXPECT_EQ(ammo->x, 680);
    EXPECT_EQ(ammo->showCost, 25);
}

TEST(SupplyBoxes, BoxesFallAPixelAStepAndRestOnY75) {
    Farm f;
    f.g.step();
    auto* health = test::find<obj_healthbox>();
    auto* ammo = test::find<obj_ammobox>();
    obj_crate* crate = crateFor(1);
    // Created in step 1, falling from step 2: at rest 115 and 475 steps after creation.
    f.g.step(114);
    EXPECT_EQ(ammo->y, 74);
    f.g.step();
    EXPECT_EQ(ammo->y, 75);
    EXPECT_EQ(crate->y, 75);
    // With the 115 falling steps before, this makes 475: the health box goes from -400 to 75.
    f.g.step(360);
    EXPECT_EQ(health->y, 75);
    // Further steps must not carry a landed box past 75.
    f.g.step(10);
    EXPECT_EQ(health->y, 75);
    EXPECT_EQ(ammo->y, 75);
}

TEST(SupplyBoxes, ThePistolUpgradeReplacesSlotTwoIsEquippedAndANextCrateFalls) {
    Farm f;
    // The crates need 116 steps to be created and to land, so by now they are at rest.
    f.g.step(120);
    test::set_money(f.lc->session, 250);
    // Starts on another slot, so that ending on slot 2 shows the purchase itself did the
    // equipping.
    f.p->gunEquipped = 1;
    // Kept from before the purchase, since the slot holds another instance afterwards and the old
    // one could no longer be looked up through it.
    const rt::InstanceId old = f.p->gunID[2];
    obj_crate* crate = crateFor(2);
    buy(f, *crate);
    // 250 less the price of 200.
    EXPECT_EQ(f.lc->session.money(), 50);
    EXPECT_EQ(f.p->gunLevel[2], 1);
    EXPECT_FALSE(rt::instance_exists(old));
    auto* pistol = fixture::weaponIn<obj_weapon_pistol_1>(f.p, 2);
    ASSERT_TRUE(pistol);
    EXPECT_EQ(pistol->owner, f.p->id);
    EXPECT_EQ(pistol->equipped, 1);
    EXPECT_EQ(f.p->gunEquipped, 2);
    EXPECT_EQ(f.p->ammo[2], 100) << "the slot keeps its ammunition";
    // Looked up again, because the crate that was bought is gone and the old pointer must not be
    // used.
    obj_crate* next = crateFor(2);
    ASSERT_TRUE(next) << "replaced in the step it went";
    // A new crate has neither moved nor fixed its offer in the step it is created, so its height,
    // name and price are read one step later.
    f.g.step();
    EXPECT_EQ(next->x, 356);
    EXPECT_EQ(next->y, -40 + 1);
    EXPECT_EQ(next->showName, "Beagle");
    EXPECT_EQ(next->showCost, 300);
}

TEST(SupplyBoxes, NoCrateComesForASlotAtLevelTwo) {
    Farm f;
    // Set before the first step, because that is when the crates are created and the slot's level
    // decides whether one comes.
    f.p->gunLevel[4] = 2;
    f.g.step(5);
    EXPECT_EQ(crateFor(4), nullptr);
    EXPECT_EQ(test::count<obj_crate>(), 3);
}

TEST(SupplyBoxes, AnEmptySlotGetsItsLevelZeroWeaponWithAClipNoFullerThanItsAmmunition) {
    Farm f;
    f.g.step(120);
    // Exactly the price of 200, so having just enough money is accepted.
    test::set_money(f.lc->session, 200);
    // Fewer rounds than the shotgun's clip would hold, so the new weapon must come with 3 and not
    // a full clip.
    f.p->ammo[3] = 3;
    buy(f, *crateFor(3));
    EXPECT_EQ(f.lc->session.money(), 0);
    EXPECT_EQ(f.p->gunLevel[3], 0);
    auto* shotgun = fixture::weaponIn<obj_weapon_shotgun_0>(f.p, 3);
    ASSERT_TRUE(shotgun);
    EXPECT_EQ(f.p->gunEquipped, 3);
    EXPECT_EQ(shotgun->shotsRemaining, 3);
}

TEST(SupplyBoxes, ABoughtMeleeWeaponKeepsItsFullClip) {
    // The melee reserve is 1, but melee spends nothing: the Axe's clip is not cut to it.
    Farm f;
    f.g.step(120);
    test::set_money(f.lc->session, 75);
    buy(f, *crateFor(1));
    auto* axe = fixture::weaponIn<obj_weapon_melee_1>(f.p, 1);
    ASSERT_TRUE(axe);
    EXPECT_EQ(f.p->ammo[1], 1);
    EXPECT_EQ(axe->shotsRemaining, axe->clipSize);
}

TEST(SupplyBoxes, ATwoRoundShotWithOneRoundLeftLeavesClipAndAmmunitionAtZero) {
    Farm f;
    f.g.step(120);
    auto* dbl = fixture::giveWeapon<obj_weapon_shotgun_1>(f.p, 1);
    fixture::equip(f.p, 3);
    // One round in both the clip and the reserve, for a weapon that spends two: plain subtraction
    // would leave -1 in each.
    dbl->shotsRemaining = 1;
    f.p->ammo[3] = 1;
    // No delay left, so the weapon can fire in the very next step.
    dbl->shotDelay = 0;
    f.g.buttonDown(rt::mb_left);
    f.g.step();
    f.g.buttonUp(rt::mb_left);
    EXPECT_GT(test::count<obj_shot_player>(), 0) << "it fires";
    EXPECT_EQ(dbl->shotsRemaining, 0);
    EXPECT_EQ(f.p->ammo[3], 0);
}

TEST(SupplyBoxes, PurchasesAndTheRefusalsThatCostNothing) {
    struct Case {
        const char* what;
        rt::ObjectIndex box;
        double money, hp, equipped, ammo2;
        double moneyAfter, hpAfter, ammo2After;
    };
    const rt::ObjectIndex H = obj_healthbox::objectIndex(), A = obj_ammobox::objectIndex();
    // Health adds 3 up to 6, so 2 becomes 5 and 5 stops at 6. Ammunition adds 40 up to 200, so 100
    // becomes 140 and 190 stops at 200. The rows with 49 and 24 are one short of the prices, 50
    // and 25.
    const Case cases[] = {
        {"health with exactly 50 at 5 of 6", H, 50, 5, 2, 100, 0, 6, 100},
        {"health at 2 of 6", H, 80, 2, 2, 100, 30, 5, 100},
        {"health at full", H, 80, 6, 2, 100, 80, 6, 100},
        {"health with 49", H, 49, 5, 2, 100, 49, 5, 100},
        {"ammunition, 190 of 200", A, 30, 6, 2, 190, 5, 6, 200},
        {"ammunition, 100 of 200", A, 30, 6, 2, 100, 5, 6, 140},
        {"ammunition for the melee slot", A, 30, 6, 1, 100, 30, 6, 100},
        {"ammunition, holstered", A, 30, 6, 0, 100, 30, 6, 100},
        {"ammunition, a full slot", A, 30, 6, 2, 200, 30, 6, 200},
        {"ammunition with 24", A, 24, 6, 2, 100, 24, 6, 100},
    };
    for (const Case& c : cases) {
        // A new farm for every row, so no purchase carries over into the next.
        Farm f;
        f.g.step(480);  // all at rest
        auto* b = rt::instance_of<par_supplybox>(rt::instance_get(c.box)->id);
        test::set_money(f.lc->session, c.money);
        f.p->hp = c.hp;
        f.p->gunEquipped = c.equipped;
        f.p->ammo[2] = c.ammo2;
        // Copied out now, because a bought box is destroyed and b must not be read after the
        // click.
        const rt::InstanceId id = b->id;
        buy(f, *b);
        // A row counts as a purchase when its money column changes; every refusal must leave the
        // money as it was.
        const bool bought = !rt::realEq(c.money, c.moneyAfter);
        EXPECT_NEAR(f.lc->session.money(), c.moneyAfter, 1e-9) << c.what;
        EXPECT_EQ(f.p->hp, c.hpAfter) << c.what;
        EXPECT_EQ(f.p->ammo[2], c.ammo2After) << c.what;
        EXPECT_EQ(rt::instance_exists(id), !bought) << c.what << ": a refused box stays";
        EXPECT_EQ(f.p->gunEquipped, c.equipped) << c.what << ": buying does not holster";
        if (c.box == H && bought) {
            // The counter is set to 120 and has already lost one by the time the click returns.
            EXPECT_EQ(f.p->showHealth, 120 - 1) << c.what;
        }
    }
}

TEST(SupplyBoxes, ABoxCanBeBoughtWhileItIsStillFalling) {
    Farm f;
    // One step to create the box and 90 to fall: it is at 50, still 25 above its resting place.
    f.g.step(91);
    auto* ammo = test::find<obj_ammobox>();
    ASSERT_LT(ammo->y, 75);
    test::set_money(f.lc->session, 25);
    buy(f, *ammo);
    EXPECT_EQ(f.lc->session.money(), 0);
    EXPECT_EQ(f.p->ammo[2], 140);
}

TEST(SupplyBoxes, ACrateSetUpWithThePlayerGoneOffersNothingAndSellsNothing) {
    Farm f;
    f.g.step();
    // Removed after the crates are created in step 1 but before step 2, when they would fix their
    // offers. From here on f.p must not be used.
    rt::instance_destroy(f.p->id);
    f.g.step(3);  // the crates' Alarm 0 finds no player
    for (int i = 0; i < test::count<obj_crate>(); ++i) {
        auto* c = test::find<obj_crate>(i);
        EXPECT_EQ(c->showSprite, rt::noone);
        EXPECT_FALSE(c->hasOffer());
    }
    EXPECT_EQ(test::count<obj_healthbox>(), 1) << "the other boxes go on without a player";
}

}  // namespace

namespace {

TEST(SupplyBoxes, ABoxIsDrawnAboveItsShadowOnY75WithItsPriceAndItsNameWhenPointedAt) {
    Farm f;
    fixture::Recorder rec;
    // The recorder is a local declared after the farm and so is destroyed before it. It has to be
    // detached again at the end of the test, or the world would keep a pointer to a dead renderer.
    rt::world_set_renderer(&rec);
    f.g.step(60);  // the health box is still far above the field
    auto* health = test::find<obj_healthbox>();
    // The drawer holds the id and looks the box up at each drawing, instead of keeping a pointer.
    const rt::InstanceId id = health->id;
    bool pointed = false;  // the drawing clears `selected`, so the drawer sets it for itself
    fixture::makeDrawer(rec, [id, &pointed] {
        rt::instance_of<par_supplybox>(id)->selected = pointed;
        fixture::runAs(id, &scr_draw_crate);
    });
    struct Case {
        bool selected;
    };
    // Counts of pure green quads, indexed by whether the box was pointed at: 0 for no, 1 for yes.
    std::size_t lime[2] = {0, 0};
    for (Case c : {Case{false}, Case{true}}) {
        pointed = c.selected;
        f.g.step();
        const int shadow = rt::sprite_find("spr_shadow");
        auto shadows = rec.spriteQuads(shadow);
        ASSERT_EQ(shadows.size(), 1u);
        // The shadow lies on 75 however high the box is, while the icon below follows the box's
        // own y.
        EXPECT_EQ(fixture::Recorder::originY(shadows[0], shadow), 75) << "the landing spot";
        auto icon = rec.spriteQuads(rt::sprite_find("spr_icon_health"));
        ASSERT_EQ(icon.size(), 1u);
        EXPECT_EQ(fixture::Recorder::originY(icon[0], rt::sprite_find("spr_icon_health")),
                  health->y - 16);
        lime[c.selected] = rec.coloured(0, 255, 0).size();
        EXPECT_EQ(health->selected, 0) << "cleared by the drawing";
    }
    // At least one quad for each of the three characters of the price.
    EXPECT_GE(lime[0], 3u) << "the price, $50";
    EXPECT_GT(lime[1], lime[0] + 4)
        << "and the name, Health, while pointed at (the box tinted too)";
    rt::world_set_renderer(nullptr);
}

}  // namespace
