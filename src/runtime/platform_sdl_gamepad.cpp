/*
 * Merges the attached controllers into one GamepadState, so several pads act as a single one.
 * Device events passed to handle() keep pads_ in step with what is plugged in, and state() reads
 * those handles afresh on each call. When the controller subsystem failed to start, ready_ stays
 * false, handle() ignores events, and state() returns a default GamepadState.
 */
#include "runtime/platform_sdl_gamepad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rt {
namespace {

// SDL axes run from -32768 to 32767, so full negative deflection divides to about -1.00003 and the
// clamp brings it to -1.
double axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    return std::clamp(SDL_GameControllerGetAxis(c, a) / 32767.0, -1.0, 1.0);
}

// Of two readings of the same stick, the one pushed further.
void takeStronger(double& x, double& y, double nx, double ny) {
    // Squared lengths are compared and both axes taken together, so two pads' directions never
    // mix: (0.5, 0.5) at 0.5 replaces (0.6, 0) at 0.36. A tie keeps the earlier reading.
    if (nx * nx + ny * ny > x * x + y * y) {
        x = nx;
        y = ny;
    }
}

}  // namespace

SdlGamepads::SdlGamepads() {
    // Controllers already plugged in arrive as device-added events.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        ready_ = true;
    else
        std::fprintf(stderr, "nightacre: no game controller support: %s\n", SDL_GetError());
}

SdlGamepads::~SdlGamepads() {
    // Handles must be closed while the subsystem is still running.
    for (SDL_GameController* c : pads_) SDL_GameControllerClose(c);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A device index can change as devices come and go, so the instance id tells whether this
    // controller is already open; a repeated added event adds no second handle.
    for (SDL_GameController* c : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(c);
}

void SdlGamepads::handle(const SDL_Event& e) {
    if (!ready_) return;
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        open(e.cdevice.which);
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        // For removal, `which` is an instance id, not the device index that an added event
        // carries.
        auto gone = [&](SDL_GameController* c) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which)
                return false;
            SDL_GameControllerClose(c);
            return true;
        };
        pads_.erase(std::remove_if(pads_.begin(), pads_.end(), gone), pads_.end());
    }
}

GamepadState SdlGamepads::state() const {
    GamepadState s;
    for (SDL_GameController* c : pads_) {
        // An unplugged pad stays in pads_ until its removal event is handled.
        if (!SDL_GameControllerGetAttached(c)) continue;
        s.connected = true;
        takeStronger(s.leftX, s.leftY, axis(c, SDL_CONTROLLER_AXIS_LEFTX),
                     axis(c, SDL_CONTROLLER_AXIS_LEFTY));
        takeStronger(s.rightX, s.rightY, axis(c, SDL_CONTROLLER_AXIS_RIGHTX),
                     axis(c, SDL_CONTROLLER_AXIS_RIGHTY));
        s.leftTrigger = std::max(s.leftTrigger, axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        s.rightTrigger = std::max(s.rightTrigger, axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        auto held = [c](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(c, b) != 0;
        };
        s.a |= held(SDL_CONTROLLER_BUTTON_A);
        s.b |= held(SDL_CONTROLLER_BUTTON_B);
        s.x |= held(SDL_CONTROLLER_BUTTON_X);
        s.y |= held(SDL_CONTROLLER_BUTTON_Y);
        s.leftShoulder |= held(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        s.rightShoulder |= held(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        s.start |= held(SDL_CONTROLLER_BUTTON_START);
        s.back |= held(SDL_CONTROLLER_BUTTON_BACK);
        s.dpadUp |= held(SDL_CONTROLLER_BUTTON_DPAD_UP);
        s.dpadDown |= held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        s.dpadLeft |= held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        s.dpadRight |= held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    }
    return s;
}

}  // namespace rt
