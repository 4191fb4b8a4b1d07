#include "ui/obj_button.h"

#include "core/globals.h"
#include "fx/sound.h"
#include "runtime/draw.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"
#include "ui/ui_assets.h"

NA_OBJECT_DEF(obj_button, NA_ROOT_OBJECT)
NA_OBJECT_DEF(obj_volumebutton, obj_button::objectIndex())
NA_OBJECT_DEF(obj_soundbutton, obj_button::objectIndex())
NA_OBJECT_DEF(obj_button_plus, NA_ROOT_OBJECT)
NA_OBJECT_DEF(obj_button_minus, NA_ROOT_OBJECT)

namespace {
// The script runs first: a button that changes room clicks after the change is asked for.
void click(rt::Script script) {
    if (!script) return;
    rt::script_execute(script);
    scr_sound(uiAssets.sndClick);
}
}  // namespace

void obj_button::leftPressed() { click(buttonScript); }

// Leaves the state centred, top, lime, button font: the game-over lines rely on it.
void obj_button::draw() {
    rt::draw_self();
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_top);
    rt::draw_set_font(uiAssets.fntButton);
    rt::draw_set_colour(rt::c_black);
    rt::draw_text(x, y + 7, buttonText);
    rt::draw_set_colour(rt::c_lime);
    rt::draw_text(x, y + 6, buttonText);
}

void obj_volumebutton::step() { buttonText = "Music Vol: " + rt::string(global.volumeMusic); }

void obj_soundbutton::step() { buttonText = "SFX Vol: " + rt::string(global.volumeSFX); }

void obj_button_plus::leftPressed() { click(buttonScript); }

void obj_button_minus::leftPressed() { click(buttonScript); }

// The clamp also absorbs the drift of repeated 0.05 steps at both ends.
void scr_vol_music_up() { global.volumeMusic = rt::clamp(global.volumeMusic + 0.05, 0, 1.25); }
void scr_vol_music_down() { global.volumeMusic = rt::clamp(global.volumeMusic - 0.05, 0, 1.25); }
void scr_vol_sound_up() { global.volumeSFX = rt::clamp(global.volumeSFX + 0.05, 0, 1.25); }
void scr_vol_sound_down() { global.volumeSFX = rt::clamp(global.volumeSFX - 0.05, 0, 1.25); }
