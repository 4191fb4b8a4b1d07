// The browser's side of the SDL backend (emscripten): the browser's frames
// drive the loop, nothing may wait, and the page shows what stops the game.
// The page itself (packaging/web/) keeps the settings folder in IndexedDB.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "runtime/platform.h"
#include "runtime/runtime.h"

EM_JS(void, showOnPage, (const char* text), {
    if (Module.showFatal) Module.showFatal(UTF8ToString(text));
});

namespace rt {
namespace {

std::function<bool()> gFrame;
std::function<int()> gEnded;
bool gUnseen = false;   // this frame worked unseen (platform_unseen_work)
bool gUnpaced = false;  // the frames come as soon as the page has had its turn

void onBrowserFrame() {
    gUnseen = false;
    const bool more = gFrame();
    if (more && gUnseen != gUnpaced) {
        // Unseen work goes on between the browser's own tasks (its input, its
        // frames), not once a display refresh; pictures come at the display's pace.
        gUnpaced = gUnseen;
        if (gUnpaced)
            emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
        else
            emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
    if (more) return;
    emscripten_cancel_main_loop();
    // The runtime's exit flushes the output and tells the page the code (Module.onExit).
    std::exit(gEnded());
}

}  // namespace

void platform_show_fatal_error(const std::string& message) {
    showOnPage(message.c_str());
}

// A wait would freeze the page: the browser's frames pace the loop instead.
void platform_sleep(double) {}

int platform_run_frames(const std::function<bool()>& frame, const std::function<int()>& ended) {
    gFrame = frame;
    gEnded = ended;
    // 0: at the browser's frame rate (requestAnimationFrame); the pacer keeps
    // the game's 60 steps a second. The last 1 leaves the caller's stack as it is.
    emscripten_set_main_loop(onBrowserFrame, 0, 1);
    return 0;  // not reached
}

// A few milliseconds at a time: the page stays answering, and shows the progress.
double platform_unseen_work() {
    gUnseen = true;
    return 0.008;
}

}  // namespace rt

// What the page (and its tests, waiting for a screen) may read of the game.
extern "C" EMSCRIPTEN_KEEPALIVE long nightacre_step() {
    return rt::world_step_count();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* nightacre_room() {
    static std::string name;
    name = rt::room_get_name(rt::room);
    return name.c_str();
}
#endif
