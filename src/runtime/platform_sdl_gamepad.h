#pragma once
// Game controllers through SDL's game controller API, opened and closed as they
// come and go. Used by the SDL window only.
#include <SDL.h>

#include <vector>

#include "runtime/platform.h"

namespace rt {

class SdlGamepads {
  public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;
    // Opens or closes a controller on its device events; other events are left alone.
    void handle(const SDL_Event& e);
    GamepadState state() const;

  private:
    void open(int deviceIndex);
    std::vector<SDL_GameController*> pads_;
    bool ready_ = false;
};

}  // namespace rt
