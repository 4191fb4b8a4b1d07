// The SDL backend: starting and stopping video, time, the error box.
// The window, renderer, keys, X errors and decoding sit in platform_sdl_*.cpp.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "build_info.h"
#include "runtime/platform.h"
#include "runtime/platform_sdl_internal.h"
#include "runtime/strings.h"

namespace rt {
namespace {
bool gVideo = false;
}  // namespace

bool platform_init_video(std::string& error) {
    if (gVideo) return true;
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The window's class is the desktop entry's name, so docks and task bars
    // match the window to it (read from the environment when video starts).
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", NA_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", NA_APP_ID, 0);
    const char* asked = std::getenv("SDL_VIDEODRIVER");
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Without a Wayland display, trying Wayland only adds its own complaint to ours.
    if (!(asked && *asked) && !(wayland && *wayland))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    const char* display = std::getenv("DISPLAY");
    const std::string noDisplay =
        display && *display ? "no display to open a window on (DISPLAY " + printable(display) +
                                  " cannot be reached)"
                            : std::string("no display to open a window on (DISPLAY is not set)");
#else
    const std::string noDisplay = "no display to open a window on";
#endif
    sdl::catchXErrorsEarly();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (asked && *asked) {
            // The driver asked for is at fault, not the display.
            error = "the video driver SDL_VIDEODRIVER=" + printable(asked) +
                    " cannot be started (" + SDL_GetError() + ")";
            return false;
        }
        error = noDisplay;
#if !defined(SDL_VIDEO_DRIVER_X11)
        error += std::string(" (") + SDL_GetError() + ")";
#endif
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a game
    // running invisibly helps no one unless someone asked for that driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver &&
        (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") ||
         !std::strcmp(driver, "evdev")) &&
        !(asked && !std::strcmp(asked, driver))) {
        error = noDisplay;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    gVideo = true;
    return true;
}

double platform_seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

std::string platform_executable_dir() {
    char* p = SDL_GetBasePath();
    if (!p) return {};
    std::string dir = p;
    SDL_free(p);
    return dir;
}

#ifndef __EMSCRIPTEN__
// The browser's own versions are in platform_web.cpp.
void platform_show_fatal_error(const std::string& message) {
#ifndef _WIN32
    if (isatty(STDERR_FILENO)) return;  // the terminal has shown it already
#endif
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Night Acre cannot start", message.c_str(),
                             nullptr);
}

void platform_sleep(double seconds) {
    // To the microsecond, not the next whole millisecond: a frame shown up to a
    // millisecond late each time makes the gaps between frames uneven.
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

int platform_run_frames(const std::function<bool()>& frame, const std::function<int()>& ended) {
    while (frame()) {
    }
    return ended();
}

double platform_unseen_work() {
    return 0.25;
}
#endif

void platform_quit() {
    sdl::xClosing();
    sdl::quitFonts();
    gVideo = false;
    if (sdl::gDisplayLost) {
        // Closing a dead display connection is not safe; leave only the rest.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_Quit();
}

}  // namespace rt
