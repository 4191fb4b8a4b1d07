// SDL keys and buttons to the game's codes.
#include <SDL.h>

#include "runtime/platform_sdl_internal.h"
#include "runtime/runtime.h"

namespace rt::sdl {
namespace {

int keyCode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
    switch (k) {
        case SDLK_SPACE:
            return 32;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_TAB:
            return 9;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        default:
            return -1;
    }
}

// Walking and the weapon slots go by where the key sits, so the same four keys
// walk on every layout; the codes stay those of the US letters and digits.
int positionCode(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_A:
            return 'A';
        case SDL_SCANCODE_D:
            return 'D';
        case SDL_SCANCODE_W:
            return 'W';
        case SDL_SCANCODE_S:
            return 'S';
        case SDL_SCANCODE_1:
            return '1';
        case SDL_SCANCODE_2:
            return '2';
        case SDL_SCANCODE_3:
            return '3';
        case SDL_SCANCODE_4:
            return '4';
        default:
            return -1;
    }
}

}  // namespace

int gameKey(const SDL_Keysym& k) {
    int code = positionCode(k.scancode);
    if (code >= 0) return code;
    code = keyCode(k.sym);
    // Elsewhere on the keyboard these letters are other keys (AZERTY's A is where Q is).
    for (char c : {'A', 'D', 'W', 'S', '1', '2', '3', '4'})
        if (code == c) return -1;
    return code;
}

int buttonCode(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return mb_left;
        case SDL_BUTTON_RIGHT:
            return mb_right;
        case SDL_BUTTON_MIDDLE:
            return mb_middle;
        default:
            return -1;
    }
}

}  // namespace rt::sdl
