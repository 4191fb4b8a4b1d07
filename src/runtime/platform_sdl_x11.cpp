// X errors (the window destroyed by another client or the X server gone), and the
// desktop's scale.
#include <SDL.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/platform.h"
#include "runtime/platform_sdl_internal.h"

namespace rt::sdl {

// Xlib's own handlers end the process from inside a call when the window is
// destroyed by another client or the server goes away, so nothing gets saved.
// Ours note it instead, and the frame loop ends the run as usual.
bool gDisplayLost = false;

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
Window gXWindow = 0;
Display* gXDisplay = nullptr;  // the window's connection
bool gClosing = false;
std::jmp_buf* gXEscape = nullptr;  // set while xGuardedCall runs SDL's calls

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
// The connection is dead. Only the window's, while the game runs, can be given
// up and the run ended as usual (ours below lets Xlib return); anywhere else,
// while the game starts, closes its window or on another of SDL's connections,
// Xlib would end the process with 1 or wait on the dead connection for good: the
// game ends here, as it would at once after it, its files written or never begun.
int onXIOError(Display* d) {
    gDisplayLost = true;
    if (d == gXDisplay && !gClosing) {
        if (gXEscape) std::longjmp(*gXEscape, 1);
        return 0;
    }
    const char* when = !gXDisplay ? "while the game was starting"
                       : gClosing ? "while the game closed its window"
                                  : "";
    std::fprintf(stderr, "nightacre: the display went away %s\n", when);
    std::fflush(stderr);
    _exit(kExitDisplayLost);
}
void onXIOErrorExit(Display*, void*) {
    gDisplayLost = true;
}
}  // namespace

// Looked up at run time: libX11 is there whenever SDL runs on X, and the game
// does not link it itself. Before SDL opens its first connection, so that a
// server gone in the first moments is ours to answer too.
void catchXErrorsEarly() {
    // The library SDL loads; without it there is no X to lose.
    if (!dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL)) return;
    using SetError = XErrorHandler (*)(XErrorHandler);
    using SetIOError = XIOErrorHandler (*)(XIOErrorHandler);
    auto setError = reinterpret_cast<SetError>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
    auto setIOError = reinterpret_cast<SetIOError>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"));
    if (setError) setError(onXError);
    if (setIOError) setIOError(onXIOError);
}

void catchXErrors(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gXWindow = info.info.x11.window;
    using SetIOExit = void (*)(Display*, void (*)(Display*, void*), void*);
    auto setIOExit = reinterpret_cast<SetIOExit>(dlsym(RTLD_DEFAULT, "XSetIOErrorExitHandler"));
    catchXErrorsEarly();
    // Without the exit handler (libX11 before 1.7) Xlib ends the process as it always did.
    if (setIOExit) {
        setIOExit(info.info.x11.display, onXIOErrorExit, nullptr);
        gXDisplay = info.info.x11.display;
    }
    gClosing = false;
}

void xClosing() {
    gClosing = true;
}

void xGuardedCall(void (*fn)(void*), void* ctx) {
    std::jmp_buf escape;
    std::jmp_buf* const outer = gXEscape;
    gXEscape = &escape;
    if (setjmp(escape) == 0) fn(ctx);
    gXEscape = outer;
}
#else
void catchXErrorsEarly() {}
void catchXErrors(SDL_Window*) {}
void xClosing() {}
void xGuardedCall(void (*fn)(void*), void* ctx) {
    fn(ctx);
}
#endif

double x11Scale(const char* gdkScale, const char* resources) {
    // GDK_SCALE is a whole factor, set by the desktop for its programs.
    if (gdkScale && *gdkScale) {
        char* end = nullptr;
        const long s = std::strtol(gdkScale, &end, 10);
        if (*end == '\0' && s >= 1 && s <= 8) return static_cast<double>(s);
    }
    // Xft.dpi is the font DPI the desktop chose (144 at 150 %), one "name:\tvalue" a line.
    for (const char* line = resources; line && *line;) {
        const char* next = std::strchr(line, '\n');
        const std::size_t n = next ? static_cast<std::size_t>(next - line) : std::strlen(line);
        constexpr char kName[] = "Xft.dpi:";
        if (n > sizeof kName - 1 && std::strncmp(line, kName, sizeof kName - 1) == 0) {
            const std::string value(line + sizeof kName - 1, n - (sizeof kName - 1));
            char* end = nullptr;
            const double dpi = std::strtod(value.c_str(), &end);
            while (end && (*end == ' ' || *end == '\t')) ++end;
            if (end && *end == '\0' && dpi >= 96 && dpi <= 8 * 96) return dpi / 96;
            return 1;
        }
        line = next ? next + 1 : nullptr;
    }
    return 1;
}

double desktopScale() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name == "windows") {
        float dpi = 0;
        if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) == 0 && dpi >= 96 && dpi <= 8 * 96)
            return dpi / 96.0;
        return 1;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (name == "x11") {
        // A connection of our own for one look at the resources, before the window opens.
        using Open = Display* (*)(const char*);
        using Close = int (*)(Display*);
        using Resources = char* (*)(Display*);
        auto open = reinterpret_cast<Open>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
        auto close = reinterpret_cast<Close>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
        auto resources = reinterpret_cast<Resources>(dlsym(RTLD_DEFAULT, "XResourceManagerString"));
        Display* d = open && close && resources ? open(nullptr) : nullptr;
        const double s = x11Scale(std::getenv("GDK_SCALE"), d ? resources(d) : nullptr);
        if (d) close(d);
        return s;
    }
#endif
    return 1;
}

}  // namespace rt::sdl
