// What a right-click tells the player: every refusal a player can mend plays
// the refusal sound and puts its word over the thing clicked, and changes
// nothing; money spent plays the purchase sound. None of it is game state.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "farm/farm_assets.h"
#include "farm/par_supplybox.h"
#include "fx/feedback.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "support/farm_session_edit.h"
#include "support/farm_world.h"

namespace {

using farmtest::Farm;

// True while any voice of that sound is active, whenever it started; it cannot tell a new sound
// from one still ringing. Onsets below is for that.
bool playing(const char* sound) {
    const int asset = rt::sound_find(sound);
    for (const rt::AudioVoiceInfo& v : rt::audio_debug_voices())
        if (v.sound == asset) return true;
    return false;
}

// The reason is compared only on cues marked as refusals; on the others why does not count.
bool cueGiven(Refusal why) {
    for (const FeedbackCue& c : feedback_cues())
        if (c.refusal && c.why == why) return true;
    return false;
}

// What a refusal must leave alone, taken before and after a click. The defaulted comparison is
// exact, doubles included, so even a tiny change shows. Slots are indexed from 1, and element 0
// stays zero in every snapshot.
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
        // An empty slot is recorded as -1, so losing a weapon with an empty clip still shows as a
        // change from 0.
        h.clip[k] = w ? w->shotsRemaining : -1;
    }
    return h;
}

// Gives an instance of that object as its base type. The result of the lookup is dereferenced at
// once, so a box of that kind must exist.
par_supplybox* box(rt::ObjectIndex obj) {
    return rt::instance_of<par_supplybox>(rt::instance_get(obj)->id);
}

// The crate for slot 2, or null when there is none.
obj_crate* pistolCrate() {
    for (int i = 0; i < test::count<obj_crate>(); ++i)
        if (auto* c = test::find<obj_crate>(i); c->weaponType == 2) return c;
    return nullptr;
}

// The mouse on the middle of the box, the player below it in reach (or not).
void clickBox(Farm& f, const par_supplybox& b, double playerY = 116) {
    // The click lands on the box whatever playerY is; only the player's distance changes. The
    // default of 116 is in reach of a box at rest, and 200 is too far.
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
    // Each setUp leaves just one reason to refuse, so the cue can be matched to it. The lambdas
    // capture nothing, which lets them be stored as plain function pointers.
    const Case cases[] = {
        {"a crate without the money", Refusal::money,
         [](Farm& f) { test::set_money(f.lc->session, 199); },
         [](Farm& f) { clickBox(f, *pistolCrate()); }},
        {"health without the money", Refusal::money,
         [](Farm& f) {
             test::set_money(f.lc->session, 49);
             // Below full health, which would be a reason to refuse of its own.
             f.p->hp = 4;
         },
         [](Farm& f) { clickBox(f, *box(obj_healthbox::objectIndex())); }},
        {"health at full", Refusal::healthFull,
         [](Farm& f) { test::set_money(f.lc->session, 500); },
         [](Farm& f) { clickBox(f, *box(obj_healthbox::objectIndex())); }},
        {"ammunition without the money", Refusal::money,
         [](Farm& f) {
             test::set_money(f.lc->session, 24);
             // Room left in the slot, so that only the missing coin can be the reason.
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
             // Enough money and room for more rounds, so distance is all that is left to refuse
             // on.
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
        // The set-up changes money, health and ammunition itself, so it has to run before the
        // first snapshot.
        c.setUp(f);
        // A seed thrown where it cannot be planted still flies: only the hands change.
        const bool seed = rt::realEq(f.p->heldItem, kItemSeed);
        Holdings before = holdings(f);
        c.click(f);
        Holdings after = holdings(f);
        // Takes the held item out of the comparison for the seed case; everything else must still
        // match.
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
    // Partly grown: enough to have something to lose, too little to be harvested.
    plant->fruitGrowth = 40;
    f.standAt(plant->x, plant->y + 20, plant->x, plant->y - 10);
    f.rightClick(plant->x, plant->y - 10);
    EXPECT_EQ(f.p->heldItem, kItemNone);
    EXPECT_EQ(plant->fruitGrowth, 0) << "the unripe harvest still costs the fruit";
    EXPECT_TRUE(playing("snd_refuse"));
    EXPECT_TRUE(cueGiven(Refusal::unripe));
}

TEST(Feedback, APurchaseIsHeardAndARefusedBoxShakesForLessThanASecondUnderAWordThatStands) {
    Farm f;
    f.g.step(480);
    // Enough for one box at 25 but not two: the first click buys and leaves 5, the second is
    // refused.
    test::set_money(f.lc->session, 30);
    f.p->ammo[2] = 50;
    auto* ammo = box(obj_ammobox::objectIndex());
    clickBox(f, *ammo);
    EXPECT_TRUE(playing("snd_purchase"));
    EXPECT_FALSE(playing("snd_refuse"));
    EXPECT_NEAR(f.lc->session.money(), 5, 1e-9);

    f.g.step(200);  // the sound is over; the next box is in
    // Fetched again, because the purchase destroyed the first box.
    auto* next = box(obj_ammobox::objectIndex());
    clickBox(f, *next);
    // Read just after the click, when the shake has hardly begun to run down.
    EXPECT_GT(feedback_refusal_left(next->id), 0.9);
    f.g.step(60);
    EXPECT_EQ(feedback_refusal_left(next->id), 0);
    // The word stands 1.2 s from the click (a step ago), then fades over 0.3 s.
    ASSERT_EQ(feedback_cues().size(), 1u);
    // One step taken by the click and the 60 since.
    EXPECT_EQ(rt::world_step_count() - feedback_cues()[0].step, 61);
    // Now 89 steps old. At 60 steps a second the word is over at 1.5 s, which is 90 steps, so it
    // is still there here and gone after one more.
    f.g.step(28);
    EXPECT_FALSE(feedback_cues().empty());
    f.g.step(1);
    EXPECT_TRUE(feedback_cues().empty());
}

TEST(Feedback, ACueIsOverWhenTheRoomChanges) {
    Farm f;
    f.g.step(480);
    // The player is at full health, so this click is refused and leaves a cue to clear.
    clickBox(f, *box(obj_healthbox::objectIndex()));
    ASSERT_FALSE(feedback_cues().empty());
    rt::room_goto(rt::room_find("room_menu"));
    f.g.step();
    EXPECT_TRUE(feedback_cues().empty());
}

}  // namespace

namespace {

// Whether `sound` began in the step just taken: it plays now and did not a step ago.
struct Onsets {
    // Voice instances, not sounds: a tick still ringing from an earlier case is in the set, while
    // a second tick gets a new instance and counts as begun.
    std::set<int> before;
    // Call this right before the step to be judged; began compares with the voices noted here.
    void mark() {
        before.clear();
        for (const rt::AudioVoiceInfo& v : rt::audio_debug_voices()) before.insert(v.instance);
    }
    bool began(const char* sound) const {
        const int asset = rt::sound_find(sound);
        for (const rt::AudioVoiceInfo& v : rt::audio_debug_voices())
            if (v.sound == asset && !before.count(v.instance)) return true;
        return false;
    }
};

TEST(Feedback, TheClockIsHeardTickingTheLastTenSecondsOfADayAndAtDuskAndDawn) {
    Farm f;
    FarmSession& s = f.lc->session;
    // With 60 steps to a second, a tick belongs to the step that reaches a whole second from ten
    // down to one. 601 becomes 600 and ticks, 661 becomes 660 and is too early, 590 becomes 589
    // and lies between two. At 1 the step reaches zero, and dusk or dawn sounds instead.
    const struct Case {
        const char* what;
        bool day;
        double leftBefore;  // the step takes one off
        const char* sound;  // begun by the step, or nullptr for none
    } cases[] = {
        {"eleven seconds to dusk", true, 661, nullptr},
        {"ten seconds to dusk", true, 601, "snd_tick"},
        {"between two seconds", true, 590, nullptr},
        {"the last second", true, 61, "snd_tick"},
        {"night falls", true, 1, "snd_dusk"},
        {"the night's last ten seconds are not counted", false, 601, nullptr},
        {"dawn", false, 1, "snd_dawn"},
    };
    for (const Case& c : cases) {
        s.setClock(c.day, 1, c.leftBefore);
        Onsets o;
        o.mark();
        f.g.step();
        // All three sounds are tried in every case, so a wrong sound fails as well as a missing
        // one. A null expected sound stops at the && before it could be made into a string.
        for (const char* sound : {"snd_tick", "snd_dusk", "snd_dawn"})
            EXPECT_EQ(o.began(sound), c.sound && std::string(c.sound) == sound)
                << c.what << ": " << sound;
    }
}

}  // namespace

namespace {

// A refused box's word stands above its name (drawn, bottom-aligned, 46 above
// the box's origin while the box is pointed at), and its price flashes red
// only when the money is short.
TEST(Feedback, ARefusalsWordStandsAboveTheBoxsNameAndOnlyNoMoneyReddensThePrice) {
    const struct Case {
        const char* what;
        Refusal why;
        double money, playerY;
        bool red;
    } cases[] = {
        {"no money", Refusal::money, 10, 116, true},
        {"health full", Refusal::healthFull, 500, 116, false},
        {"too far", Refusal::tooFar, 500, 260, false},
    };
    for (const Case& c : cases) {
        Farm f;
        f.g.step(480);
        test::set_money(f.lc->session, c.money);
        // Without this the player would be at full health, which is another reason to refuse.
        if (c.why == Refusal::money) f.p->hp = 3;
        auto* health = box(obj_healthbox::objectIndex());
        clickBox(f, *health, c.playerY);
        ASSERT_TRUE(cueGiven(c.why)) << c.what;
        // A reference into the list of cues, used only before the next step can change that list.
        const FeedbackCue& cue = feedback_cues().back();
        EXPECT_EQ(cue.x, health->x) << c.what;
        EXPECT_EQ(cue.y, health->cueY()) << c.what;
        // Text is measured in the current font, so the label font must be set before
        // string_height.
        rt::draw_set_font(farmAssets.fontLabel);
        // y grows downwards, so above the name means smaller: the name's bottom is 46 over the
        // box's origin, and its top is one text height higher.
        EXPECT_LT(cue.y, health->y - 46 - rt::string_height(health->showName))
            << c.what << ": clear of the name";

        fixture::Recorder rec;
        rt::world_set_renderer(&rec);
        fixture::makeDrawer(rec, [&] {
            // The painting runs with the box as the current instance, since the script draws
            // whichever instance it is run for.
            rt::with(health->id, [](rt::Instance&) {
                rt::script_execute(rt::draw_script_parts(&scr_draw_crate).paint);
            });
        });
        // A flash is not red in every frame, so red is gathered over 20 steps; one red quad in any
        // of them is enough.
        bool red = false;
        for (int i = 0; i < 20; ++i) {
            f.g.step();
            red = red || !rec.coloured(255, 0, 0).empty();
        }
        // Detached before rec goes out of scope at the end of this case.
        rt::world_set_renderer(nullptr);
        EXPECT_EQ(red, c.red) << c.what;
    }
}

}  // namespace
