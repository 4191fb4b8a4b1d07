// The ammunition display beside the player, and the gun in hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"
#include "support/farm_fixture.h"
#include "support/scratch.h"
#include "weapons/par_playerweapon.h"
#include "weapons/weapon_drawing.h"

namespace {

using fixture::Quad;
using fixture::Recorder;

// Checks what a weapon's draw script puts on screen: round icons, the ammunition text, the reload
// and out-of-ammunition signs, and the reload bar. Most tests build a Display, which starts a farm
// game, takes the script off its weapon and runs it from a drawer of its own into a recorder. A
// test then sets the clip, reserve or timer, steps one frame and reads the recorded quads by
// sprite or by colour. Expected positions are absolute pixels worked out from a player at (480,
// 300). The last test draws real pixels instead and compares screenshots.
int spr(const char* name) {
    return rt::sprite_find(name);
}

// A farm with the player at (480, 300) aiming to one side, and the display of
// one weapon recorded by itself each frame.
struct Display {
    // Members are built in this order and destroyed in reverse: the player can be looked up
    // because the game already runs, and the recorder outlives the game that draws into it.
    Recorder rec;
    test::Game g{{.room = "room_farm"}};
    par_player* p = fixture::farmPlayer();
    par_playerweapon* w = nullptr;
    int colourAfter = 0, halignAfter = -1, fontAfter = -2;

    using Make = par_playerweapon* (*)(par_player*);
    // Leaves one frame already recorded. An aimSide of 1 puts the mouse at x = 680 and -1 at x =
    // 280, level with the player, so the side alone decides the mirroring.
    explicit Display(Make make = nullptr, double aimSide = 1) {
        rt::world_set_renderer(&rec);
        p->x = 480;
        p->y = 300;
        w = make ? make(p) : fixture::weaponIn<par_playerweapon>(p, 2);
        fixture::equip(p, static_cast<int>(w->myGunType));
        // The script has to be copied before the next line clears it, since the drawer below runs
        // this copy.
        const rt::Script script = w->drawScript;
        w->drawScript = nullptr;  // the draw controller's copy would draw the same thing again
        // The lambda keeps this, so a Display must stay where it was built. The draw state is read
        // straight after the script, before other drawing can change it.
        fixture::makeDrawer(rec, [this, script] {
            fixture::runAs(w->id, script);
            colourAfter = rt::draw_get_colour();
            halignAfter = rt::draw_get_halign();
            fontAfter = rt::draw_get_font();
        });
        g.mouse(480 + 200 * aimSide, 300);
        g.step();
    }
    void frame() { g.step(); }
    std::vector<Quad> icons(const char* sprite) const { return rec.spriteQuads(spr(sprite)); }
};

// Turns a weapon class and level into a plain function that fits Make, so a test can name its
// weapon in the constructor call.
template <class W, int Level>
par_playerweapon* given(par_player* p) {
    return fixture::giveWeapon<W>(p, Level);
}

// Makes the base class itself rather than a family member, so the script under test is the one the
// base sets up. Owner and gun slot are filled in by hand here.
par_playerweapon* bareWeapon(par_player* p) {
    auto* base = rt::create<par_playerweapon>(0, 0, global.layerControl);
    base->owner = p->id;
    p->gunID[1] = base->id;
    return base;
}

// Glyphs and rectangles of a colour, without the icons and signs (drawn white).
std::vector<Quad> glyphs(const Display& d, int r, int g, int b) {
    // Icons are white like most of the text, so a search by colour alone would count them as
    // glyphs.
    std::vector<Quad> icons;
    for (const char* name :
         {"spr_icon_bullet", "spr_icon_shell", "spr_sign_reload", "spr_sign_noammo"}) {
        std::vector<Quad> qs = d.rec.spriteQuads(spr(name));
        icons.insert(icons.end(), qs.begin(), qs.end());
    }
    std::vector<Quad> out;
    for (const Quad& q : d.rec.coloured(r, g, b)) {
        // A quad counts as an icon when its top left corner matches both on screen and in the
        // texture. Exact comparison works because both lists come from the same recording.
        bool isIcon = std::any_of(icons.begin(), icons.end(), [&](const Quad& i) {
            return i.x0 == q.x0 && i.y0 == q.y0 && i.u0 == q.u0 && i.v0 == q.v0;
        });
        if (!isIcon) out.push_back(q);
    }
    return out;
}

// An empty list gives 1e9, which no expected position comes near, so missing text fails a
// comparison instead of passing it. The same holds for left.
double top(const std::vector<Quad>& qs) {
    double t = 1e9;
    for (const Quad& q : qs) t = std::min(t, q.y0);
    return t;
}
double left(const std::vector<Quad>& qs) {
    double l = 1e9;
    for (const Quad& q : qs) l = std::min(l, q.x0);
    return l;
}

// Compares in drawing order, so the list must run along each row and then down. A wrong count ends
// this helper but not the test that called it.
void expectIconsAt(const Display& d, const char* sprite,
                   const std::vector<std::pair<double, double>>& at) {
    std::vector<Quad> qs = d.icons(sprite);
    ASSERT_EQ(qs.size(), at.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_EQ(Recorder::originX(qs[i], spr(sprite)), at[i].first) << "icon " << i;
        EXPECT_EQ(Recorder::originY(qs[i], spr(sprite)), at[i].second) << "icon " << i;
    }
}

TEST(AmmoDisplay, RoundsRunLeftFromBesideThePlayerAndTheReserveSitsUnderThem) {
    Display d;
    d.w->shotsRemaining = 2;
    d.frame();
    expectIconsAt(d, "spr_icon_bullet", {{454, 284}, {449, 284}});
    std::vector<Quad> two = glyphs(d, 255, 255, 255);
    ASSERT_FALSE(two.empty());
    EXPECT_NEAR(left(two), 480 - 61, 3);  // "100/200" starts 61 left of the player
    const double textTop = top(two);

    d.w->shotsRemaining = 3;  // a full row: the text drops a row
    d.frame();
    expectIconsAt(d, "spr_icon_bullet", {{454, 284}, {449, 284}, {444, 284}});
    EXPECT_EQ(top(glyphs(d, 255, 255, 255)), textTop + 10);

    // The fourth icon wraps to a second row, yet the text stays put, because it drops by full
    // rows: 2 rounds make none, 3 and 4 both make one.
    d.w->shotsRemaining = 4;
    d.frame();
    expectIconsAt(d, "spr_icon_bullet", {{454, 284}, {449, 284}, {444, 284}, {454, 294}});
    EXPECT_EQ(top(glyphs(d, 255, 255, 255)), textTop + 10);
    EXPECT_TRUE(d.colourAfter == -1 || d.colourAfter == rt::c_white);  // left as the display set it
    EXPECT_EQ(d.halignAfter, rt::fa_left);
    EXPECT_EQ(d.fontAfter, rt::font_find("fnt_ammo"));
}

TEST(AmmoDisplay, AimingLeftMirrorsItToTheOtherSide) {
    Display d(nullptr, -1);
    d.w->shotsRemaining = 2;
    d.frame();
    // The mirrored positions below mean something only if the aim has really turned, so the test
    // stops here if it has not.
    ASSERT_EQ(d.p->gunScale, -1);
    expectIconsAt(d, "spr_icon_bullet", {{506, 284}, {511, 284}});
    EXPECT_NEAR(left(glyphs(d, 255, 255, 255)), 480 + 26, 3);  // no text offset on this side
}

TEST(AmmoDisplay, AnEmptyClipShowsTheReloadSignAndABarThatTurnsRed) {
    Display d;
    d.w->shotsRemaining = 0;
    d.w->reloadTimer = 60;  // stands still in a frame: set before the End Step takes one off
    d.frame();
    std::vector<Quad> sign = d.icons("spr_sign_reload");
    ASSERT_EQ(sign.size(), 1u);
    EXPECT_EQ(Recorder::originX(sign[0], spr("spr_sign_reload")), 434);
    EXPECT_EQ(Recorder::originY(sign[0], spr("spr_sign_reload")), 290);
    std::vector<Quad> red = glyphs(d, 255, 0, 0), black = glyphs(d, 0, 0, 0);
    ASSERT_EQ(red.size(), 1u);
    // The runtime fills rectangles up to and including their far corner.
    EXPECT_EQ(red[0].x0, 411);
    EXPECT_EQ(red[0].y0, 300);
    EXPECT_EQ(red[0].x1, 457 + 1);
    EXPECT_EQ(red[0].y1, 308 + 1);
    ASSERT_EQ(black.size(), 1u);
    // Black is the time still to run, 46 pixels wide at the full 60 steps. At 59 it ends at 411 +
    // 45.23 + 1 = 457.23, over a red bar that keeps its full width.
    EXPECT_NEAR(black[0].x1, 411 + 46 * 59.0 / 60 + 1, 1e-3);  // one step of the reload has run
    EXPECT_TRUE(glyphs(d, 255, 255, 255).empty()) << "no text while reloading";
    EXPECT_TRUE(d.icons("spr_icon_bullet").empty());

    // The timer goes from 59 to 30, so black covers half the bar: 411 + 23 + 1 = 435.
    d.g.step(29);
    black = glyphs(d, 0, 0, 0);
    ASSERT_EQ(black.size(), 1u);
    EXPECT_NEAR(black[0].x1, 411 + 46 * 30.0 / 60 + 1, 1e-3);
}

TEST(AmmoDisplay, NothingLeftShowsOnlyTheOutOfAmmunitionSign) {
    Display d;
    d.w->shotsRemaining = 0;
    d.p->ammo[2] = 0;
    d.frame();
    std::vector<Quad> sign = d.icons("spr_sign_noammo");
    ASSERT_EQ(sign.size(), 1u);
    EXPECT_EQ(Recorder::originX(sign[0], spr("spr_sign_noammo")), 434);
    EXPECT_EQ(Recorder::originY(sign[0], spr("spr_sign_noammo")), 290);
    // Counts every recorded quad, whatever its sprite or colour, so an extra element of a kind not
    // looked for would fail too.
    EXPECT_EQ(d.rec.quads.size(), 1u) << "no bar, no text, no icons";
}

TEST(AmmoDisplay, AtTheEdgesTheSignsAndTheBarStayInTheView) {
    // Each aim sends the display towards the nearer edge. In mid-field the bar starts 69 left of
    // the player, so at x = 20 it would start at -49 if it were not held in the view. The ammo
    // column picks the sign: 50 in reserve means reloading, 0 means empty.
    struct Case {
        const char* what;
        double x, aimSide, ammo;
        const char* sign;
    } cases[] = {
        {"reloading at the left edge, aiming right", 20, 1, 50, "spr_sign_reload"},
        {"empty at the left edge, aiming right", 20, 1, 0, "spr_sign_noammo"},
        {"reloading at the right edge, aiming left", 940, -1, 50, "spr_sign_reload"},
        {"empty at the right edge, aiming left", 940, -1, 0, "spr_sign_noammo"},
    };
    for (const Case& c : cases) {
        Display d(nullptr, c.aimSide);
        d.p->x = c.x;
        d.g.mouse(c.x + 200 * c.aimSide, 300);
        d.w->shotsRemaining = 0;
        d.w->reloadTimer = 60;
        d.p->ammo[2] = c.ammo;
        d.frame();
        std::vector<Quad> drawn = d.icons(c.sign);
        ASSERT_EQ(drawn.size(), 1u) << c.what;
        for (const Quad& q : drawn) {
            EXPECT_GE(q.x0, 0) << c.what;
            EXPECT_LE(q.x1, 960) << c.what;
        }
        // Where no bar is drawn the list is empty and this loop checks nothing.
        for (const Quad& q : glyphs(d, 255, 0, 0)) {  // the bar
            EXPECT_GE(q.x0, 0) << c.what;
            EXPECT_LE(q.x1, 960) << c.what;
        }
    }
}

// A clip of -1 is not the empty clip of 0, so the text is expected and the icon count must not go
// wrong below zero. Signs are left out by glyphs and cannot pass for the text.
TEST(AmmoDisplay, ANegativeClipDrawsNoIconsButTheText) {
    Display d(given<obj_weapon_shotgun_1, 1>);
    d.w->shotsRemaining = -1;
    d.p->ammo[3] = -1;
    d.frame();
    EXPECT_TRUE(d.icons("spr_icon_shell").empty());
    EXPECT_FALSE(glyphs(d, 255, 255, 255).empty());
}

TEST(AmmoDisplay, EachFamilyMemberHasItsRowsIconAndColour) {
    // Minigun: 25 to a row from 50 above the feet; eight full rows, then the text.
    {
        // The clip is not set here: the 200 icons rely on the weapon being given with a full one.
        // Each block ends its game before the next one starts.
        Display d(given<obj_weapon_auto_2, 2>);
        d.frame();
        std::vector<Quad> qs = d.icons("spr_icon_bullet");
        ASSERT_EQ(qs.size(), 200u);
        const int icon = spr("spr_icon_bullet");
        EXPECT_EQ(Recorder::originX(qs[0], icon), 454);
        EXPECT_EQ(Recorder::originY(qs[0], icon), 250);
        EXPECT_EQ(Recorder::originX(qs[24], icon), 454 - 24 * 5);
        EXPECT_EQ(Recorder::originX(qs[25], icon), 454);
        EXPECT_EQ(Recorder::originY(qs[25], icon), 260);
        // 200 rounds at 25 to a row fill eight rows, so the last icon sits at 250 + 7 * 10 = 320.
        EXPECT_EQ(Recorder::originY(qs[199], icon), 320);
    }
    // Shotgun: shells, four to a row.
    {
        Display d(given<obj_weapon_shotgun_0, 0>);
        d.w->shotsRemaining = 5;
        d.frame();
        expectIconsAt(d, "spr_icon_shell",
                      {{454, 284}, {449, 284}, {444, 284}, {439, 284}, {454, 294}});
    }
    // Uzi: ten to a row.
    {
        Display d(given<obj_weapon_auto_0, 0>);
        d.w->shotsRemaining = 11;
        d.frame();
        std::vector<Quad> qs = d.icons("spr_icon_bullet");
        ASSERT_EQ(qs.size(), 11u);
        // Icon 9 ends the first row, 9 * 5 pixels left of the first icon, and icon 10 opens the
        // next.
        EXPECT_EQ(Recorder::originX(qs[9], spr("spr_icon_bullet")), 454 - 45);
        EXPECT_EQ(Recorder::originY(qs[10], spr("spr_icon_bullet")), 294);
    }
    // The default display: five to a row and black text.
    {
        Display d(bareWeapon);
        d.w->shotsRemaining = 6;
        d.frame();
        expectIconsAt(d, "spr_icon_bullet",
                      {{454, 284}, {449, 284}, {444, 284}, {439, 284}, {434, 284}, {454, 294}});
        EXPECT_FALSE(glyphs(d, 0, 0, 0).empty());
        EXPECT_TRUE(glyphs(d, 255, 255, 255).empty());
    }
}

TEST(AmmoDisplay, TheSpareScriptsFollowTheirRows) {
    const struct {
        rt::Script script;
        int perRow;
    } cases[] = {{&scr_wep_drawscript_handgun, 6}, {&scr_wep_drawscript_beagle, 3}};
    for (const auto& c : cases) {
        Display d;
        // One round more than a row holds, so the icon at index perRow must be the first on the
        // second row, at 284 + 10.
        d.w->shotsRemaining = c.perRow + 1;
        Recorder& rec = d.rec;
        auto* w = d.w;
        // c is held by reference, which works because the table outlives the Display made in the
        // loop. The count below holds only if the Display's first drawer adds no icons of its own
        // to the recording.
        fixture::makeDrawer(rec, [w, &c] { fixture::runAs(w->id, c.script); });
        d.frame();
        std::vector<Quad> qs = d.icons("spr_icon_bullet");
        ASSERT_EQ(static_cast<int>(qs.size()), c.perRow + 1);
        EXPECT_EQ(Recorder::originY(qs[c.perRow], spr("spr_icon_bullet")), 294);
    }
}

// Built by hand because Display swaps the renderer for a recorder, and this test needs real
// pixels.
TEST(AmmoDisplay, SignsAndBarOnScreen) {
    test::Game g({.room = "room_farm", .pixels = true});
    par_player* p = fixture::farmPlayer();
    p->x = 480;
    p->y = 300;
    auto* w = fixture::weaponIn<par_playerweapon>(p, 2);
    const rt::Script script = w->drawScript;
    w->drawScript = nullptr;
    auto* d = rt::instance_get(
        rt::instance_create_depth(0, 0, -100000, fixture::test_drawer::objectIndex()));
    Recorder unused;
    static_cast<fixture::test_drawer*>(d)->recorder = &unused;
    static_cast<fixture::test_drawer*>(d)->body = [w, script] { fixture::runAs(w->id, script); };
    g.mouse(700, 300);
    w->shotsRemaining = 0;
    w->reloadTimer = 31;  // half run after this frame's End Step
    g.step();
    test::Image img = g.screenshot();
    img.save(test::shot_path("na_ammo_reload.png"));
    // Left half black (still to run), right half red (done).
    EXPECT_EQ(img.count(413, 302, 432, 306, 0, 0, 0, 10), 20 * 5);
    EXPECT_EQ(img.count(436, 302, 455, 306, 255, 0, 0, 10), 20 * 5);
    // The reload sign stands above the bar.
    const rt::Sprite* sign = rt::sprite_get(rt::sprite_find("spr_sign_reload"));
    const int sx0 = 434 - sign->xorigin, sy0 = 290 - sign->yorigin;
    test::Image bare = img;
    w->drawScript = nullptr;
    // With the body gone the next frame lacks the display, so the pixels that differ between the
    // two screenshots show where the sign was.
    static_cast<fixture::test_drawer*>(d)->body = nullptr;
    g.step();
    bare = g.screenshot();
    int changed = 0;
    for (int y = sy0; y < sy0 + sign->height; ++y)
        for (int x = sx0; x < sx0 + sign->width; ++x) changed += img.at(x, y) != bare.at(x, y);
    // A quarter of the area is enough, since clear pixels of the sign, or ones that match the
    // ground, do not count as changed.
    EXPECT_GT(changed, sign->width * sign->height / 4);
}

}  // namespace
