// What the farm draws: the planting preview, the plant with its soil and fruit,
// and water on the ground beneath everything else.
#include <gtest/gtest.h>

#include <algorithm>

#include "player/scr_draw_player.h"
#include "runtime/assets.h"
#include "support/farm_world.h"

namespace {

using farmtest::Farm;
using fixture::Quad;
using fixture::Recorder;

int spr(const char* name) {
    return rt::sprite_find(name);
}

TEST(FarmDrawing, ThePlantingPreviewIsGreenWhereASeedMayGoRedElsewhereAndOnlyForSeeds) {
    struct Case {
        const char* what;
        // The player stands at (500, 300) and reach is measured from 16 pixels above the feet. The
        // cell at x 500 is 4 pixels away, while x 600 is about 100, beyond the reach of 80.
        double held, mx, my;
        bool taken;
        bool green, red;
    };
    const Case cases[] = {
        {"a free cell in reach", 1, 500, 280, false, true, false},
        {"out of reach", 1, 600, 280, false, false, true},
        {"a planted cell", 1, 500, 280, true, false, true},
        {"near the top edge", 1, 500, 95, false, false, true},
        {"water in the hands", 2, 500, 280, false, false, false},
    };
    for (const Case& c : cases) {
        Farm f;
        Recorder rec;
        rt::world_set_renderer(&rec);
        // Marks cell (15, 8) in the grid without creating a plant, so the preview has only the
        // grid to go by and no real plant adds its own quads.
        if (c.taken) rt::ds_grid_set(global.plantGrid, 500 / 32, 280 / 32, 1);
        f.p->x = 500;
        f.p->y = 300;
        f.p->heldItem = c.held;
        const rt::InstanceId id = f.p->id;
        // The draw script works on the current instance, so the drawer runs it as the player. It
        // captures the id by value and looks the player up at drawing time.
        fixture::makeDrawer(rec, [id] { fixture::runAs(id, &scr_draw_player); });
        f.g.mouse(c.mx, c.my);
        f.g.step();
        const auto green = rec.coloured(0, 128, 0), red = rec.coloured(255, 0, 0);
        EXPECT_EQ(!green.empty(), c.green) << c.what;
        EXPECT_EQ(!red.empty(), c.red) << c.what;
        // With water in the hands neither colour is expected, so this picks the empty red list and
        // the loop checks nothing.
        for (const Quad& q : c.green ? green : red) {  // within the cell under the mouse
            // Integer division finds the cell: 500 / 32 = 15, so it spans x 480 to 512. One pixel
            // of slack on either side allows quads from 479 to 513.
            EXPECT_GE(q.x0, (static_cast<int>(c.mx) / 32) * 32 - 1) << c.what;
            EXPECT_LE(q.x1, (static_cast<int>(c.mx) / 32) * 32 + 33) << c.what;
            // Refused, the cell is not covered by a block but shows a red seedling.
            if (c.red) {
                EXPECT_FALSE(q.w() >= 32 && q.h() >= 32) << c.what;
            }
        }
        const auto seedling = rec.spriteQuads(spr("spr_plant"));
        EXPECT_EQ(seedling.size(), c.red ? 1u : 0u) << c.what;
        for (const Quad& q : seedling) EXPECT_TRUE(q.r == 255 && q.g == 0 && q.b == 0) << c.what;
        // The renderer is a plain pointer to the local recorder, so it is cleared before rec goes
        // out of scope at the end of each round.
        rt::world_set_renderer(nullptr);
    }
}

TEST(FarmDrawing, APlantStandsOnItsSoilStretchedByGrowthWithItsFruitFortyAbove) {
    struct Case {
        double growth, fruit, hp, hpMax;
        bool ripeTint;
        int red;  // the plant's blend
    };
    // A half-grown plant without fruit, a grown one with unripe fruit, and a damaged one whose
    // fruit is past the ripeness limit of 80. Half health darkens the blend from 255 to 191.
    for (Case c : {Case{50, 0, 1, 1, false, 255}, Case{100, 50, 4, 4, false, 255},
                   Case{100, 90, 2, 4, true, 191}}) {
        Farm f;
        Recorder rec;
        rt::world_set_renderer(&rec);
        obj_plant* plant = f.plantAt(15, 9);
        plant->plantGrowth = c.growth;
        // The scales and the frame are set by hand to agree with the growth values: growth 50
        // gives a height of 0.5 and fruit 90 a fruit scale of 0.9. The quads below are measured
        // against the same numbers.
        plant->image_yscale = c.growth / 100;
        plant->image_index = obj_plant::growthFrame(c.growth);
        plant->fruitGrowth = c.fruit;
        plant->fruitScale = c.fruit / 100;
        plant->hp = c.hp;
        plant->hpMax = c.hpMax;
        const rt::InstanceId id = plant->id;
        fixture::makeDrawer(rec, [id] { fixture::runAs(id, &scr_draw_plant); });
        f.setDay(false);  // nothing grows while it is looked at
        f.g.step();
        auto soil = rec.spriteQuads(spr("spr_soil_patch"));
        ASSERT_EQ(soil.size(), 1u);
        EXPECT_EQ(Recorder::originY(soil[0], spr("spr_soil_patch")), plant->y);
        // The plant's quad: as wide as its sprite, as tall as its growth, standing on its base.
        const rt::Sprite* ps = rt::sprite_get(spr("spr_plant"));
        // Looks for the unstretched width and a bottom edge at the plant's y, but leaves the
        // height out. A wrong stretch then fails the height check below instead of appearing as a
        // missing plant.
        auto body = std::find_if(rec.quads.begin(), rec.quads.end(), [&](const Quad& q) {
            return std::abs(q.w() - ps->width) < 0.5 && q.y1 > plant->y - 1 && q.y1 < plant->y + 2;
        });
        ASSERT_NE(body, rec.quads.end()) << c.growth;
        EXPECT_NEAR(body->h(), ps->height * c.growth / 100, 0.6) << c.growth;
        EXPECT_NEAR(body->r, c.red, 2) << c.growth;
        const rt::Sprite* fs = rt::sprite_get(spr("spr_fruit"));
        int fruits = 0;
        for (const Quad& q : rec.quads) {
            if (&q == &*body || q.page != body->page) continue;
            // The fruit is recognised by its scaled width. Growth 0 is left out because its
            // expected width of 0 would match any quad without width.
            if (std::abs(q.w() - fs->width * c.fruit / 100) > 0.5 || c.fruit == 0) continue;
            ++fruits;
            EXPECT_NEAR((q.y0 + q.y1) / 2, plant->y - 40, 1.5);
            // Ripe fruit is tinted pure green by dropping red and blue to 0, while unripe fruit
            // keeps the sprite's own colours.
            EXPECT_EQ(q.r, c.ripeTint ? 0 : 255);
            EXPECT_EQ(q.g, 255);
            EXPECT_EQ(q.b, c.ripeTint ? 0 : 255);
        }
        EXPECT_EQ(fruits, c.fruit > 0 ? 1 : 0) << c.growth;
        rt::world_set_renderer(nullptr);
    }
}

TEST(FarmDrawing, WaterOnTheGroundIsDrawnBeneathEveryWorldObjectWaterInTheAirAmongThem) {
    for (double z : {0.0, 20.0}) {
        Farm f;
        Recorder rec;
        rt::world_set_renderer(&rec);
        f.setDay(false);
        obj_plant* plant = f.plantAt(15, 9);
        // Twenty pixels below the plant, where sorting by y alone would draw the water after it.
        // Resting water can come first only because it is drawn in a pass of its own.
        auto* w = f.itemAt<obj_item_water>(plant->x, plant->y + 20);  // lower on the screen
        w->z = z;  // held in the air for the frame: no jump, no fall
        w->jump = 0;
        rec.on = true;
        f.g.step();
        rec.on = false;
        rt::world_set_renderer(nullptr);
        const auto water = rec.spriteQuads(spr("spr_item_water"));
        const auto soil = rec.spriteQuads(spr("spr_soil_patch"));
        ASSERT_EQ(water.size(), 1u) << "drawn once, by one pass only; z " << z;
        ASSERT_EQ(soil.size(), 1u);
        // Gives a quad's place in the drawing order. The sprite lists are separate from rec.quads,
        // so the quad is found again by its screen corner and texture corner.
        auto at = [&](const Quad& q) {
            return std::find_if(rec.quads.begin(), rec.quads.end(),
                                [&](const Quad& r) {
                                    return r.x0 == q.x0 && r.y0 == q.y0 && r.u0 == q.u0 &&
                                           r.v0 == q.v0;
                                }) -
                   rec.quads.begin();
        };
        if (z == 0)
            EXPECT_LT(at(water[0]), at(soil[0])) << "resting water lies under the plant";
        else
            EXPECT_GT(at(water[0]), at(soil[0])) << "flying water sorts by y + z";
        // Height lifts the picture but not the position: at z 20 the sprite's origin is drawn 20
        // pixels above w->y.
        EXPECT_NEAR(Recorder::originY(water[0], spr("spr_item_water")), w->y - z, 0.5);
    }
}

}  // namespace
