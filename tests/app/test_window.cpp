// The real executable in real X windows (Xvfb, xdotool, a window manager where
// the case needs one), and where the picture lands in a window of any size.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "runtime/platform.h"
#include "runtime/platform_sdl_internal.h"

namespace {

// Runs tests/app/NAME GAME ARGS: 0 passed, 77 a tool is missing.
int runScript(const std::string& name, const std::string& args, const std::string& env = "") {
    const std::string script = std::string(NA_TEST_SOURCE_DIR) + "/app/" + name;
    int status = std::system((env + " '" + script + "' '" + NA_TEST_BINARY + "' " + args).c_str());
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Each way a windowed run can end: Escape in the menu, the window destroyed by
// another client, the X connection killed, the X server gone.
class WindowEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowEnd, QuitsCleanlyOrStillSaves) {
    int rc = runScript("window.sh", GetParam());
    if (rc == 77) GTEST_SKIP() << "a tool the case needs is not installed";
    EXPECT_EQ(rc, 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, WindowEnd,
                         ::testing::Values("escape", "close", "kill", "gone", "watch"),
                         [](const auto& info) { return std::string(info.param); });

class WindowComfort : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowComfort, AsAPlayerFindsIt) {
    int rc = runScript("window_comfort.sh", GetParam());
    if (rc == 77) GTEST_SKIP() << "a tool the case needs is not installed";
    EXPECT_EQ(rc, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowComfort,
                         ::testing::Values("pause", "layout", "scaling", "dpi", "settings", "nowm",
                                           "kept", "desktop", "noassets", "continue", "watch",
                                           "assists"),
                         [](const auto& info) { return std::string(info.param); });

// Without a GPU device (as on the test machines) the game picks SDL's software
// renderer; the GL path is asked for by name so that it stays tried.
TEST(Window, TheGlRendererShowsTheSamePicture) {
    int rc = runScript("window_comfort.sh", "scaling", "SDL_RENDER_DRIVER=opengl");
    if (rc == 77) GTEST_SKIP() << "a tool the case needs is not installed";
    EXPECT_EQ(rc, 0);
}

TEST(Window, TheDesktopsScaleIsReadFromGdkScaleThenXftDpi) {
    struct Case {
        const char* gdkScale;
        const char* resources;
        double scale;
    };
    const Case cases[] = {
        {nullptr, nullptr, 1},
        {"2", "Xft.dpi:\t144\n", 2},  // GDK_SCALE first
        {"", "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5},
        {nullptr, "Xft.dpi:\t120", 1.25},
        {nullptr, "Xft.dpi: 192 \n", 2},
        {"1.5", "Xft.dpi:\t96\n", 1},  // GDK_SCALE is a whole factor or nothing
        {"0", nullptr, 1},
        {"99", nullptr, 1},
        {nullptr, "Xft.dpi:\tlots\n", 1},
        {nullptr, "Xft.dpi:\t72\n", 1},  // below 100 %: never a smaller window
        {nullptr, "Xft.dpi:\t100000\n", 1},
        {nullptr, "Xft.dpix:\t192\nmy.Xft.dpi:\t192\n", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::sdl::x11Scale(c.gdkScale, c.resources), c.scale)
            << (c.gdkScale ? c.gdkScale : "-") << " " << (c.resources ? c.resources : "-");
}

TEST(Window, ThePictureIsAWholeMultipleWhereItFitsTwiceAndLetterboxedOtherwise) {
    struct Case {
        int outW, outH;
        rt::CanvasPlacement want;
    };
    const Case cases[] = {
        {960, 512, {0, 0, 960, 512, true}},
        {1920, 1080, {0, 28, 1920, 1024, true}},
        {2000, 1100, {40, 38, 1920, 1024, true}},
        {2880, 1536, {0, 0, 2880, 1536, true}},
        {1919, 1200, {0, 88, 1919, 1023, false}},  // just short of twice: a fit, not 1x
        {1500, 700, {93, 0, 1313, 700, false}},
        {1000, 900, {0, 183, 1000, 533, false}},
        {480, 256, {0, 0, 480, 256, false}},
        {0, 0, {0, 0, 0, 0, false}},  // a window with no pixels places nothing
    };
    for (const Case& c : cases) {
        rt::CanvasPlacement p = rt::platform_place_canvas(c.outW, c.outH, 960, 512);
        EXPECT_EQ(p.x, c.want.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(p.y, c.want.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(p.w, c.want.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(p.h, c.want.h) << c.outW << "x" << c.outH;
        EXPECT_EQ(p.integer, c.want.integer) << c.outW << "x" << c.outH;
    }
}

}  // namespace
