// The draw controller's passes: what is drawn, in which order and blend mode,
// and what the player sees on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/base_assets.h"
#include "base/par_gameobject.h"
#include "core/globals.h"
#include "game/game.h"
#include "game/obj_drawcontroller.h"
#include "game/obj_levelcontroller.h"
#include "player/par_player.h"
#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "runtime/ds.h"
#include "runtime/mathx.h"
#include "runtime/particles.h"
#include "runtime/runtime.h"
#include "support/farm_session_edit.h"
#include "support/harness.h"
#include "support/scratch.h"
#include "ui/obj_clock.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"

namespace {

struct Drawn {
    int id;
    int blend;
};
std::vector<Drawn> gDrawn;
void recordDraw() {
    gDrawn.push_back({rt::self()->id, rt::gpu_get_blendmode()});
}

// The same, as a draw script that only paints: it runs in the paint passes.
void recordPaint() {
    rt::draw_in_parts({nullptr, &recordDraw});
}
[[maybe_unused]] const bool kRecordPaintParts =
    rt::draw_script_register(&recordPaint, {nullptr, &recordDraw});

std::vector<int> drawnIds() {
    std::vector<int> ids;
    for (const Drawn& d : gDrawn) ids.push_back(d.id);
    return ids;
}

par_gameobject* spawnStill(double x, double y, double z) {
    auto* o = rt::create<par_gameobject>(x, y, global.layerInstance);
    o->isMobile = 0;  // holds its height from frame to frame
    o->z = z;
    o->drawScript = &recordDraw;
    return o;
}

obj_levelcontroller* lc() {
    return test::find<obj_levelcontroller>();
}

TEST(DrawController, DrawsTheWorldSortedByGroundPlusHeight) {
    test::Game g({.room = "room_farm"});
    auto* standing = spawnStill(400, 300, 0);
    auto* airborne = spawnStill(420, 300, 10);
    auto* higherUp = spawnStill(440, 290, 10);  // sorts level with the standing one
    auto* far = spawnStill(460, 200, 0);
    gDrawn.clear();
    g.step();
    const std::vector<int> ids = drawnIds();
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.front(), far->id);
    EXPECT_EQ(ids.back(), airborne->id);
    EXPECT_TRUE((ids[1] == standing->id && ids[2] == higherUp->id) ||
                (ids[1] == higherUp->id && ids[2] == standing->id));
    for (const Drawn& d : gDrawn) EXPECT_EQ(d.blend, rt::bm_normal);

    // Moving down the screen moves it later in the order, the next frame.
    far->y = 400;
    gDrawn.clear();
    g.step();
    EXPECT_EQ(drawnIds().back(), far->id);

    // The grid's handle, which dumps show, stays the one it was given.
    const int grid = test::find<obj_drawcontroller>()->dsgDrawGrid;
    EXPECT_TRUE(rt::ds_grid_exists(grid));
    g.step(10);
    EXPECT_EQ(test::find<obj_drawcontroller>()->dsgDrawGrid, grid);
}

// A draw script that destroys an object drawn later in the frame: that one is
// skipped, this frame and the next, and everything else still draws in order.
par_gameobject* gDoomed = nullptr;
void destroyDoomed() {
    recordDraw();
    if (gDoomed) rt::instance_destroy(gDoomed->id);
}

TEST(DrawController, ObjectDestroyedByAnEarlierDrawScriptIsNotDrawn) {
    test::Game g({.room = "room_farm"});
    auto* killer = spawnStill(400, 200, 0);
    killer->drawScript = &destroyDoomed;
    gDoomed = spawnStill(420, 300, 0);
    auto* last = spawnStill(440, 400, 0);
    gDrawn.clear();
    g.step();
    EXPECT_EQ(drawnIds(), (std::vector<int>{killer->id, last->id}));
    gDoomed = nullptr;
    gDrawn.clear();
    g.step();
    EXPECT_EQ(drawnIds(), (std::vector<int>{killer->id, last->id}));
}

TEST(DrawController, ObjectWithoutADrawScriptIsDrawnByTheDefaultScript) {
    test::Game g({.room = "room_farm", .pixels = true});
    g.step();
    const test::Image before = g.screenshot();
    auto* o = rt::create<par_gameobject>(700, 400, global.layerInstance);
    o->sprite_index = core::sprite("spr_crosshair");
    o->isMobile = 0;
    o->z = 30;  // the body is lifted, the shadow stays on the ground
    g.step();
    const test::Image after = g.screenshot();
    auto changed = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += before.at(x, y) != after.at(x, y);
        return n;
    };
    EXPECT_GT(changed(690, 360, 710, 380), 0) << "body at y - z";
    EXPECT_GT(changed(690, 395, 710, 405), 0) << "shadow at y";
    EXPECT_EQ(changed(600, 200, 650, 250), 0);
}

TEST(DrawController, GlowAndProjectilesAreAdditiveAndEverythingAfterIsNormal) {
    test::Game g({.room = "room_farm", .pixels = true});
    auto* scripted = rt::create<par_shot>(500, 300, global.layerInstance);
    scripted->drawScript = &recordPaint;
    rt::create<par_shot>(520, 300, global.layerInstance);  // noone: drawn with draw_self
    spawnStill(300, 300, 0);
    gDrawn.clear();
    g.step();
    ASSERT_EQ(gDrawn.size(), 2u);
    EXPECT_EQ(gDrawn[0].blend, rt::bm_normal);  // the world object
    EXPECT_EQ(gDrawn[1].id, scripted->id);
    EXPECT_EQ(gDrawn[1].blend, rt::bm_add);
    EXPECT_EQ(rt::gpu_get_blendmode(), rt::bm_normal);
}

TEST(DrawController, WeaponDisplaysNeedAPlayerWithAGunOutAndEmptyHands) {
    struct Case {
        const char* name;
        double gunEquipped, equipped, heldItem;
        bool player, drawn;
    } cases[] = {
        {"gun out, weapon in hand", 2, 1, 0, true, true},
        {"holstered", 0, 1, 0, true, false},
        {"weapon not the one in hand", 2, 0, 0, true, false},
        {"carrying an item", 2, 1, 1, true, false},
        {"no player", 2, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        test::Game g({.room = "room_farm", .drawn = true});
        auto* p = test::find<par_player>();
        ASSERT_NE(p, nullptr);
        auto* w = rt::create<par_playerweapon>(0, 0, global.layerControl);
        w->owner = p->id;
        w->equipped = c.equipped;
        w->drawScript = &recordPaint;
        // One with no drawScript beside it is simply skipped.
        auto* silent = rt::create<par_playerweapon>(0, 0, global.layerControl);
        silent->owner = p->id;
        silent->equipped = 1;
        p->gunEquipped = c.gunEquipped;
        p->heldItem = c.heldItem;
        if (!c.player) rt::instance_destroy(p->id);
        gDrawn.clear();
        g.step();
        EXPECT_EQ(drawnIds(), c.drawn ? std::vector<int>{w->id} : std::vector<int>{}) << c.name;
    }
}

TEST(DrawController, CursorIsPlainWithTheGunHolsteredACrosshairWithItOutAndNoneWithoutAPlayer) {
    test::Game g({.room = "room_farm", .pixels = true});
    auto frame = [&](double mx, double my) {
        g.mouse(mx, my);
        g.step();
        const test::Image img = g.screenshot();
        std::vector<std::uint32_t> px;
        for (int y = 395; y < 445; ++y)
            for (int x = 795; x < 845; ++x) px.push_back(img.at(x, y));
        return px;
    };
    auto* p = test::find<par_player>();
    p->gunEquipped = 0;
    const auto plain = frame(820, 420);
    p->gunEquipped = 2;
    const auto cross = frame(820, 420);
    // The same sprites drawn at the same spot as a world object, with the mouse elsewhere.
    auto* ref = spawnStill(820, 420, 0);
    ref->drawScript = nullptr;
    ref->hasShadow = 0;
    ref->sprite_index = core::sprite("spr_cursor");
    const auto refPlain = frame(100, 480);
    ref->sprite_index = core::sprite("spr_crosshair");
    const auto refCross = frame(100, 480);
    rt::instance_destroy(ref->id);
    rt::instance_destroy(p->id);
    const auto none = frame(820, 420);
    const auto empty = frame(100, 480);
    EXPECT_EQ(plain, refPlain);
    EXPECT_EQ(cross, refCross);
    EXPECT_NE(plain, cross);
    EXPECT_EQ(none, empty);
}

TEST(DrawController, PassesStillRunWithNoWorldObjects) {
    test::Game g({.room = "room_farm", .pixels = true});
    rt::instance_destroy(par_gameobject::objectIndex());  // the player and the fixed boxes
    // The supply boxes count as there, so the restocking drops none in this step.
    lc()->boxes.healthBox = lc()->id;
    lc()->boxes.ammoBox = lc()->id;
    ASSERT_EQ(test::count<par_gameobject>(), 0);
    lc()->nightAlpha = 1;
    lc()->nightColor = 255;  // a red field shows the tint pass ran first
    g.step();
    const test::Image img = g.screenshot();
    img.save(test::shot_path("na_farm_noworld.png"));
    const int tintRed = test::sprite_pixel("spr_field_tint", 0, 0) & 255;  // red times the sprite
    EXPECT_GT(img.count(300, 300, 700, 450, tintRed, 0, 0, 10), 390 * 140) << "tint";
    EXPECT_GT(img.count(740, 0, 959, 40, 0, 128, 0, 30), 20) << "money";
    EXPECT_GT(img.count(100, 0, 225, 40, 0, 128, 0, 30), 20) << "day";
    const auto* clock = test::find<obj_clock>();
    const int cx = static_cast<int>(clock->x), cy = static_cast<int>(clock->y);
    EXPECT_LT(img.count(cx - 10, cy - 10, cx + 10, cy + 10, tintRed, 0, 0, 10), 441)
        << "clock face over the tint";
}

TEST(DrawController, FieldTurnsBlueByNightButNotTheObjectsOnIt) {
    test::Game g({.room = "room_farm", .pixels = true});
    auto* marker = spawnStill(700, 420, 0);
    marker->drawScript = nullptr;
    marker->hasShadow = 0;
    marker->sprite_index = core::sprite("spr_crosshair");
    g.step();
    const test::Image day = g.screenshot();
    day.save(test::shot_path("na_farm_day.png"));
    // Deep in the night (the tint's progress is the level controller's test).
    test::set_day(lc()->session, 0);
    lc()->colorShift = 1;
    lc()->nightAlpha = 0.75;
    lc()->nightColor = rt::merge_color(65535, 16711680, 1);
    g.step();
    const test::Image night = g.screenshot();
    night.save(test::shot_path("na_farm_night.png"));
    const int fx = 100, fy = 400;  // open field
    // Three quarters of the night colour cover the field.
    EXPECT_LT(night.g(fx, fy), day.g(fx, fy) / 2);
    EXPECT_GT(night.b(fx, fy), night.r(fx, fy));
    EXPECT_GT(night.b(fx, fy), night.g(fx, fy));
    // A world object is drawn after the tint: the same by day and by night.
    EXPECT_EQ(day.at(700, 420), night.at(700, 420));
}

// Whatever stands or flies at the top of the field, the money and the day stay
// readable over it: the HUD is drawn after every Draw, particles included.
TEST(DrawController, TheHudIsDrawnOverTheWorldAndTheParticlesAboveIt) {
    test::Game g({.room = "room_farm", .pixels = true});
    g.mouse(600, 450);
    auto countGreen = [&] {
        g.step();
        const test::Image img = g.screenshot();
        return img.count(740, 0, 959, 40, 0, 128, 0, 30) +
               img.count(100, 0, 225, 40, 0, 128, 0, 30);
    };
    const int clear = countGreen();
    for (double x : {160.0, 200.0, 780.0, 820.0, 860.0}) {
        auto* box = spawnStill(x, 30, 0);  // a white square over the texts
        box->drawScript = nullptr;
        box->hasShadow = 0;
        box->sprite_index = core::sprite("spr_pt_square");
        box->image_xscale = box->image_yscale = 3;
        rt::part_particles_create(global.particles_over, x, 10, global.part_explosion1, 5);
    }
    EXPECT_GT(clear, 100);
    EXPECT_GE(countGreen(), clear * 9 / 10);
}

}  // namespace
