#pragma once
// Clickable buttons: captioned ones and the two volume labels (the volume's plus
// and minus are objects of their own), and what every button shares.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

#define OBJ_BUTTON_VARS(X)               \
    X(std::string, buttonText, "button") \
    X(rt::Script, buttonScript, nullptr)
// The volume's plus and minus buttons.
#define VOLUME_STEP_BUTTON_VARS(X) X(rt::Script, buttonScript, nullptr)

class NA_OBJECT(obj_button, rt::Instance) {
  public:
    NA_VARS(OBJ_BUTTON_VARS)

    void leftPressed() override;
    void drawPaint() const override;
};

// Shows the music volume; it has no script, so clicking it does nothing.
class NA_OBJECT(obj_volumebutton, obj_button) {
  public:
    void step() override;
};

// Shows the effects volume.
class NA_OBJECT(obj_soundbutton, obj_button) {
  public:
    void step() override;
};

// Runs a button's script, then clicks; nothing for a button without one. The
// script runs first: a button that changes room clicks after the change is asked for.
void button_click(rt::Script script);

void scr_vol_music_up();
void scr_vol_music_down();
void scr_vol_sound_up();
void scr_vol_sound_down();

// Where a click would act on a button of the current room (one with a script):
// the centre of its box, in room pixels, in creation order. A pad moves between these.
struct ButtonSpot {
    double x = 0, y = 0;
};
std::vector<ButtonSpot> button_spots();

// A button's caption over its sprite, whose origin is its top centre (x, y);
// leaves the state centred, top, lime, in the button font.
void draw_button_caption(double x, double y, const std::string& caption);

// Dims the last frame and writes the parts over it on one line, in canvas
// pixels; the drawing state is left as it was.
void draw_paused_overlay(std::initializer_list<std::string_view> parts = {"Paused"});
