// What a right-click tells the player: every refusal a player can mend plays
// the refusal sound and puts its word over the thing clicked, and changes
// nothing; money spent plays the purchase sound. None of it is game state.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "farm/par_supplybox.h"
#include "fx/feedback.h"
#include "runtime/audio.h"
#include "support/farm_session_edit.h"
#include "support/farm_world.h"

namespace {

using farmtest::Farm;

bool playing(const char* sound) {
    const int asset = rt::sound_find(sound);
    for (const rt::AudioVoiceInfo& v : rt::audio_debug_voices())
        if (v.sound == asset) return true;
    return false;
}

bool cueGiven(Refusal why) {
    for (const FeedbackCue& c : feedback_cues())
        if (c.refusal && c.why == why) return true;
    return false;
}

struct Holdings {
    double money;
    std::array<double, 5> level, ammo, clip;
    double hp, held;
    bool operator==(const Holdings&) const = default;
};

Holdings holdings(const Farm& f) {
    Holdings h{f.lc->session.money(), {}, {}, {}, f.p->hp, f.p->heldItem};
    for (int k = 1; k <= 4; ++k) {
        h.level[k] = f.p->gunLevel[k];
        h.ammo[k] = f.p->ammo[k];
        auto* w = fixture::weaponIn<par_playerweapon>(f.p, k);
        h.clip[k] = w ? w->shotsRemaining : -1;
    }
    return h;
}

par_supplybox* box(rt::ObjectIndex obj) {
    return rt::instance_of<par_supplybox>(rt::instance_get(obj)->id);
}

obj_crate* pistolCrate() {
    for (int i = 0; i < test::count<obj_crate>(); ++i)
        if (auto* c = test::find<obj_crate>(i); c->weaponType == 2) return c;
    return nullptr;
}

// The mouse on the middle of the box, the player below it in reach (or not).
void clickBox(Farm& f, const par_supplybox& b, double playerY = 116) {
    const rt::BBox bb = b.bbox();
    const double my = (bb.top + bb.bottom) / 2;
    f.standAt(b.x, playerY, b.x, my);
    f.rightClick(b.x, my);
}

TEST(Feedback, EveryRefusalIsHeardAndSeenAndChangesNothing) {
    struct Case {
        const char* what;
        Refusal why;
        void (*setUp)(Farm&);
        void (*click)(Farm&);
    };
    const Case cases[] = {
        {"a crate without the money", Refusal::money,
         [](Farm& f) { test::set_money(f.lc->session, 199); },
         [](Farm& f) { clickBox(f, *pistolCrate()); }},
        {"health without the money", Refusal::money,
         [](Farm& f) {
             test::set_money(f.lc->session, 49);
             f.p->hp = 4;
         },
         [](Farm& f) { clickBox(f, *box(obj_healthbox::objectIndex())); }},
        {"health at full", Refusal::healthFull,
         [](Farm& f) { test::set_money(f.lc->session, 500); },
         [](Farm& f) { clickBox(f, *box(obj_healthbox::objectIndex())); }},
        {"ammunition without the money", Refusal::money,
         [](Farm& f) {
             test::set_money(f.lc->session, 24);
             f.p->ammo[2] = 50;
         },
         [](Farm& f) { clickBox(f, *box(obj_ammobox::objectIndex())); }},
        {"ammunition with the pitchfork", Refusal::melee,
         [](Farm& f) {
             test::set_money(f.lc->session, 500);
             fixture::equip(f.p, 1);
         },
         [](Farm& f) { clickBox(f, *box(obj_ammobox::objectIndex())); }},
        {"ammunition holstered", Refusal::holstered,
         [](Farm& f) {
             test::set_money(f.lc->session, 500);
             f.p->gunEquipped = 0;
         },
         [](Farm& f) { clickBox(f, *box(obj_ammobox::objectIndex())); }},
        {"ammunition for a full slot", Refusal::slotFull,
         [](Farm& f) {
             test::set_money(f.lc->session, 500);
             f.p->ammo[2] = f.p->ammoMax[2];
         },
         [](Farm& f) { clickBox(f, *box(obj_ammobox::objectIndex())); }},
        {"a box out of reach", Refusal::tooFar,
         [](Farm& f) {
             test::set_money(f.lc->session, 500);
             f.p->ammo[2] = 50;
         },
         [](Farm& f) { clickBox(f, *box(obj_ammobox::objectIndex()), 200); }},
        {"a seed on a planted cell", Refusal::cellTaken,
         [](Farm& f) {
             f.plantAt(15, 9);
             f.p->heldItem = kItemSeed;
         },
         [](Farm& f) {
             f.standAt(490, 330, 490, 300);
             f.rightClick(490, 300);
         }},
    };
    for (const Case& c : cases) {
        Farm f;
        f.g.step(480);  // the boxes at rest
        c.setUp(f);
        // A seed thrown where it cannot be planted still flies: only the hands change.
        const bool seed = rt::realEq(f.p->heldItem, kItemSeed);
        Holdings before = holdings(f);
        c.click(f);
        Holdings after = holdings(f);
        if (seed) before.held = after.held;
        EXPECT_EQ(after, before) << c.what;
        EXPECT_TRUE(playing("snd_refuse")) << c.what;
        EXPECT_FALSE(playing("snd_purchase")) << c.what;
        EXPECT_TRUE(cueGiven(c.why)) << c.what;
    }
}

TEST(Feedback, AnUnripePlantIsToldAndStillLosesItsFruit) {
    Farm f;
    obj_plant* plant = f.plantAt(15, 9);
    plant->fruitGrowth = 40;
    f.standAt(plant->x, plant->y + 20, plant->x, plant->y - 10);
    f.rightClick(plant->x, plant->y - 10);
    EXPECT_EQ(f.p->heldItem, kItemNone);
    EXPECT_EQ(plant->fruitGrowth, 0) << "the unripe harvest still costs the fruit";
    EXPECT_TRUE(playing("snd_refuse"));
    EXPECT_TRUE(cueGiven(Refusal::unripe));
}

TEST(Feedback, APurchaseIsHeardAndARefusedBoxShakesForLessThanASecond) {
    Farm f;
    f.g.step(480);
    test::set_money(f.lc->session, 30);
    f.p->ammo[2] = 50;
    auto* ammo = box(obj_ammobox::objectIndex());
    clickBox(f, *ammo);
    EXPECT_TRUE(playing("snd_purchase"));
    EXPECT_FALSE(playing("snd_refuse"));
    EXPECT_NEAR(f.lc->session.money(), 5, 1e-9);

    f.g.step(200);  // the sound is over; the next box is in
    auto* next = box(obj_ammobox::objectIndex());
    clickBox(f, *next);
    EXPECT_GT(feedback_refusal_left(next->id), 0.9);
    f.g.step(60);
    EXPECT_EQ(feedback_refusal_left(next->id), 0);
    EXPECT_TRUE(feedback_cues().empty());
}

TEST(Feedback, ACueIsOverWhenTheRoomChanges) {
    Farm f;
    f.g.step(480);
    clickBox(f, *box(obj_healthbox::objectIndex()));
    ASSERT_FALSE(feedback_cues().empty());
    rt::room_goto(rt::room_find("room_menu"));
    f.g.step();
    EXPECT_TRUE(feedback_cues().empty());
}

}  // namespace
