/*
 * Describes the menu, credits, letter and game-over rooms as data, and prepares the objects,
 * sprites, fonts and sounds they use. Each room function starts from sceneRoom and lists its
 * instances through place, textButton and volumeButton. What differs from one button to the next
 * travels as a small function stored with the placed instance, which sets the fields of the
 * instance it is given.
 */
#include "core/registry.h"
#include "core/run_memory.h"
#include "runtime/runtime.h"
#include "ui/hud.h"
#include "ui/obj_button.h"
#include "ui/obj_button_minus.h"
#include "ui/obj_button_plus.h"
#include "ui/obj_clock.h"
#include "ui/obj_credit.h"
#include "ui/obj_gameover.h"
#include "ui/obj_intro.h"
#include "ui/obj_intro1.h"
#include "ui/obj_title.h"
#include "ui/register_ui.h"
#include "ui/room_flow.h"
#include "ui/ui_assets.h"

// Its members stay at -1 until register_ui fills them.
UiAssets uiAssets;

namespace game {
using namespace core;  // the registry's look-ups
namespace {
constexpr double kCentreX = 480;
// Both letter pages rest centred on the table, their button to the lower right.
constexpr double kPageX = 325, kPageY = 16, kPageButtonX = 800, kPageButtonY = 440;

// The one layer's name must match the name that place writes into each instance.
rt::RoomDef sceneRoom(const char* name, const char* background) {
    rt::RoomDef r;
    r.name = name;
    r.width = 960;
    r.height = 512;
    r.background = sprite(background);
    r.layers = {{"Instances", 0}};
    return r;
}

// An empty code, the default, is for objects that need no settings of their own.
rt::PlacedInstance place(rt::ObjectIndex obj, double x, double y,
                         std::function<void(rt::Instance&)> code = nullptr) {
    return {obj, x, y, "Instances", std::move(code)};
}

// The lambda keeps the caption's pointer, not its characters, so the text must outlive the room
// definition; the string literals used below do. The cast is unchecked and relies on the index in
// the same call being obj_button's.
rt::PlacedInstance textButton(double x, double y, const char* caption, rt::Script script) {
    return place(obj_button::objectIndex(), x, y, [caption, script](rt::Instance& i) {
        auto& b = static_cast<obj_button&>(i);
        b.buttonText = caption;
        b.buttonScript = script;
    });
}

// T supplies both the index and the type of the unchecked cast, so the two cannot disagree; it
// must have a buttonScript member.
template <class T>
rt::PlacedInstance volumeButton(double x, double y, rt::Script script) {
    return place(T::objectIndex(), x, y,
                 [script](rt::Instance& i) { static_cast<T&>(i).buttonScript = script; });
}
}  // namespace

void register_ui() {
    // These calls are made for the numbering alone, so their results are dropped. Changing their
    // order would change the objects' numbers in dumps.
    obj_clock::objectIndex();
    object_sprite(obj_clock::objectIndex(), "spr_clock");
    obj_button::objectIndex();
    obj_volumebutton::objectIndex();
    obj_soundbutton::objectIndex();
    obj_button_plus::objectIndex();
    obj_button_minus::objectIndex();
    obj_intro::objectIndex();
    obj_intro1::objectIndex();
    obj_credit::objectIndex();
    obj_gameover::objectIndex();
    obj_title::objectIndex();
    object_sprite(obj_button::objectIndex(), "spr_button");
    object_sprite(obj_volumebutton::objectIndex(), "spr_button");
    object_sprite(obj_soundbutton::objectIndex(), "spr_button");
    object_sprite(obj_button_plus::objectIndex(), "spr_button_plus");
    object_sprite(obj_button_minus::objectIndex(), "spr_button_minus");
    object_sprite(obj_intro::objectIndex(), "spr_paper");
    object_sprite(obj_intro1::objectIndex(), "spr_paper");
    object_sprite(obj_title::objectIndex(), "spr_title");
    uiAssets.fntButton = font("fnt_button");
    uiAssets.fntLetter = font("fnt_letter");
    uiAssets.fntCredits = font("fnt_credits");
    uiAssets.fntHud = font("fnt_hud");
    uiAssets.sndClick = sound("snd_click");
    uiAssets.sndPage = sound("snd_page");
}

// Buttons are 200 wide with their origin at the top centre; the volume rows put
// the minus left and the plus right of their label, 8 pixels clear of it.
rt::RoomDef room_menu_def() {
    rt::RoomDef r = sceneRoom("room_menu", "bg_menu");
    // The label spans 380 to 580. The minus starts at 348, with 24 for its own width and 8 of gap,
    // and the plus at 588; inset sets both 3 pixels below the top of their row.
    const double rowMusic = 356, rowSound = 396, minusX = kCentreX - 100 - 8 - 24,
                 plusX = kCentreX + 100 + 8, inset = 3;
    r.instances = {
        place(obj_title::objectIndex(), kCentreX, 112),
        textButton(kCentreX, 208, "START GAME", scr_goto_intro),
        textButton(kCentreX, 248, "VIEW CREDITS", scr_goto_credits),
        textButton(kCentreX, 288, "EXIT", scr_endgame),
        place(obj_volumebutton::objectIndex(), kCentreX, rowMusic),
        volumeButton<obj_button_minus>(minusX, rowMusic + inset, scr_vol_music_down),
        volumeButton<obj_button_plus>(plusX, rowMusic + inset, scr_vol_music_up),
        place(obj_soundbutton::objectIndex(), kCentreX, rowSound),
        volumeButton<obj_button_minus>(minusX, rowSound + inset, scr_vol_sound_down),
        volumeButton<obj_button_plus>(plusX, rowSound + inset, scr_vol_sound_up),
    };
    return r;
}

// The longest credit line is about 710 pixels: the block stands centred.
rt::RoomDef room_credits_def() {
    rt::RoomDef r = sceneRoom("room_credits", "bg_scene");
    // From 124, a line of 710 ends near 834 and leaves about 126 on the right.
    r.instances = {
        place(obj_credit::objectIndex(), 124, 70),
        textButton(kCentreX, 440, "Back to menu", scr_goto_menu),
    };
    return r;
}

rt::RoomDef room_intro_def() {
    rt::RoomDef r = sceneRoom("room_intro", "bg_scene");
    // The position given here is where the page comes to rest; obj_intro takes it as its target.
    r.instances = {
        place(obj_intro::objectIndex(), kPageX, kPageY),
        textButton(kPageButtonX, kPageButtonY, "Turn Page Over", scr_goto_intro1),
    };
    return r;
}

rt::RoomDef room_intro1_def() {
    rt::RoomDef r = sceneRoom("room_intro1", "bg_scene");
    // The same position as the first page, so the second one appears where the first settled.
    r.instances = {
        place(obj_intro1::objectIndex(), kPageX, kPageY),
        textButton(kPageButtonX, kPageButtonY, "Head Outside", scr_goto_farm),
    };
    return r;
}

// The button comes first: it is drawn first and leaves the centred alignment the
// game-over lines are laid out with, from the very first frame.
rt::RoomDef room_gameover_def() {
    rt::RoomDef r = sceneRoom("room_gameover", "bg_scene");
    // At 200 wide, the lower two buttons span 270 to 470 and 490 to 690, which leaves 20 pixels
    // between them.
    r.instances = {
        textButton(kCentreX, 400, "Back to menu", scr_goto_menu),
        place(obj_gameover::objectIndex(), kCentreX, 110),
        textButton(kCentreX - 110, 444, "Watch last 20 s (R)", scr_watch_again),
        textButton(kCentreX + 110, 444, "Save this run", scr_save_run),
    };
    return r;
}

}  // namespace game
