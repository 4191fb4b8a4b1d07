// Drawing the player (body, gun, hearts, hit flash, carried item) and the
// weapon-slot strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/display_prefs.h"
#include "core/obj_data.h"
#include "player/scr_draw_player.h"
#include "runtime/assets.h"
#include "runtime/mathx.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "support/farm_fixture.h"
#include "weapons/par_playerweapon.h"

namespace {

using fixture::Quad;
using fixture::Recorder;

int spr(const char* name) {
    return rt::sprite_find(name);
}

// The player at (480, 300) in a farm, with one drawing call recorded by itself every frame.
struct Scene {
    Recorder rec;
    test::Game g{{.room = "room_farm"}};
    par_player* p = fixture::farmPlayer();
    explicit Scene(rt::Script what) {
        rt::world_set_renderer(&rec);
        p->x = 480;
        p->y = 300;
        par_player* me = p;
        fixture::makeDrawer(rec, [me, what] {
            if (what == &scr_draw_equipped)
                rt::script_execute(what);  // run by the draw controller, not the player
            else
                fixture::runAs(me->id, what);
        });
    }
    void frameAt(double mx, double my) {
        g.mouse(mx, my);
        g.step();
    }
    int indexOf(int sprite, int frame = 0) const {
        std::vector<Quad> qs = rec.spriteQuads(sprite, frame);
        if (qs.empty()) return -1;
        auto it = std::find_if(rec.quads.begin(), rec.quads.end(), [&](const Quad& q) {
            return q.x0 == qs[0].x0 && q.y0 == qs[0].y0 && q.u0 == qs[0].u0;
        });
        return static_cast<int>(it - rec.quads.begin());
    }
};

TEST(PlayerDrawing, FacesTheMouseAndShowsTheGunBehindWhenLookingUp) {
    Scene s(&scr_draw_player);
    s.frameAt(480, 300);  // exactly on the player: facing right, front view
    EXPECT_EQ(s.p->facing, 1);
    const int front = s.p->frontSprite, back = s.p->backSprite;
    const int frame = static_cast<int>(s.p->spriteFrame);
    ASSERT_GE(s.indexOf(front, frame), 0);
    s.frameAt(480 + 1e5, 300);  // far to the right: the gun lies level, found unturned
    EXPECT_LT(s.indexOf(front, frame), s.indexOf(s.p->gunSprite)) << "gun in front of the body";

    s.frameAt(300, 100);  // up and to the left: seen from behind
    EXPECT_EQ(s.p->facing, -1);
    ASSERT_GE(s.indexOf(back, frame), 0);
    EXPECT_EQ(s.indexOf(front, frame), -1);
    EXPECT_GT(s.indexOf(back, frame), s.indexOf(s.p->gunSprite)) << "gun behind the body";
    EXPECT_EQ(s.p->image_blend, rt::c_white);
}

TEST(PlayerDrawing, TheRunCycleShowsFramesZeroToTwoForTwelveStepsAndThreeForOne) {
    Scene s(&scr_draw_player);
    s.p->x = 100;  // room to walk right for the whole test
    s.g.keyDown(fixture::kKeyD);
    std::vector<std::pair<int, int>> runs;  // (frame drawn, steps in a row)
    for (int i = 0; i < 120; ++i) {
        s.frameAt(940, 500);
        int drawn = -1;
        for (int f = 0; f < 6; ++f)
            if (s.indexOf(s.p->frontSprite, f) >= 0) drawn = f;
        ASSERT_GE(drawn, 0) << "step " << i;
        if (runs.empty() || runs.back().first != drawn)
            runs.emplace_back(drawn, 1);
        else
            ++runs.back().second;
    }
    // Skip the run the walk started in and the one it ends in.
    ASSERT_GE(runs.size(), 6u);
    const int steps[] = {12, 12, 12, 1};
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "run " << i << " of frame " << runs[i].first);
        EXPECT_EQ(runs[i].first, (runs[i - 1].first + 1) % 4);
        EXPECT_EQ(runs[i].second, steps[runs[i].first]);
    }
}

TEST(PlayerDrawing, HeartsStandInTwoRowsOfThreeAboveTheHead) {
    Scene s(&scr_draw_player);
    s.frameAt(600, 300);
    EXPECT_TRUE(s.rec.spriteQuads(spr("spr_heart_full")).empty()) << "hidden at full health";
    s.p->hp = 2;
    s.p->z = 10;
    s.p->isMobile = 0;  // keep the height still for the frame
    s.frameAt(600, 300);
    std::vector<Quad> full = s.rec.spriteQuads(spr("spr_heart_full"));
    std::vector<Quad> empty = s.rec.spriteQuads(spr("spr_heart_empty"));
    ASSERT_EQ(full.size(), 2u);
    ASSERT_EQ(empty.size(), 4u);
    const int h = spr("spr_heart_full");
    auto at = [&](const Quad& q) {
        return std::make_pair(Recorder::originX(q, h), Recorder::originY(q, h));
    };
    EXPECT_EQ(at(full[0]), std::make_pair(468.0, 220.0));  // x - 12, y - 70 - z
    EXPECT_EQ(at(full[1]), std::make_pair(479.0, 220.0));
    EXPECT_EQ(at(empty[0]), std::make_pair(490.0, 220.0));
    EXPECT_EQ(at(empty[1]), std::make_pair(468.0, 231.0));
    EXPECT_EQ(at(empty[3]), std::make_pair(490.0, 231.0));
}

TEST(PlayerDrawing, AHitFlashesThroughFourColoursAndKeepsTheHeartsUp) {
    Scene s(&scr_draw_player);
    s.p->invulnerable = 30;
    std::set<int> blends;
    for (int i = 0; i < 29; ++i) {
        s.frameAt(600, 300);
        blends.insert(s.p->image_blend);
        ASSERT_EQ(s.p->showHealth, 120);
    }
    EXPECT_TRUE(std::all_of(blends.begin(), blends.end(), [](int c) {
        return c == 255 || c == 4235519 || c == 65535 || c == 16711935;
    }));
    EXPECT_GE(blends.size(), 3u);
    s.g.step();  // the immunity ends in this End Step
    EXPECT_EQ(s.p->image_blend, rt::c_white);
    EXPECT_EQ(s.p->showHealth, 119);  // 120 more steps of hearts after the flash
}

// Calm: red and orange in turn, eight steps each, the body's wobble at most
// half as wide, in the picture only: the random numbers drawn and the state's
// colour are the same, so a recording made with it replays without.
// The flash as the picture shows it: paler than the state's colour, and white
// for magenta, so the shots about the player keep colours of their own.
int shownFlash(int state) {
    return state == 16711935 ? 16777215 : rt::merge_color(state, 16777215, 0.45);
}

TEST(PlayerDrawing, ACalmFlashAlternatesTwoColoursEveryEightStepsInThePictureOnly) {
    auto run = [](bool calm, std::vector<int>& blends, std::vector<int>& states, double& widest) {
        displayPrefs.calmFlash = calm;
        Scene s(&scr_draw_player);
        s.p->invulnerable = 40;
        widest = 0;
        for (int i = 0; i < 32; ++i) {
            s.frameAt(600, 300);
            states.push_back(s.p->image_blend);
            // The body's quad, however the wobble scales and turns it.
            const rt::Sprite* body = rt::sprite_get(s.p->frontSprite);
            for (const Quad& q : s.rec.quads)
                for (const rt::SpriteFrame& f : body->frames)
                    if (q.page == f.page && std::fabs(q.u0 - f.px) < 0.5 &&
                        std::fabs(q.v0 - f.py) < 0.5) {
                        widest = std::max(widest, q.w() / body->width);
                        blends.push_back(q.b << 16 | q.g << 8 | q.r);
                    }
        }
        displayPrefs.calmFlash = false;
        return rt::random(1);
    };
    std::vector<int> calm, full, calmState, fullState;
    double calmWidth = 0, fullWidth = 0;
    const double afterCalm = run(true, calm, calmState, calmWidth);
    const double afterFull = run(false, full, fullState, fullWidth);
    EXPECT_EQ(afterCalm, afterFull);
    EXPECT_EQ(calmState, fullState) << "the state's colour is the full flash's either way";
    ASSERT_EQ(full.size(), fullState.size());
    for (std::size_t i = 0; i < full.size(); ++i) EXPECT_EQ(full[i], shownFlash(fullState[i])) << i;
    ASSERT_EQ(calm.size(), 32u);
    int changes = 0;
    for (std::size_t i = 0; i < calm.size(); ++i) {
        EXPECT_TRUE(calm[i] == shownFlash(255) || calm[i] == shownFlash(4235519)) << i;
        if (i > 0 && calm[i] != calm[i - 1]) ++changes;
    }
    EXPECT_EQ(changes, 3) << "32 steps of 8";
    // Widened by the scale and the turn: up to a quarter and 5 degrees at full
    // wobble, an eighth and 2.5 degrees when calm (the body is about twice as tall as wide).
    EXPECT_LE(calmWidth, 1.125 + 2 * std::sin(2.5 * M_PI / 180) + 0.01);
    EXPECT_GT(fullWidth, calmWidth + 0.05);
}

TEST(PlayerDrawing, TheCarriedItemFloatsAboveTheHeadWithNoGun) {
    Scene s(&scr_draw_player);
    const int item = spr("spr_item_water");
    s.p->heldItem = 2;
    s.p->heldItemSprite = item;
    s.frameAt(600, 300);
    EXPECT_EQ(s.p->gunSprite, rt::noone);
    // Turned by a degree, so look for the quad by its centre.
    const rt::Sprite* sp = rt::sprite_get(item);
    bool found = false;
    for (const Quad& q : s.rec.quads) {
        const double cx = (q.x0 + q.x1) / 2, cy = (q.y0 + q.y1) / 2;
        const double ex = 480 - sp->xorigin + sp->width / 2.0,
                     ey = 250 - sp->yorigin + sp->height / 2.0;
        if (std::abs(cx - ex) < 1.5 && std::abs(cy - ey) < 1.5 && std::abs(q.w() - sp->width) < 2)
            found = true;
    }
    EXPECT_TRUE(found);
}

TEST(SlotStrip, ShowsOwnedWeaponsAndTheSlotInHandInWhite) {
    Scene s(&scr_draw_equipped);
    s.frameAt(600, 300);
    auto* data = rt::instance_first<obj_data>();
    EXPECT_EQ(s.rec.spriteQuads(spr("spr_box")).size(), 4u);
    auto iconAt = [&](int type, int level, double x) {
        std::vector<Quad> qs = s.rec.spriteQuads(data->wepSprite[type][level]);
        return qs.size() == 1 && Recorder::originX(qs[0], data->wepSprite[type][level]) == x &&
               Recorder::originY(qs[0], data->wepSprite[type][level]) == 512 - 8 - 19;
    };
    EXPECT_TRUE(iconAt(1, 0, 200));
    EXPECT_TRUE(iconAt(2, 0, 232));
    EXPECT_TRUE(s.rec.spriteQuads(data->wepSprite[3][0]).empty());
    // One number each for slots 1 and 2: slot 1 green, slot 2 (in hand) white,
    // in the box's lower left corner, below the weapon.
    EXPECT_EQ(s.rec.coloured(0, 255, 0).size(), 1u);
    std::vector<Quad> white = s.rec.coloured(255, 255, 255);
    const bool whiteNumberAtSlot2 = std::any_of(white.begin(), white.end(), [](const Quad& q) {
        return q.x0 >= 232 - 16 && q.x1 <= 232 - 4 && q.y0 >= 512 - 8 - 13 && q.y1 <= 512 - 8;
    });
    EXPECT_TRUE(whiteNumberAtSlot2);

    // Buying a shotgun fills slot 3 and puts it in hand.
    fixture::giveWeapon<obj_weapon_shotgun_0>(s.p, 0);
    fixture::equip(s.p, 3);
    s.frameAt(600, 300);
    EXPECT_TRUE(iconAt(3, 0, 264));
    EXPECT_EQ(s.rec.coloured(0, 255, 0).size(), 2u);
}

TEST(SlotStrip, NothingWithoutAPlayer) {
    Scene s(&scr_draw_equipped);
    rt::instance_destroy(s.p);
    s.frameAt(600, 300);
    EXPECT_TRUE(s.rec.quads.empty());
}

}  // namespace
