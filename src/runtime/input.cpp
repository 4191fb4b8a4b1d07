// Keys, mouse buttons and the mouse as the step sees them, and the window.
#include <algorithm>

#include "runtime/world_state.h"

namespace rt {

// Handles the releases put off by the last call before the new events. A key that goes down and up
// within one batch would otherwise be missed by keyboard_check, so its release waits for the next
// call. clearEdges must run in between, or the press flag would put the release off again.
void World::applyInput() {
    std::vector<InputEvent> events;
    events.swap(lateReleases);
    events.insert(events.end(), queued.begin(), queued.end());
    queued.clear();
    for (const InputEvent& e : events) {
        const bool key = e.kind == InputEvent::Kind::Key;
        if (e.kind == InputEvent::Kind::Mouse) {
            mouse_x = e.x;
            mouse_y = e.y;
            continue;
        }
        if (e.kind == InputEvent::Kind::Option) {
            if (optionHandler) optionHandler(e.code, e.x);
            continue;
        }
        // Keys count from 0 and buttons from 1, so button code 0 is dropped here.
        if (e.code < (key ? 0 : 1) || e.code >= (key ? kKeys : kButtons)) continue;
        bool& h = key ? held[e.code] : mHeld[e.code];
        bool& p = key ? pressed[e.code] : mPressed[e.code];
        bool& r = key ? released[e.code] : mReleased[e.code];
        if (e.down) {
            // Down again before a put-off release: it is still held.
            std::erase_if(lateReleases, [&](const InputEvent& l) {
                return l.kind == e.kind && l.code == e.code;
            });
            // A repeated down while held gives no second press.
            if (!h) {
                p = true;
                anyKeyPressed = anyKeyPressed || key;
            }
            h = true;
        } else if (p && h) {
            lateReleases.push_back(e);
        } else {
            // An up with nothing held, as after mouse_clear, gives no release.
            if (h) r = true;
            h = false;
        }
    }
}

// Ends the one-step flags; held states and put-off releases stay for the next applyInput.
void World::clearEdges() {
    anyKeyPressed = false;
    std::fill(std::begin(pressed), std::end(pressed), false);
    std::fill(std::begin(released), std::end(released), false);
    std::fill(std::begin(mPressed), std::end(mPressed), false);
    std::fill(std::begin(mReleased), std::end(mReleased), false);
}

// The setting is kept in World too, so window_get_fullscreen has an answer while there is no
// window.
void window_set_fullscreen(bool full) {
    world().fullscreen = full;
    if (world().window) world().window->setFullscreen(full);
}
bool window_get_fullscreen() {
    return world().window ? world().window->fullscreen() : world().fullscreen;
}
void window_set_cursor(int cursor) {
    // A negative value hides the pointer but is still what window_get_cursor returns.
    world().cursor = cursor;
    if (world().window) world().window->setCursorVisible(cursor >= 0);
}
int window_get_cursor() {
    return world().cursor;
}

bool keyboard_check(int key) {
    return key >= 0 && key < kKeys && world().held[key];
}
bool keyboard_check_pressed(int key) {
    return key >= 0 && key < kKeys && world().pressed[key];
}
bool keyboard_check_released(int key) {
    return key >= 0 && key < kKeys && world().released[key];
}
bool mouse_check_button(int b) {
    return b >= 1 && b < kButtons && world().mHeld[b];
}
bool mouse_check_button_pressed(int b) {
    return b >= 1 && b < kButtons && world().mPressed[b];
}
bool mouse_check_button_released(int b) {
    return b >= 1 && b < kButtons && world().mReleased[b];
}
void mouse_clear(int b) {
    // Until the button goes down again, it reads as up.
    if (b < 1 || b >= kButtons) return;
    world().mHeld[b] = world().mPressed[b] = world().mReleased[b] = false;
}

// Nothing changes until applyInput takes the queue, in order of arrival.
void world_input(const InputEvent& e) {
    world().queued.push_back(e);
}

}  // namespace rt
