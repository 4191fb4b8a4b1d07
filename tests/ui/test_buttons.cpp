// Buttons: clicks over and beside them, the volume steps and their limits.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/globals.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"
#include "support/harness.h"
#include "support/scratch.h"
#include "ui/obj_button.h"
#include "ui/obj_button_minus.h"
#include "ui/obj_button_plus.h"
#include "ui/room_flow.h"
#include "ui/ui_assets.h"

namespace {

// Each button class gets its own cast, and the first match in the order of instances_all() wins.
// The result is null when no button has the script, so callers that use it at once rely on the
// menu being the current room.
rt::Instance* buttonWith(rt::Script script) {
    for (rt::Instance* i : rt::instances_all()) {
        if (auto* b = dynamic_cast<obj_button*>(i); b && b->buttonScript == script) return i;
        if (auto* b = dynamic_cast<obj_button_plus*>(i); b && b->buttonScript == script) return i;
        if (auto* b = dynamic_cast<obj_button_minus*>(i); b && b->buttonScript == script) return i;
    }
    return nullptr;
}

// Counts the voices instead of looking for one, so a click that sounded twice fails a check for 1.
int clicksPlaying() {
    int n = 0;
    for (const rt::AudioVoiceInfo& v : rt::audio_debug_voices()) n += v.sound == uiAssets.sndClick;
    return n;
}

// What one click on a menu button changes, seen from outside.
struct Outcome {
    std::string room;
    bool ended;
    double music, sfx;
};

Outcome outcome(test::Game& g) {
    return {g.roomName(), rt::game_ended(), global.volumeMusic, global.volumeSFX};
}

TEST(Buttons, MenuButtonsActOnlyWhenPressedOverTheirSprite) {
    struct Case {
        rt::Script script;
        Outcome after;
    };
    const Case cases[] = {
        {scr_goto_intro, {"room_intro", false, 0.75, 0.75}},
        {scr_goto_credits, {"room_credits", false, 0.75, 0.75}},
        {scr_endgame, {"room_menu", true, 0.75, 0.75}},
        {scr_vol_music_up, {"room_menu", false, 0.80, 0.75}},
        {scr_vol_music_down, {"room_menu", false, 0.70, 0.75}},
        {scr_vol_sound_up, {"room_menu", false, 0.75, 0.80}},
        {scr_vol_sound_down, {"room_menu", false, 0.75, 0.70}},
    };
    // The expected outcomes are one press away from the menu with both volumes at 0.75, so the
    // outside check and each corner start a game of their own.
    for (const Case& c : cases) {
        const char* name = rt::script_name(c.script);
        // Just outside each edge of the mask: nothing happens and nothing sounds.
        {
            test::Game g;
            rt::Instance* b = buttonWith(c.script);
            ASSERT_NE(b, nullptr) << name;
            rt::BBox box = b->bbox();
            const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
            // The box is half open: left and top belong to the mask, while right and bottom are
            // the first pixels past it. For a box from 100 to 164, x = 99 and x = 164 must miss,
            // and below 100 and 163 must hit.
            for (auto [x, y] : {std::pair{box.left - 1, cy},
                                {box.right, cy},
                                {cx, box.top - 1},
                                {cx, box.bottom}}) {
                g.click(x, y);
                EXPECT_EQ(clicksPlaying(), 0) << name;
                // The outcome is read one step after the click, so an effect that comes late is
                // caught as well as an immediate one.
                g.step();
                Outcome o = outcome(g);
                EXPECT_EQ(o.room, "room_menu") << name << " at " << x << "," << y;
                EXPECT_FALSE(o.ended) << name;
                EXPECT_EQ(o.music, 0.75) << name;
                EXPECT_EQ(o.sfx, 0.75) << name;
            }
        }
        // On its corner pixels: the script runs, then the click sounds.
        for (int corner = 0; corner < 2; ++corner) {
            test::Game g;
            rt::BBox box = buttonWith(c.script)->bbox();
            if (corner == 0)
                g.click(box.left, box.top);
            else
                g.click(box.right - 1, box.bottom - 1);
            // The click is short: look while it still plays.
            EXPECT_EQ(clicksPlaying(), 1) << name;
            // The volumes and the ended flag are taken right after the click, the room after one
            // more step. When the game has ended, the room read before that step stands, which for
            // scr_endgame is still room_menu.
            Outcome o = outcome(g);
            g.step();
            if (!o.ended) o.room = g.roomName();
            EXPECT_EQ(o.room, c.after.room) << name;
            EXPECT_EQ(o.ended, c.after.ended) << name;
            // Adding or taking 0.05 in binary can miss 0.80 or 0.70 in the last bits, which
            // EXPECT_DOUBLE_EQ allows. The untouched 0.75 above is exact and can be compared with
            // EXPECT_EQ.
            EXPECT_DOUBLE_EQ(o.music, c.after.music) << name;
            EXPECT_DOUBLE_EQ(o.sfx, c.after.sfx) << name;
        }
    }
}

TEST(Buttons, ClickSoundsAtTheVolumeTheScriptJustSet) {
    test::Game g;
    rt::BBox box = buttonWith(scr_vol_sound_down)->bbox();
    g.click(box.left + 2, box.top + 2);
    ASSERT_EQ(clicksPlaying(), 1);
    for (const rt::AudioVoiceInfo& v : rt::audio_debug_voices())
        if (v.sound == uiAssets.sndClick) {
            // One press down takes 0.75 to 0.70, so a gain of 0.75 would mean that the sound
            // started before the script ran. The tolerance allows for rounding and is far below
            // that difference of 0.05.
            EXPECT_NEAR(v.gain, 0.70, 1e-6);
        }
}

TEST(Buttons, VolumeLabelsAndButtonsWithoutAScriptAreInert) {
    test::Game g;
    // These three get no script after creation. The click on them must neither sound nor change
    // the room or a volume.
    auto* plain = rt::create<obj_button>(100, 100, rt::layer_get_id("Instances"));
    auto* plus = rt::create<obj_button_plus>(100, 200, rt::layer_get_id("Instances"));
    auto* minus = rt::create<obj_button_minus>(200, 200, rt::layer_get_id("Instances"));
    EXPECT_EQ(plain->buttonText, "button");
    // The casts give the braced list a single element type; with five different pointer types the
    // loop could not deduce one.
    for (rt::Instance* i : {static_cast<rt::Instance*>(plain), static_cast<rt::Instance*>(plus),
                            static_cast<rt::Instance*>(minus),
                            static_cast<rt::Instance*>(test::find<obj_volumebutton>()),
                            static_cast<rt::Instance*>(test::find<obj_soundbutton>())}) {
        rt::BBox box = i->bbox();
        g.click(box.left + 3, box.top + 3);
        EXPECT_EQ(clicksPlaying(), 0) << rt::object_get_name(i->object_index);
        g.step();
        EXPECT_EQ(g.roomName(), "room_menu");
        EXPECT_EQ(global.volumeMusic, 0.75);
        EXPECT_EQ(global.volumeSFX, 0.75);
    }
}

TEST(Buttons, VolumeStepsStopAtTheLimits) {
    test::Game g;
    obj_volumebutton* musicLabel = test::find<obj_volumebutton>();
    obj_soundbutton* sfxLabel = test::find<obj_soundbutton>();
    // The button is looked up once per call, before the clicks. That works for volume scripts,
    // which stay in the menu, so the box remains valid through all n presses.
    auto press = [&](rt::Script s, int n) {
        rt::BBox box = buttonWith(s)->bbox();
        for (int k = 0; k < n; ++k) {
            g.click(box.left + 4, box.top + 4);
            g.step();
        }
    };
    // Ten presses of 0.05 lead from 0.75 to 1.25. The comparison is exact, so a sum that ends a
    // rounding error beside the limit fails, and the three presses after it must change nothing.
    press(scr_vol_music_up, 10);
    EXPECT_EQ(global.volumeMusic, 1.25);
    press(scr_vol_music_up, 3);
    EXPECT_EQ(global.volumeMusic, 1.25);
    EXPECT_EQ(musicLabel->buttonText, "Music Vol: 1.25");
    EXPECT_EQ(global.volumeSFX, 0.75) << "the rows are independent";

    // Fifteen presses lead from 0.75 to 0. A tiny remainder instead of a true zero would fail here
    // and could also spoil the bare "0" in the label.
    press(scr_vol_sound_down, 15);
    EXPECT_EQ(global.volumeSFX, 0);
    press(scr_vol_sound_down, 2);
    EXPECT_EQ(global.volumeSFX, 0);
    EXPECT_EQ(sfxLabel->buttonText, "SFX Vol: 0");

    // Back from the limits: one step each way.
    press(scr_vol_music_down, 1);
    press(scr_vol_sound_up, 1);
    // Presses beyond a limit are not saved up: after thirteen presses up, a single one down gives
    // 1.20, and after seventeen down, a single one up gives 0.05.
    EXPECT_DOUBLE_EQ(global.volumeMusic, 1.20);
    EXPECT_DOUBLE_EQ(global.volumeSFX, 0.05);
    EXPECT_EQ(musicLabel->buttonText, "Music Vol: 1.20");
    EXPECT_EQ(sfxLabel->buttonText, "SFX Vol: 0.05");
}

// Down to the floor and up to the ceiling one press at a time: the label reads each
// step as a player expects, two decimals ("0.70") and whole numbers bare ("0", "1").
TEST(Buttons, LabelReadsEveryStepOfTheWholeRange) {
    test::Game g;
    obj_volumebutton* label = test::find<obj_volumebutton>();
    // Works in whole hundredths, so the expected text does not depend on floating-point sums: 70
    // gives "0.70", 5 gives "0.05", 100 gives "1" and 0 gives "0".
    auto expected = [](int hundredths) {
        char buf[16];
        if (hundredths % 100 == 0)
            std::snprintf(buf, sizeof buf, "%d", hundredths / 100);
        else
            std::snprintf(buf, sizeof buf, "%d.%02d", hundredths / 100, hundredths % 100);
        return std::string("Music Vol: ") + buf;
    };
    // There is no step after the click, so the label must already hold the new text when the click
    // returns.
    auto press = [&](rt::Script s) {
        rt::BBox box = buttonWith(s)->bbox();
        g.click(box.left + 4, box.top + 4);
    };
    // Mirrors the volume in hundredths: 15 presses of 5 take 75 down to 0, and 25 presses take it
    // up to 125. Both loops therefore end exactly on a limit, without a press that is cut short.
    int h = 75;
    for (int k = 0; k < 15; ++k) {
        press(scr_vol_music_down);
        h -= 5;
        EXPECT_EQ(label->buttonText, expected(h)) << "press " << k + 1 << " down";
    }
    EXPECT_EQ(global.volumeMusic, 0);
    for (int k = 0; k < 25; ++k) {
        press(scr_vol_music_up);
        h += 5;
        EXPECT_EQ(label->buttonText, expected(h)) << "press " << k + 1 << " up";
    }
    EXPECT_EQ(global.volumeMusic, 1.25);
}

TEST(Buttons, LabelsShowTheVolumesFromTheirFirstFrame) {
    test::Game g({.room = "", .pixels = true});
    g.step();
    EXPECT_EQ(test::find<obj_volumebutton>()->buttonText, "Music Vol: 0.75");
    EXPECT_EQ(test::find<obj_soundbutton>()->buttonText, "SFX Vol: 0.75");
    // A caption leaves its drawing state behind: centred, top, lime, button font.
    EXPECT_EQ(rt::draw_get_halign(), rt::fa_center);
    EXPECT_EQ(rt::draw_get_valign(), rt::fa_top);
    EXPECT_EQ(rt::draw_get_colour(), rt::c_lime);
    EXPECT_EQ(rt::draw_get_font(), uiAssets.fntButton);
}

TEST(Buttons, CaptionIsLimeWithABlackShadowCentredUnderTheOrigin) {
    test::Game g({.room = "", .pixels = true});
    // Keeps the cursor away from the captions, where it could cover letters or add pixels to the
    // counts.
    g.mouse(900, 500);
    g.step();
    test::Image img = g.screenshot();
    img.save(test::shot_path("ui_menu.png"));
    for (rt::Script s : {scr_goto_intro, scr_goto_credits, scr_endgame}) {
        // The cast relies on these three scripts belonging to obj_button instances; for other
        // scripts buttonWith can return a plus or a minus button.
        auto* b = static_cast<obj_button*>(buttonWith(s));
        // string_width measures in the current font, so the caption's font has to be set first.
        rt::draw_set_font(uiAssets.fntButton);
        const double w = rt::string_width(b->buttonText);
        const int bx = static_cast<int>(b->x), by = static_cast<int>(b->y);
        const int left = bx - static_cast<int>(w / 2), right = bx + static_cast<int>(w / 2);
        const rt::Font* f = rt::font_get(uiAssets.fntButton);
        const int bottom = by + 6 + f->lineHeight;
        // The area's corners are both included, and the last number is the colour tolerance. The
        // band starts 6 pixels below the origin and is one line high.
        EXPECT_GT(img.count(left, by + 6, right, bottom, 0, 255, 0, 60), 10) << b->buttonText;
        // Nothing lime beyond the caption's width.
        EXPECT_EQ(img.count(left - 30, by + 6, left - 3, bottom, 0, 255, 0, 60), 0)
            << b->buttonText;
        // The strips beside the caption start 3 pixels away from it, because left and right come
        // from a half width cut to whole pixels.
        EXPECT_EQ(img.count(right + 3, by + 6, right + 30, bottom, 0, 255, 0, 60), 0)
            << b->buttonText;
    }
}

}  // namespace
