// Drawing through the software surface: what a player would see at a pixel.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/mathx.h"
#include "runtime/platform.h"
#include "runtime/runtime.h"
#include "support/harness.h"

namespace {

class Draw : public ::testing::Test {
protected:
    void SetUp() override {
        test::load_assets_once();
        std::string err;
        surface.reset(rt::platform_create_surface_renderer(960, 512, err));
        ASSERT_TRUE(surface) << err;
        rt::world_set_renderer(surface.get());
        rt::draw_reset_state();
        rt::draw_set_view(0, 0, 960, 512, 0, 0, 960, 512);
        rt::draw_begin_frame(0);
    }
    void TearDown() override { rt::world_set_renderer(nullptr); }
    test::Image frame() {
        rt::draw_end_frame();
        test::Image img;
        surface->readPixels(img.w, img.h, img.px);
        return img;
    }
    std::unique_ptr<rt::Renderer> surface;
};

TEST_F(Draw, RectanglesIncludeBothCornersAndOutlinesAreHollow) {
    rt::draw_set_colour(rt::c_red);
    rt::draw_rectangle(10, 10, 19, 14, false);
    rt::draw_set_colour(rt::c_lime);
    rt::draw_rectangle(40, 40, 60, 60, true);
    test::Image img = frame();
    EXPECT_EQ(img.count(10, 10, 19, 14, 255, 0, 0, 0), 50);
    EXPECT_EQ(img.r(20, 12), 0);
    EXPECT_EQ(img.r(9, 12), 0);
    EXPECT_EQ(img.g(40, 50), 255);
    EXPECT_EQ(img.g(60, 50), 255);
    EXPECT_EQ(img.g(50, 50), 0);
}

TEST_F(Draw, AlphaBlendsAndAdditiveBrightens) {
    rt::draw_set_colour(rt::make_color_rgb(100, 100, 100));
    rt::draw_rectangle(0, 0, 99, 99, false);
    rt::draw_set_colour(rt::make_color_rgb(0, 0, 200));
    rt::draw_set_alpha(0.5);
    rt::draw_rectangle(0, 0, 49, 99, false);  // half-covers the grey
    rt::draw_set_alpha(1);
    rt::gpu_set_blendmode(rt::bm_add);
    rt::draw_set_colour(rt::make_color_rgb(50, 50, 50));
    rt::draw_rectangle(50, 0, 99, 99, false);  // adds to the grey
    rt::gpu_set_blendmode(rt::bm_normal);
    test::Image img = frame();
    EXPECT_NEAR(img.r(10, 10), 50, 2);
    EXPECT_NEAR(img.b(10, 10), 150, 2);
    EXPECT_EQ(img.r(70, 10), 150);
}

TEST_F(Draw, SpritesRotateCounterClockwiseAboutTheirOrigin) {
    int tint = rt::sprite_find("spr_field_tint");
    ASSERT_GE(tint, 0);
    // A 960-wide plain sprite at origin (0,0) turned by 90 degrees points up.
    rt::draw_sprite_ext(tint, 0, 100, 400, 0.1, 0.02, 90, rt::c_yellow, 1);
    test::Image img = frame();
    std::uint32_t texel = test::sprite_pixel("spr_field_tint", 0, 0);
    int r = texel & 255, g = (texel >> 8) & 255;
    ASSERT_GT(r, 0);
    EXPECT_EQ(img.count(101, 320, 109, 395, r, g, 0, 2), 9 * 76);
    EXPECT_EQ(img.r(120, 380), 0);
    EXPECT_EQ(img.r(105, 405), 0);
}

TEST_F(Draw, TextAlignsLeftCentreAndRight) {
    rt::draw_set_colour(rt::c_white);
    rt::draw_set_halign(rt::fa_right);
    rt::draw_text(300, 100, "Day 12");
    rt::draw_set_halign(rt::fa_center);
    rt::draw_text(480, 200, "AB\nCD");
    test::Image img = frame();
    double w = rt::string_width("Day 12");
    EXPECT_GT(w, 10);
    int inside = img.count(static_cast<int>(300 - w), 95, 300, 140, 255, 255, 255, 30);
    int beyond = img.count(301, 90, 340, 140, 255, 255, 255, 30);
    EXPECT_GT(inside, 10);
    EXPECT_EQ(beyond, 0);
    int left = img.count(400, 195, 479, 260, 255, 255, 255, 30);
    int right = img.count(480, 195, 560, 260, 255, 255, 255, 30);
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
    EXPECT_EQ(rt::string_height("AB\nCD"), 2 * rt::font_get(rt::draw_get_font())->lineHeight);
}

TEST_F(Draw, InvalidSpritesAndFontsDrawNothingAndDoNotCrash) {
    rt::draw_sprite(-1, 0, 10, 10);
    rt::draw_sprite(99999, 3, 10, 10);
    rt::draw_sprite_ext(rt::noone, -1, 0, 0, 1, 1, 0, rt::c_white, 1);
    rt::draw_set_font(12345);  // falls back to the default font
    rt::draw_set_colour(rt::c_white);
    rt::draw_text(10, 10, "ok");
    test::Image img = frame();
    EXPECT_GT(img.count(0, 0, 60, 40, 255, 255, 255, 30), 0);
}

}  // namespace
