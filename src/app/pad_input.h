#pragma once
// A game controller played through the keyboard and mouse the game already
// reads: each frame the pad's state becomes the key, button and mouse events a
// player at the keyboard would make, so the game objects know nothing of pads
// and replays record pad play as ordinary input.
//
// In the field: left stick or d-pad walks (W A S D), the right stick puts the
// crosshair at a fixed reach from the player, right trigger fires (left
// button), left trigger or A takes and throws (right button), the shoulders
// step through the owned weapon slots (1-4), Y jumps (Space), Start is Escape.
// In rooms without a player: stick or d-pad moves the mouse from button to
// button, A clicks, Start is Escape.
#include <set>
#include <vector>

#include "runtime/platform.h"
#include "runtime/runtime.h"

namespace app {

// What the mapping needs to know of the game this frame.
struct PadScene {
    bool hasPlayer = false;
    double playerX = 0, playerY = 0;  // where the player's gun turns: the stick aims from there
    int slot = 0;                     // the weapon slot in hand, 0 holstered
    bool owned[5] = {};               // slots 1..4
    double mouseX = 0, mouseY = 0;    // where the game's mouse is now
    struct Spot {
        double x, y;
    };
    std::vector<Spot> buttons;  // clickable buttons of the room
};
// Read from the running game, with the buttons the frame loop draws over the
// menu when it offers them: Continue first, the assists last.
PadScene pad_scene(bool withContinue = false, bool withAssists = false);

inline constexpr double kPadDeadZone = 0.3;   // of full stick travel
inline constexpr double kPadAimReach = 120;   // room pixels from the player
inline constexpr double kPadTriggerOn = 0.5;  // trigger travel that counts as pulled

class PadInput {
  public:
    // The events that turn what the pad held at the last call into what it holds now.
    void update(const rt::GamepadState& pad, const PadScene& scene,
                std::vector<rt::InputEvent>& out);
    // Lets go of everything the pad holds (the player is away); it starts afresh.
    void release(std::vector<rt::InputEvent>& out);
    // The real mouse moved: it aims again until the right stick is pushed.
    void mouseMoved() { aiming_ = false; }

  private:
    enum Control { kA, kY, kStart, kBack, kLeftShoulder, kRightShoulder, kFire, kTake, kControls };
    void hold(std::set<int>& held, const std::set<int>& want, rt::InputEvent::Kind kind,
              std::vector<rt::InputEvent>& out);
    void navigate(double dx, double dy, const PadScene& scene, std::vector<rt::InputEvent>& out);

    std::set<int> keys_, buttons_;
    bool was_[kControls] = {};
    bool blocked_[kControls] = {};  // held across a change of room kind: ignored until let go
    int mode_ = -1;                 // 1 field, 0 menus
    bool aiming_ = false;
    double aimDx_ = 1, aimDy_ = 0;
    double sentX_ = -1e9, sentY_ = -1e9;
    int navDir_ = -1;  // the direction the stick or d-pad last moved in the menus, -1 none
};

}  // namespace app
