// The scene rooms and the flow between them, driven by clicks and Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/timing.h"
#include "game/obj_gamecontroller.h"
#include "player/par_player.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"
#include "support/harness.h"
#include "support/scratch.h"
#include "ui/obj_button.h"
#include "ui/obj_button_minus.h"
#include "ui/obj_button_plus.h"
#include "ui/obj_credit.h"
#include "ui/obj_gameover.h"
#include "ui/obj_intro.h"
#include "ui/obj_intro1.h"
#include "ui/ui_assets.h"

namespace {

// Takes the first button whose text matches exactly. Types derived from obj_button match too, so
// the two volume labels can be found as well, by their current text.
obj_button* captioned(const std::string& caption) {
    for (rt::Instance* i : rt::instances_all())
        if (auto* b = dynamic_cast<obj_button*>(i); b && b->buttonText == caption) return b;
    return nullptr;
}

// Clicks the middle of the button with that caption; false when there is none.
// A room change it asks for has happened when it returns; the new room has not stepped yet.
bool clickOn(test::Game& g, const std::string& caption) {
    obj_button* b = captioned(caption);
    if (!b) return false;
    rt::BBox box = b->bbox();
    // The click may change the room and remove the button, so b must not be used after it.
    g.click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    return true;
}

// Adds the step in which the new room first runs. A test that has to see the room before that step
// calls clickOn instead.
bool press(test::Game& g, const std::string& caption) {
    if (!clickOn(g, caption)) return false;
    g.step();
    return true;
}

// Searches again before each press instead of keeping a pointer across steps. Plus selects the
// class to look through, since the plus and minus buttons are separate types that both carry a
// buttonScript.
template <class Plus>
void pressVolume(test::Game& g, rt::Script s, int times) {
    for (int k = 0; k < times; ++k) {
        Plus* found = nullptr;
        for (rt::Instance* i : rt::instances_all())
            if (auto* b = dynamic_cast<Plus*>(i); b && b->buttonScript == s) found = b;
        // A failed ASSERT leaves this helper but not the test that called it; the volumes the
        // caller checks next then show that presses are missing.
        ASSERT_NE(found, nullptr);
        g.click(found->x + 5, found->y + 5);
        g.step();
    }
}

bool pagePlaying() {
    for (const rt::AudioVoiceInfo& v : rt::audio_debug_voices())
        if (v.sound == uiAssets.sndPage) return true;
    return false;
}

TEST(RoomFlow, MenuThroughTheLetterToTheFarmAndBackAndToTheCredits) {
    test::Game g;
    ASSERT_EQ(g.roomName(), "room_menu");
    // The labels are counted because they derive from obj_button; the plus and minus buttons are
    // counted by their own types.
    EXPECT_EQ(test::count<obj_button>(), 5) << "three text buttons and two labels";
    EXPECT_EQ(test::count<obj_button_plus>(), 2);
    EXPECT_EQ(test::count<obj_button_minus>(), 2);

    ASSERT_TRUE(press(g, "START GAME"));
    EXPECT_EQ(g.roomName(), "room_intro");
    EXPECT_EQ(test::count<obj_intro>(), 1);
    EXPECT_TRUE(pagePlaying());
    ASSERT_TRUE(press(g, "Turn Page Over"));
    EXPECT_EQ(g.roomName(), "room_intro1");
    EXPECT_EQ(test::count<obj_intro>(), 0) << "scene objects live only in their room";
    EXPECT_EQ(test::count<obj_intro1>(), 1);
    EXPECT_TRUE(pagePlaying());
    ASSERT_TRUE(press(g, "Head Outside"));
    EXPECT_EQ(g.roomName(), "room_farm");
    // A button left over from the letter would stay clickable on the farm, so the count must drop
    // to zero.
    EXPECT_EQ(test::count<obj_button>(), 0);
    // Lets the farm run for half a second, so that Escape is tried in a game under way and not in
    // a room that has just opened.
    g.step(30);
    g.tapKey(rt::vk_escape);
    EXPECT_EQ(g.roomName(), "room_menu");

    ASSERT_TRUE(press(g, "VIEW CREDITS"));
    EXPECT_EQ(g.roomName(), "room_credits");
    EXPECT_EQ(test::count<obj_credit>(), 1);
    ASSERT_TRUE(press(g, "Back to menu"));
    EXPECT_EQ(g.roomName(), "room_menu");
    EXPECT_EQ(test::count<obj_credit>(), 0);

    // EXIT comes last because it ends the game, and no further room could be visited after it.
    ASSERT_TRUE(press(g, "EXIT"));
    EXPECT_TRUE(rt::game_ended());
}

TEST(RoomFlow, EveryRoomButTheMenuHasAWayBackAndTheCursor) {
    struct Case {
        const char* room;
        const char* caption;
        int buttons;  // the game-over screen also offers to watch and to save the game
    };
    for (Case c :
         {Case{"room_credits", "Back to menu", 1}, Case{"room_gameover", "Back to menu", 3},
          Case{"room_intro", "Turn Page Over", 1}, Case{"room_intro1", "Head Outside", 1}}) {
        // Opens the room directly, without passing through the menu, so the objects counted are
        // the ones this room provides by itself.
        test::Game g({.room = c.room});
        EXPECT_EQ(test::count<obj_gamecontroller>(), 1) << c.room;
        EXPECT_EQ(test::count<obj_button>(), c.buttons) << c.room;
        EXPECT_NE(captioned(c.caption), nullptr) << c.room;
    }
    // A button with the right caption might still lead nowhere, so the way back from the game-over
    // room is also pressed.
    test::Game g({.room = "room_gameover"});
    ASSERT_TRUE(press(g, "Back to menu"));
    EXPECT_EQ(g.roomName(), "room_menu");
}

TEST(RoomFlow, VolumesHoldThroughAGameAndBackInTheMenu) {
    test::Game g;
    // The two volumes move in opposite directions by different amounts, 0.75 + 3 * 0.05 = 0.90 and
    // 0.75 - 5 * 0.05 = 0.50. Swapped values or a reset to 0.75 would both show.
    pressVolume<obj_button_plus>(g, scr_vol_music_up, 3);
    pressVolume<obj_button_minus>(g, scr_vol_sound_down, 5);
    ASSERT_DOUBLE_EQ(global.volumeMusic, 0.90);
    ASSERT_DOUBLE_EQ(global.volumeSFX, 0.50);
    ASSERT_TRUE(press(g, "START GAME"));
    ASSERT_TRUE(press(g, "Turn Page Over"));
    ASSERT_TRUE(press(g, "Head Outside"));
    ASSERT_EQ(g.roomName(), "room_farm");
    // Runs two seconds of the farm, so that code there which resets or rescales the volumes has
    // time to do so.
    g.step(120);
    EXPECT_DOUBLE_EQ(global.volumeMusic, 0.90);
    EXPECT_DOUBLE_EQ(global.volumeSFX, 0.50);
    g.tapKey(rt::vk_escape);
    g.step();
    ASSERT_EQ(g.roomName(), "room_menu");
    EXPECT_DOUBLE_EQ(global.volumeMusic, 0.90);
    EXPECT_DOUBLE_EQ(global.volumeSFX, 0.50);
    // The menu was left and entered again, so these labels are new objects and must take their
    // text from the volumes that were kept.
    EXPECT_EQ(test::find<obj_volumebutton>()->buttonText, "Music Vol: 0.90");
    EXPECT_EQ(test::find<obj_soundbutton>()->buttonText, "SFX Vol: 0.50");
}

TEST(Letter, FirstPageSlidesInFromBeyondTheTopRightCornerEveryTime) {
    test::Game g({.room = "room_intro"});
    // The second round shows that the start position is set at each visit and not just when the
    // game starts.
    for (int visit = 0; visit < 2; ++visit) {
        auto* page = test::find<obj_intro>();
        ASSERT_NE(page, nullptr);
        const double tx = page->xstart, ty = page->ystart;
        EXPECT_EQ(page->targetX, tx);
        EXPECT_EQ(page->targetY, ty);
        // The page must stand here before its first step. That is why no step comes between
        // entering the room and these checks, in either round.
        const double x0 = rt::room_width + 200, y0 = -200;
        EXPECT_EQ(page->x, x0) << "visit " << visit;
        EXPECT_EQ(page->y, y0) << "visit " << visit;
        g.step();
        // Each step covers 5 percent of the distance still left, so after one step the page has
        // moved by 0.05 of the whole way.
        EXPECT_DOUBLE_EQ(page->x, x0 + (tx - x0) * 0.05);
        EXPECT_DOUBLE_EQ(page->y, y0 + (ty - y0) * 0.05);
        // With the step before, this makes 60 steps. The distance shrinks by a factor of 0.95 each
        // time, so about 0.046 of it is left.
        g.step(59);
        const double left = std::pow(0.95, 60);
        EXPECT_NEAR(page->x, tx + (x0 - tx) * left, 1e-6);
        EXPECT_NEAR(page->y, ty + (y0 - ty) * left, 1e-6);
        // After 660 steps the remaining factor is about 2e-15, so even a way of a thousand pixels
        // ends far within the tolerance of 1e-6.
        g.step(600);
        EXPECT_NEAR(page->x, tx, 1e-6);
        EXPECT_NEAR(page->y, ty, 1e-6);
        // Leave and come back: the slide starts over.
        g.tapKey(rt::vk_escape);
        ASSERT_EQ(g.roomName(), "room_menu");
        g.step();
        // clickOn and not press: a step here would already move the page away from the start
        // position that the next round checks.
        ASSERT_TRUE(clickOn(g, "START GAME"));
    }
}

TEST(Letter, PagesCarryTheirLetterAndTheSecondStaysPut) {
    test::Game g({.room = "room_intro1"});
    auto* page = test::find<obj_intro1>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->x, page->xstart);
    // rfind with position 0 can match at the very beginning only, so a result of 0 means that the
    // text starts with these words.
    EXPECT_EQ(page->text.rfind(" (cont.)\n At night,", 0), 0u);
    // 13 is the length of the expected ending, newline included, and has to change together with
    // it. The 35 for the first page works the same way.
    EXPECT_EQ(page->text.substr(page->text.size() - 13), "\nGrandpa out.");
    // A page that slid like the first one would be well under way after a hundred steps; this one
    // must still stand at its start position.
    g.step(100);
    EXPECT_EQ(page->x, page->xstart);
    EXPECT_EQ(page->y, page->ystart);
    g.tapKey(rt::vk_escape);
    ASSERT_TRUE(press(g, "START GAME"));
    auto* first = test::find<obj_intro>();
    EXPECT_EQ(first->text.rfind("Dear Grandson and/or Granddaughter,\nHey there!", 0), 0u);
    EXPECT_EQ(first->text.substr(first->text.size() - 35), "\nOne thing, though. (See next page)");
}

TEST(Letter, BothPagesWrapWithinThePaper) {
    for (const char* room : {"room_intro", "room_intro1"}) {
        test::Game g({.room = room, .pixels = true});
        g.mouse(950, 500);
        // 0.95 to the power of 200 is about 0.000035, so of a way of 1000 pixels some 0.035 are
        // left.
        g.step(200);  // the first page has settled to well under a pixel
        test::Image img = g.screenshot();
        img.save(test::shot_path(std::string("ui_") + room + ".png"));
        rt::Instance* page =
            rt::instance_find(std::string(room) == "room_intro" ? obj_intro::objectIndex()
                                                                : obj_intro1::objectIndex());
        // The sliding page reaches its height from above and can still be a fraction short of it.
        // Cutting 39.99 to 39 would shift the examined area by a pixel, so the position is
        // rounded.
        const int px = static_cast<int>(std::lround(page->x)),
                  py = static_cast<int>(std::lround(page->y));
        const int pw = rt::sprite_get_width(page->sprite_index),
                  ph = rt::sprite_get_height(page->sprite_index);
        // The letter is black ink: find the rows it covers on the page.
        int lowest = -1;
        // Ends with the last row that has black ink on the paper. If there is none, lowest stays
        // -1 and the first check below fails.
        for (int y = py; y < py + ph; ++y)
            if (img.count(px, y, px + pw - 1, y, 0, 0, 0, 30) > 0) lowest = y;
        // A letter drawn without wrapping would end much higher up the page, and one with too many
        // lines would run past the lower limit, 10 pixels above the paper's edge.
        EXPECT_GT(lowest, py + 250) << room << ": the letter wraps into many lines";
        EXPECT_LT(lowest, py + ph - 10) << room << ": the letter ends on the page";
        // Starts a few pixels beyond the wrap width and reaches 40 pixels past the paper, so a
        // line that overflows is caught on the page and beside it.
        EXPECT_EQ(img.count(px + 302, py, px + pw + 40, py + ph - 1, 0, 0, 0, 30), 0)
            << room << ": lines wrap at 295 pixels";
        EXPECT_EQ(rt::draw_get_halign(), rt::fa_center) << "the page leaves the alignment centred";
    }
}

TEST(Credits, TwentyThreeLinesTwelvePixelsApart) {
    test::Game g({.room = "room_credits", .pixels = true});
    auto* credit = test::find<obj_credit>();
    ASSERT_NE(credit, nullptr);
    // This has to be an ASSERT, because the checks below index the lines up to 19 and would read
    // past a shorter list.
    ASSERT_EQ(credit->text.size(), 23u);
    EXPECT_EQ(credit->align, 0);
    const std::string dashes = std::string(79, '-') + " ";
    for (int k : {0, 4, 7}) EXPECT_EQ(credit->text[k], dashes) << k;
    EXPECT_EQ(credit->text[11], std::string(82, '='));
    EXPECT_EQ(credit->text[12], " ");
    EXPECT_EQ(credit->text[18], " ");
    EXPECT_EQ(credit->text[14], "- CHIPTUNE -");
    EXPECT_EQ(credit->text[19], "- ACUOUSTIC -");
    EXPECT_EQ(credit->text[13].rfind("Music from ", 0), 0u);

    // A line more is drawn too, one step further down.
    credit->text.push_back(dashes);
    g.mouse(950, 20);
    g.step();
    test::Image img = g.screenshot();
    img.save(test::shot_path("ui_credits.png"));
    const int x = static_cast<int>(credit->x), y = static_cast<int>(credit->y);
    const rt::Font* f = rt::font_get(uiAssets.fntCredits);
    for (int k : {0, 23}) {
        const int top = y + 12 * (k + 1);
        EXPECT_GT(img.count(x, top, x + 300, top + f->lineHeight, 0, 0, 0, 40), 20) << "line " << k;
    }
}

// The credits claim every sound and track is our own synthesis and name each track:
// a recording dropped in, or a track renamed, would make them untrue.
TEST(Credits, NameEveryTrackAndStandInsideTheScreen) {
    const std::filesystem::path repo = NA_SOURCE_DIR;
    const std::vector<std::string> lines = ui::creditLines();
    int tracks = 0;
    for (const char* folder : {"assets/sounds", "assets/music"})
        for (const auto& e : std::filesystem::directory_iterator(repo / folder)) {
            // This is checked for each entry of both folders, before the entries that are not
            // tracks are skipped.
            EXPECT_NE(e.path().extension(), ".wav")
                << e.path() << ": the credits say nothing is recorded";
            if (e.path().extension() != ".mus") continue;
            std::ifstream in(e.path());
            std::string first;
            std::getline(in, first);
            // The title is what stands between the first two quotation marks. Without any mark a
            // is npos and a + 1 wraps to 0, so the second search fails too and the single check on
            // b covers both cases.
            const std::size_t a = first.find('"'), b = first.find('"', a + 1);
            ASSERT_NE(b, std::string::npos) << e.path() << ": no title on the first line";
            const std::string title = first.substr(a + 1, b - a - 1);
            int named = 0;
            // A line counts when it begins with the title followed by " by ". Exactly one must do
            // so, which rules out a track left out as well as one credited twice.
            for (const std::string& l : lines) named += l.rfind(title + " by ", 0) == 0;
            EXPECT_EQ(named, 1) << title;
            ++tracks;
        }
    // Pins the number of tracks, so the loop cannot pass by finding no track files. Adding or
    // removing a track means changing this number too.
    EXPECT_EQ(tracks, 6);

    test::Game g({.room = "room_credits"});
    auto* credit = test::find<obj_credit>();
    // The widths below are measured in the current font, so it is set first, once the game exists.
    rt::draw_set_font(uiAssets.fntCredits);
    double widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, rt::string_width(l));
    EXPECT_GT(widest, 600) << "measured in the credits font";
    // Clear of the wooden frame on both sides, and about centred.
    EXPECT_GE(credit->x, 40);
    EXPECT_LE(credit->x + widest, 960 - 40);
    // The middle of the widest line may be up to 20 pixels from 480, the middle of a screen 960
    // wide.
    EXPECT_NEAR(credit->x + widest / 2, 480, 20);
}

// Green pixels of one outlined line: their horizontal extent.
void greenExtent(const test::Image& img, int top, int bottom, int& left, int& right) {
    // The limits start reversed, so when no green is found right stays below left, and the caller
    // recognises a missing line by that. Both top and bottom rows are included.
    left = img.w;
    right = -1;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.r(x, y) < 40 && std::abs(img.g(x, y) - 128) < 30 && img.b(x, y) < 40) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
}

// The three outlined lines, centred on the game-over object's x, 60 pixels apart.
void expectGameOverLines(test::Game& g, const char* day, const char* cash,
                         const std::string& shot) {
    g.mouse(950, 20);
    g.step();
    test::Image img = g.screenshot();
    img.save(shot);
    auto* over = test::find<obj_gameover>();
    ASSERT_NE(over, nullptr);
    // Set after the step, because drawing the frame may have left another font current, and
    // string_width would then measure in that one.
    rt::draw_set_font(uiAssets.fntHud);
    const rt::Font* f = rt::font_get(uiAssets.fntHud);
    // The letters in the picture are not read. A wrong day or amount shows through the width of
    // its line, as "12" in place of "1" makes the line one digit wider.
    const std::string lines[] = {"GAME OVER!", std::string("You made it to Day ") + day,
                                 std::string("With $") + cash};
    for (int k = 0; k < 3; ++k) {
        // The lines begin at the object's y, y + 60 and y + 120; the scan starts 4 pixels lower
        // and is one line height tall, so it does not reach the next line.
        const int top = static_cast<int>(over->y) + 60 * k + 4;
        int left, right;
        greenExtent(img, top, top + f->lineHeight, left, right);
        const double w = rt::string_width(lines[k]);
        ASSERT_GT(right, left) << lines[k];
        // Centred on x: the ink starts where a centred line of that width does and
        // ends within the last glyph's cell (side bearings).
        EXPECT_NEAR(left, over->x - w / 2, 3) << lines[k];
        EXPECT_LE(right, over->x + w / 2) << lines[k];
        // Together with the check before it this lets the ink end at most 12 pixels short of the
        // right edge of the centred text, and not beyond it.
        EXPECT_GT(right, over->x + w / 2 - 12) << lines[k];
    }
}

TEST(GameOver, DayOneWithNoMoneyIsShownCentredUnderTheButtonsAlignment) {
    test::Game g({.room = "room_gameover", .pixels = true});
    global.playerday = 1;
    global.playercash = 0;
    expectGameOverLines(g, "1", "0", test::shot_path("ui_gameover.png"));
    // These are set while the room is already open, so the texts must follow the globals when they
    // are drawn and not be fixed when the object is created.
    global.playerday = 12;
    global.playercash = 35;
    expectGameOverLines(g, "12", "35", test::shot_path("ui_gameover12.png"));
}

TEST(GameOver, ATipFitsHowTheGameEnded) {
    // One past the last kind, an index that belongs to no enemy.
    constexpr std::size_t kUnknown = kEnemyKindCount;
    const auto kind = [](EnemyKind k) { return static_cast<std::size_t>(k); };
    const std::string jump = "Jump (Space): nothing hits you in the air";
    const struct Case {
        const char* what;
        // Judging by the cases, the values are in this order: whether the player fell, the kind
        // that fired, whether the rounds had run out, and the money in hand.
        GameEnd end;
        double day, healthBought;
        std::string tip;  // where the tip starts
    } cases[] = {
        {"no fall, no tip", {}, 1, 0, ""},
        {"a peon's shot on night 1",
         {true, kind(EnemyKind::obj_enemy_peon), false, 15},
         1,
         0,
         jump},
        {"a plant hunter's",
         {true, kind(EnemyKind::obj_enemy_peon_planthunter), false, 0},
         1,
         0,
         jump + "; plant hunters"},
        {"a shot no kind is known for", {true, kUnknown, false, 0}, 1, 0, jump},
        {"dry with the money for rounds",
         {true, kind(EnemyKind::obj_enemy_peon), true, 100},
         1,
         0,
         "Out of rounds with $100? Right-click the ammunition box"},
        {"dry without it",
         {true, kind(EnemyKind::obj_enemy_peon), true, 20},
         1,
         0,
         "Out of rounds: sell fruit by day"},
        {"a hulk's", {true, kind(EnemyKind::obj_enemy_hulk), false, 0}, 3, 0, "Hulks take 20 hits"},
        {"a shotgun hulk's",
         {true, kind(EnemyKind::obj_enemy_hulk_shotgun), false, 0},
         3,
         0,
         "Shotgun hulks spray"},
        {"hurt with $60 later on, no heart bought",
         {true, kind(EnemyKind::obj_enemy_peon), false, 60},
         2,
         0,
         "Hurt with $60? The health box"},
        {"the same with hearts bought",
         {true, kind(EnemyKind::obj_enemy_peon), false, 60},
         2,
         1,
         jump},
        {"on night 1 the jump comes first",
         {true, kind(EnemyKind::obj_enemy_peon), false, 60},
         1,
         0,
         jump},
    };
    // The cases fix which tip wins. With no rounds left the money decides, $100 and $20 giving
    // different tips. A peon's shot with $60 in hand leads to the health box only after night 1
    // and with no heart bought; otherwise the jump tip is given.
    for (const Case& c : cases) {
        const std::string tip = game_over_tip(c.end, c.day, c.healthBought);
        // Compares as many characters as the case gives, so the rest of the tip may be reworded.
        // An empty expectation would match any tip here, which is why emptiness is compared
        // separately.
        EXPECT_EQ(tip.substr(0, c.tip.size()), c.tip) << c.what << ": " << tip;
        EXPECT_EQ(tip.empty(), c.tip.empty()) << c.what;
    }
}

TEST(GameOver, ARealGameOverOnDayOneAndBackToTheMenu) {
    test::Game g({.room = "", .pixels = true});
    g.step();
    ASSERT_TRUE(press(g, "START GAME"));
    ASSERT_TRUE(press(g, "Turn Page Over"));
    ASSERT_TRUE(press(g, "Head Outside"));
    ASSERT_EQ(g.roomName(), "room_farm");
    g.step(10);
    // Removes the player directly instead of waiting for enemies. instance_destroy without an
    // argument acts on the instance that rt::with has made current.
    rt::with(par_player::objectIndex(), [](rt::Instance&) { rt::instance_destroy(); });
    // Waits the two seconds until the game-over room, with two steps to spare for the change of
    // room.
    g.step(static_cast<int>(sec(2)) + 2);
    ASSERT_EQ(g.roomName(), "room_gameover");
    // These values come from the game just played and are not set by the test, so this covers the
    // way from the farm to the game-over screen.
    EXPECT_EQ(global.playerday, 1);
    EXPECT_EQ(global.playercash, 0);
    expectGameOverLines(g, "1", "0", test::shot_path("ui_gameover_real.png"));
    ASSERT_TRUE(press(g, "Back to menu"));
    EXPECT_EQ(g.roomName(), "room_menu");
}

}  // namespace
