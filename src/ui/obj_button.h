#pragma once
#include <initializer_list>
#include <string_view>
// Clickable buttons: captioned ones, the two volume labels, and the volume plus/minus.
#include <string>
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

#define OBJ_BUTTON_VARS(X)               \
    X(std::string, buttonText, "button") \
    X(rt::Script, buttonScript, nullptr)
#define VOLUME_STEP_BUTTON_VARS(X) X(rt::Script, buttonScript, nullptr)

class obj_button : public rt::Instance {
  public:
    using Parent = rt::Instance;
    NA_OBJECT_DECL()
    NA_VARS(OBJ_BUTTON_VARS)

    void leftPressed() override;
    void draw() override;
};

// Shows the music volume; it has no script, so clicking it does nothing.
class obj_volumebutton : public obj_button {
  public:
    using Parent = obj_button;
    NA_OBJECT_DECL()
    void step() override;
};

// Shows the effects volume.
class obj_soundbutton : public obj_button {
  public:
    using Parent = obj_button;
    NA_OBJECT_DECL()
    void step() override;
};

class obj_button_plus : public rt::Instance {
  public:
    using Parent = rt::Instance;
    NA_OBJECT_DECL()
    NA_VARS(VOLUME_STEP_BUTTON_VARS)

    void leftPressed() override;
};

class obj_button_minus : public rt::Instance {
  public:
    using Parent = rt::Instance;
    NA_OBJECT_DECL()
    NA_VARS(VOLUME_STEP_BUTTON_VARS)

    void leftPressed() override;
};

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
