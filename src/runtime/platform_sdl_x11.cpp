// X errors: the window destroyed by another client or the X server gone.
#include <SDL.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <dlfcn.h>
#endif

#include <cstdio>

#include "runtime/platform_sdl_internal.h"

namespace rt::sdl {

// Xlib's own handlers end the process from inside a call when the window is
// destroyed by another client or the server goes away, so nothing gets saved.
// Ours note it instead, and the frame loop ends the run as usual.
bool gDisplayLost = false;

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
Window gXWindow = 0;

int onXError(Display*, XErrorEvent* e) {
    // Errors about other clients' windows (drag and drop, the clipboard) are no loss of ours.
    if ((e->error_code == BadWindow || e->error_code == BadDrawable) && e->resourceid == gXWindow) {
        gDisplayLost = true;
    } else {
        static bool said = false;
        if (!said)
            std::fprintf(stderr, "nightacre: X error %d (request %d) ignored\n", e->error_code,
                         e->request_code);
        said = true;
    }
    return 0;
}
int onXIOError(Display*) {
    return 0;
}
void onXIOErrorExit(Display*, void*) {
    gDisplayLost = true;
}
}  // namespace

// Looked up at run time: libX11 is there whenever SDL runs on X, and the game
// does not link it itself.
void catchXErrors(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gXWindow = info.info.x11.window;
    using SetError = XErrorHandler (*)(XErrorHandler);
    using SetIOError = XIOErrorHandler (*)(XIOErrorHandler);
    using SetIOExit = void (*)(Display*, void (*)(Display*, void*), void*);
    auto setError = reinterpret_cast<SetError>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
    auto setIOError = reinterpret_cast<SetIOError>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"));
    auto setIOExit = reinterpret_cast<SetIOExit>(dlsym(RTLD_DEFAULT, "XSetIOErrorExitHandler"));
    if (setError) setError(onXError);
    if (setIOError && setIOExit) {
        setIOError(onXIOError);
        setIOExit(info.info.x11.display, onXIOErrorExit, nullptr);
    }
}
#else
void catchXErrors(SDL_Window*) {}
#endif

}  // namespace rt::sdl
