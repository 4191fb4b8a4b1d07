// Drawing through the software surface: what a player would see at a pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/mathx.h"
#include "runtime/platform.h"
#include "runtime/runtime.h"
#include "support/harness.h"
#include "support/test_renderer.h"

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

// Names and paths show as written: every Latin-1 and Latin Extended-A letter
// is a glyph of its own, in the letter font (Spleen, with Terminus for what it
// lacks) and the button font alike, on the same baseline as the ASCII beside it.
TEST_F(Draw, TextIsUtf8WithLatin1AndLatinExtendedA) {
    for (const char* name : {"fnt_letter", "fnt_button"}) {
        const int font = rt::font_find(name);
        ASSERT_GE(font, 0) << name;
        const rt::Font& f = *rt::font_get(font);
        for (char32_t c = 0xC0; c < rt::kGlyphCount; ++c) {
            if (c == 0xD7 || c == 0xF7) continue;  // the multiplication and division signs
            EXPECT_NE(&rt::font_glyph(f, c), &rt::font_glyph(f, '?'))
                << name << " U+" << std::hex << static_cast<unsigned>(c);
        }
        // One glyph a character, not one a byte; what no font has is one '?'.
        rt::draw_set_font(font);
        EXPECT_EQ(rt::string_width("Zo\xc3\xab \xc5\x81\xc3\xb3"
                                   "d\xc5\xba"),
                  rt::string_width("Zoe Lodz"))
            << name;
        EXPECT_EQ(rt::string_width("\xe2\x82\xac"), rt::string_width("?")) << name;
        EXPECT_EQ(rt::string_width("\xc3"), rt::string_width("?")) << name;
    }
    // Drawn, the accented word is the plain one with its accents above: the same
    // ink along the baseline, more ink above the x-height.
    rt::draw_set_font(rt::font_find("fnt_letter"));
    rt::draw_set_colour(rt::c_white);
    rt::draw_text(100, 100, "Zoe Lodz");
    rt::draw_text(100, 200,
                  "Zo\xc3\xab \xc5\x81\xc3\xb3"
                  "d\xc5\xba");
    rt::draw_text(100, 300, "Zo? ??d?");
    test::Image img = frame();
    const auto ink = [&](int top, int from, int to) {
        return img.count(100, top + from, 160, top + to, 255, 255, 255, 30);
    };
    EXPECT_GT(ink(200, 0, 3), ink(100, 0, 3));
    EXPECT_EQ(ink(200, 9, 11), ink(100, 9, 11));  // the descent: no glyph sits lower
    EXPECT_NE(ink(200, 0, 11), ink(300, 0, 11));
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

TEST_F(Draw, FilledCirclesAndRoundedRectanglesKeepTheirShape) {
    rt::draw_set_colour(rt::c_white);
    rt::draw_circle(200, 200, 20, false);
    rt::draw_roundrect(400, 100, 459, 139, false);
    test::Image img = frame();
    const int disc = img.count(170, 170, 230, 230, 255, 255, 255, 0);
    EXPECT_NEAR(disc, 3.14159 * 20 * 20, 40);  // a 24-gon inside the circle
    EXPECT_EQ(img.r(200, 200), 255);
    EXPECT_EQ(img.r(200, 182), 255);
    EXPECT_EQ(img.r(200, 222), 0);
    EXPECT_EQ(img.r(430, 120), 255);  // the middle is filled
    EXPECT_EQ(img.r(400, 100), 0);    // the corners are rounded off
    EXPECT_EQ(img.r(459, 139), 0);
    EXPECT_EQ(img.r(430, 100), 255);  // the straight edges reach the box
    EXPECT_EQ(img.r(400, 120), 255);
}

// What the drawing code hands a renderer, call by call.
class Recorder final : public test::TestRenderer {
  public:
    struct Call {
        int page;
        rt::BlendMode blend;
        std::vector<rt::Vertex> v;
        std::vector<int> idx;
    };
    int canvasW = 960, canvasH = 512;
    bool geometry = true;
    int cleared = 0, covered = 0;
    std::vector<Call> calls;

    void beginFrame(std::uint32_t) override { ++cleared; }
    bool beginCoveredFrame(std::uint32_t) override {
        ++covered;
        return false;
    }
    void drawTriangles(int page, rt::BlendMode blend, const rt::Vertex* v, int nv, const int* idx,
                       int ni) override {
        calls.push_back(
            {page, blend, std::vector<rt::Vertex>(v, v + nv), std::vector<int>(idx, idx + ni)});
    }
    bool takesGeometry() const override { return geometry; }
    void canvasSize(int& w, int& h) const override {
        w = canvasW;
        h = canvasH;
    }
    int vertices() const {
        int n = 0;
        for (const Call& c : calls) n += static_cast<int>(c.v.size());
        return n;
    }
};

// A software surface that cannot say its canvas size: every frame is cleared
// and drawn layer by layer, the plain way to compare the folded frame with.
class Unfolded final : public rt::Renderer {
  public:
    explicit Unfolded(rt::Renderer& r) : r_(r) {}
    void setPage(int page, int w, int h, const std::uint32_t* px) override {
        r_.setPage(page, w, h, px);
    }
    bool hasPage(int page) const override { return r_.hasPage(page); }
    void beginFrame(std::uint32_t rgb) override { r_.beginFrame(rgb); }
    void drawTriangles(int page, rt::BlendMode blend, const rt::Vertex* v, int nv, const int* idx,
                       int ni) override {
        r_.drawTriangles(page, blend, v, nv, idx, ni);
    }
    void endFrame() override { r_.endFrame(); }
    bool readPixels(int& w, int& h, std::vector<std::uint32_t>& px) override {
        return r_.readPixels(w, h, px);
    }

  private:
    rt::Renderer& r_;
};

class Frames : public ::testing::Test {
  protected:
    void SetUp() override {
        test::load_assets_once();
        rt::draw_stats_count_fill(true);
    }
    void TearDown() override {
        rt::draw_stats_count_fill(false);
        rt::world_set_renderer(nullptr);
        rt::draw_reset_state();
    }
    static void run(rt::Renderer& r, const std::function<void()>& scene,
                    rt::Color clear = rt::c_black) {
        rt::world_set_renderer(&r);
        rt::draw_reset_state();
        rt::draw_begin_frame(clear);
        rt::draw_set_view(0, 0, 960, 512, 0, 0, 960, 512);
        scene();
        rt::draw_end_frame();
    }
    static test::Image pixels(rt::Renderer& r) {
        test::Image img;
        r.readPixels(img.w, img.h, img.px);
        return img;
    }
    // The largest difference of any channel between the frame drawn with the
    // backdrop folded and the same frame drawn layer by layer. The software
    // renderer blends in integers and the fold in reals: a few steps of 255 apart.
    static int foldError(const std::function<void()>& scene, rt::Color clear, double& overdraw) {
        std::string err;
        std::unique_ptr<rt::Renderer> folded(rt::platform_create_surface_renderer(960, 512, err));
        std::unique_ptr<rt::Renderer> plain(rt::platform_create_surface_renderer(960, 512, err));
        EXPECT_TRUE(folded && plain) << err;
        if (!folded || !plain) return 999;
        run(*folded, scene, clear);
        overdraw = rt::draw_stats_overdraw();
        Unfolded unfolded(*plain);
        run(unfolded, scene, clear);
        const test::Image a = pixels(*folded), b = pixels(*plain);
        int worst = 0;
        for (std::size_t i = 0; i < a.px.size() && i < b.px.size(); ++i)
            for (int ch = 0; ch < 3; ++ch)
                worst = std::max(worst, std::abs(int((a.px[i] >> (8 * ch)) & 255) -
                                                 int((b.px[i] >> (8 * ch)) & 255)));
        return a.px.size() == b.px.size() ? worst : 999;
    }
    static int sprite(const char* name) { return rt::sprite_find(name); }
};

TEST_F(Frames, AnOpaqueBackdropReplacesTheClearAndIsDrawnWithoutBlending) {
    Recorder rec;
    // A uniform opaque sprite that covers the canvas: no clear beneath it.
    run(rec,
        [] { rt::draw_sprite_ext(sprite("spr_field_tint"), 0, 0, 0, 1, 1, 0, rt::c_white, 1); });
    EXPECT_EQ(rec.cleared, 0);
    EXPECT_EQ(rec.covered, 1);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].blend, rt::BlendMode::Opaque);
    EXPECT_NEAR(rt::draw_stats_overdraw(), 1.0, 1e-9);

    // Anything else first, or a canvas the renderer cannot name, and the frame is cleared.
    for (bool knownCanvas : {true, false}) {
        Recorder other;
        other.canvasW = knownCanvas ? 960 : 0;
        other.canvasH = knownCanvas ? 512 : 0;
        run(other, [&] {
            if (knownCanvas) rt::draw_sprite(sprite("spr_box"), 0, 100, 100);
            rt::draw_sprite_ext(sprite("spr_field_tint"), 0, 0, 0, 1, 1, 0, rt::c_white, 1);
        });
        EXPECT_EQ(other.cleared, 1);
        EXPECT_EQ(other.covered, 0);
        for (const Recorder::Call& c : other.calls) EXPECT_NE(c.blend, rt::BlendMode::Opaque);
    }
}

// The farm's frame: a background with see-through pixels over the room colour,
// then the full-canvas tint. Folded, it is one opaque layer with the same pixels.
TEST_F(Frames, FoldedBackdropsShowWhatTheLayersWouldShow) {
    const rt::Sprite* bg = rt::sprite_get(sprite("bg_farm"));
    ASSERT_NE(bg, nullptr);
    const rt::Color night = rt::make_color_rgb(40, 60, 200), grey = rt::make_color_rgb(90, 90, 90);
    const float inv = 1.0f / 2048;
    const rt::SpriteFrame f = bg->frames[0];
    struct Case {
        const char* what;
        std::function<void()> scene;
        double maxOverdraw = 1.05;  // one layer, and the few small things over it
    };
    const Case cases[] = {
        {"day tint",
         [] {
             rt::draw_sprite_ext(sprite("bg_farm"), 0, 0, 0, 1, 1, 0, rt::c_white, 1);
             rt::draw_sprite_ext(sprite("spr_field_tint"), 0, 0, 0, 1, 1, 0, rt::c_yellow, 0.15);
         }},
        {"night tint, then the world over it",
         [&] {
             rt::draw_sprite_ext(sprite("bg_farm"), 0, 0, 0, 1, 1, 0, rt::c_white, 1);
             rt::draw_sprite_ext(sprite("spr_field_tint"), 0, 0, 0, 1, 1, 0, night, 0.75);
             rt::draw_sprite(sprite("spr_box"), 0, 300, 300);
             rt::draw_set_colour(rt::c_red);
             rt::draw_rectangle(10, 10, 50, 50, false);
         }},
        {"a coloured, faded backdrop and two layers",
         [&] {
             rt::draw_sprite_ext(sprite("bg_farm"), 0, 0, 0, 1, 1, 0,
                                 rt::make_color_rgb(255, 200, 150), 0.8);
             rt::draw_sprite_ext(sprite("spr_field_tint"), 0, 0, 0, 1, 1, 0, night, 0.5);
             rt::draw_sprite_ext(sprite("spr_field_tint"), 0, 0, 0, 1, 1, 0, rt::c_white, 0.3);
         }},
        {"boxes drawn between the background and the tint, two of them overlapping",
         [&] {
             rt::draw_sprite_ext(sprite("bg_farm"), 0, 0, 0, 1, 1, 0, rt::c_white, 1);
             rt::draw_sprite(sprite("spr_box"), 0, 200, 80);
             rt::draw_sprite(sprite("spr_box"), 0, 215, 90);
             rt::draw_sprite_ext(sprite("spr_box"), 0, 700.5, 300.25, 1, 1, 30, rt::c_white, 0.5);
             rt::draw_sprite_ext(sprite("spr_field_tint"), 0, 0, 0, 1, 1, 0, night, 0.75);
             rt::draw_sprite(sprite("spr_box"), 0, 210, 85);
         }},
        {"a quarter of the background stretched over the canvas",
         [&] {
             // Another size of composed page than the cases before.
             const float xy[8] = {0, 0, 960, 0, 960, 512, 0, 512};
             const float u0 = f.px * inv, v0 = f.py * inv, u1 = (f.px + 480) * inv,
                         v1 = (f.py + 256) * inv;
             const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
             rt::draw_quad(f.page, xy, uv, rt::c_white, 1);
             rt::draw_sprite_ext(sprite("spr_field_tint"), 0, 0, 0, 1, 1, 0, night, 0.6);
         }},
        {"a box between a stretched backdrop and its tint, which then is not folded",
         [&] {
             // A patch of stretched background need not sample the texels the whole did.
             const float xy[8] = {0, 0, 960, 0, 960, 512, 0, 512};
             const float u0 = f.px * inv, v0 = f.py * inv, u1 = (f.px + 480) * inv,
                         v1 = (f.py + 256) * inv;
             const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
             rt::draw_quad(f.page, xy, uv, rt::c_white, 1);
             rt::draw_sprite(sprite("spr_box"), 0, 480, 250);
             rt::draw_sprite_ext(sprite("spr_field_tint"), 0, 0, 0, 1, 1, 0, night, 0.6);
         },
         2.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double overdraw = 0;
        EXPECT_LE(foldError(c.scene, grey, overdraw), 3);
        EXPECT_LT(overdraw, c.maxOverdraw);
        EXPECT_GE(overdraw, 1.0);
    }
}

TEST_F(Frames, OverdrawCountsClearsAndOnlyWhatFallsOnTheCanvas) {
    Recorder rec;
    run(rec, [] {
        rt::draw_set_colour(rt::c_white);
        rt::draw_rectangle(0, 0, 959, 511, false);     // over the clear: 2 layers so far
        rt::draw_rectangle(480, 0, 1439, 511, false);  // half of it off the canvas
    });
    EXPECT_EQ(rec.cleared, 1);
    EXPECT_NEAR(rt::draw_stats_overdraw(), 2.5, 1e-6);
}

TEST_F(Frames, BatchesHoldEveryQuadAndFanAcrossTheirLimits) {
    Recorder rec;
    const int n = 10000;
    run(rec, [&] {
        rt::draw_set_colour(rt::c_white);
        for (int i = 0; i < n; ++i) {
            rt::draw_sprite(sprite("spr_box"), 0, i % 900, i % 500);
            if (i % 7 == 0) rt::draw_circle(i % 900, 100, 5, false);  // a fan among the quads
        }
    });
    ASSERT_GT(rec.calls.size(), 1u);
    int triangles = 0;
    for (const Recorder::Call& c : rec.calls) {
        for (int i : c.idx) ASSERT_TRUE(i >= 0 && i < static_cast<int>(c.v.size()));
        ASSERT_EQ(c.idx.size() % 3, 0u);
        triangles += static_cast<int>(c.idx.size()) / 3;
    }
    // Every quad's corners in order, wherever the batch broke.
    const rt::Sprite* box = rt::sprite_get(sprite("spr_box"));
    int seen = 0;
    for (const Recorder::Call& c : rec.calls) {
        for (std::size_t k = 0; k + 5 < c.idx.size(); k += 6) {
            const rt::Vertex& a = c.v[c.idx[k]];
            const rt::Vertex& b = c.v[c.idx[k + 2]];
            if (b.x - a.x != box->width || b.y - a.y != box->height) continue;
            const int i = seen++;
            ASSERT_EQ(a.x, float(i % 900 - box->xorigin)) << i;
            ASSERT_EQ(a.y, float(i % 500 - box->yorigin)) << i;
        }
    }
    EXPECT_EQ(seen, n);
    const int circles = (n + 6) / 7;
    EXPECT_EQ(triangles, 2 * n + 22 * circles);  // a 24-gon is 22 triangles
    EXPECT_EQ(rec.vertices(), 4 * n + 24 * circles);
}

TEST_F(Frames, PixelsThatGoNowhereAreNotBuiltButStillCounted) {
    Recorder rec;
    rec.geometry = false;
    const long before = rt::draw_stats_quads();
    run(rec, [] {
        rt::draw_sprite(sprite("spr_box"), 0, 10, 10);
        rt::draw_set_colour(rt::c_white);
        rt::draw_rectangle(0, 0, 10, 10, false);
        rt::draw_text(10, 10, "hello");
    });
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(rt::draw_stats_quads() - before, 1);
    EXPECT_DOUBLE_EQ(rt::string_width("hello"), [] {
        Recorder full;
        rt::world_set_renderer(&full);
        return rt::string_width("hello");
    }());
}

TEST_F(Frames, TransparentDrawingSendsNothing) {
    Recorder rec;
    run(rec, [] {
        rt::draw_sprite_ext(sprite("spr_box"), 0, 10, 10, 1, 1, 0, rt::c_white, 0);
        rt::draw_set_alpha(0);
        rt::draw_set_colour(rt::c_white);
        rt::draw_rectangle(0, 0, 10, 10, false);
        rt::draw_sprite_ext(sprite("spr_box"), 0, 10, 10, 1, 1, 0, rt::c_white, std::nan(""));
    });
    EXPECT_TRUE(rec.calls.empty());
}

// Our copies of upright quads against SDL's own, on the same frame: every
// sprite of the atlas in turn at scales down and up, half-pixel positions,
// tinted and faded, in each blend mode, across the canvas's edges, mirrored and
// turned (those two left to SDL), over a patterned ground. The same pixels.
TEST_F(Frames, OwnCopiesGiveSdlsPixels) {
    auto scene = [] {
        rt::draw_set_colour(rt::make_color_rgb(90, 140, 60));
        rt::draw_rectangle(0, 0, 959, 511, false);
        rt::draw_set_colour(rt::make_color_rgb(200, 40, 120));
        for (int k = 0; k < 30; ++k) rt::draw_rectangle(k * 32, 0, k * 32 + 15, 511, false);
        const double scales[] = {0.35, 0.5, 0.8, 1, 1.5, 3.25, 7};
        const rt::Color colours[] = {rt::c_white, 0x4AF07E, 0x100808, 0xFF46E6};
        const double alphas[] = {1, 0.8, 0.45, 0.02};
        const int blends[] = {rt::bm_normal, rt::bm_add};
        int n = 0;
        for (int s = 0; s < rt::sprite_count(); ++s) {
            for (int v = 0; v < 3; ++v, ++n) {
                rt::gpu_set_blendmode(blends[n % 2]);
                const double x = (n * 73) % 1000 - 20 + 0.5 * (n % 3),
                             y = (n * 41) % 560 - 20 + 0.25 * (n % 4);
                const double sc = scales[n % 7];
                const double xs = n % 11 == 5 ? -sc : sc, rot = n % 13 == 7 ? 30 : 0;
                rt::draw_sprite_ext(s, 0, x, y, xs, sc, rot, colours[n % 4], alphas[(n / 4) % 4]);
            }
        }
        rt::gpu_set_blendmode(rt::bm_normal);
    };
    std::string err;
    std::unique_ptr<rt::Renderer> own(rt::platform_create_surface_renderer(960, 512, err));
    std::unique_ptr<rt::Renderer> sdl(
        rt::platform_create_surface_renderer(960, 512, err, rt::SurfaceCopies::SdlOnly));
    ASSERT_TRUE(own && sdl) << err;
    // Twice: from the second frame on, SDL copies every page with its scaling blitter.
    for (int frame = 0; frame < 2; ++frame) {
        run(*own, scene);
        run(*sdl, scene);
    }
    const test::Image a = pixels(*own), b = pixels(*sdl);
    ASSERT_EQ(a.px.size(), b.px.size());
    int differing = 0, first = -1;
    for (std::size_t i = 0; i < a.px.size(); ++i)
        if ((a.px[i] & 0xFFFFFF) != (b.px[i] & 0xFFFFFF)) {
            if (first < 0) first = static_cast<int>(i);
            ++differing;
        }
    EXPECT_EQ(differing, 0) << "first at " << first % 960 << "," << first / 960 << ": " << std::hex
                            << a.px[first] << " against SDL's " << b.px[first];
}

}  // namespace
