#include "app/pad_input.h"

#include <cmath>
#include <numbers>

#include "player/par_player.h"
#include "runtime/mathx.h"
#include "ui/assist_panel.h"
#include "ui/continue_button.h"
#include "ui/obj_button.h"

namespace app {
namespace {

constexpr int kKeyA = 'A', kKeyD = 'D', kKeyW = 'W', kKeyS = 'S', kKeySlot = '0', kKeyPause = 'P';
constexpr double kMenuPush = 0.5;  // stick travel that moves between buttons

// One of eight directions (0 east, counting a quarter turn per 2, y down), or -1 in the dead zone.
int octant(double x, double y, double deadZone) {
    if (rt::hypotenuse(x, y) < deadZone) return -1;
    double a = rt::arctan2(y, x);
    int o = static_cast<int>(std::lround(a / (std::numbers::pi / 4)));
    return (o + 8) % 8;
}

}  // namespace

PadScene pad_scene(bool withContinue, bool withAssists) {
    PadScene s;
    s.mouseX = rt::mouse_x;
    s.mouseY = rt::mouse_y;
    if (auto* p = rt::instance_first<par_player>()) {
        s.hasPlayer = true;
        s.playerX = p->x;
        s.playerY = p->gunPivotY();
        s.slot = static_cast<int>(p->gunEquipped);
        for (int k = 1; k <= 4; ++k)
            s.owned[k] = rt::instance_exists(static_cast<int>(p->gunID[k]));
        return s;
    }
    if (withContinue) s.buttons.push_back({kContinueX, kContinueY + 17});
    for (const ButtonSpot& b : button_spots()) s.buttons.push_back({b.x, b.y});
    if (withAssists)
        for (const AssistSpot& a : assist_spots()) s.buttons.push_back({a.x, a.y});
    return s;
}

void PadInput::hold(std::set<int>& held, const std::set<int>& want, rt::InputEvent::Kind kind,
                    std::vector<rt::InputEvent>& out) {
    for (auto it = held.begin(); it != held.end();) {
        if (want.count(*it)) {
            ++it;
            continue;
        }
        out.push_back({kind, *it, false, 0, 0});
        it = held.erase(it);
    }
    for (int c : want)
        if (held.insert(c).second) out.push_back({kind, c, true, 0, 0});
}

void PadInput::release(std::vector<rt::InputEvent>& out) {
    hold(keys_, {}, rt::InputEvent::Kind::Key, out);
    hold(buttons_, {}, rt::InputEvent::Kind::Button, out);
    // What is still held when the player is back was pressed before: not a new press.
    for (int c = 0; c < kControls; ++c) blocked_[c] = blocked_[c] || was_[c];
    navDir_ = -1;
}

void PadInput::update(const rt::GamepadState& pad, const PadScene& scene,
                      std::vector<rt::InputEvent>& out) {
    bool now[kControls] = {};
    if (pad.connected) {
        now[kA] = pad.a;
        now[kY] = pad.y;
        now[kStart] = pad.start;
        now[kBack] = pad.back;
        now[kLeftShoulder] = pad.leftShoulder;
        now[kRightShoulder] = pad.rightShoulder;
        now[kFire] = pad.rightTrigger >= kPadTriggerOn;
        now[kTake] = pad.leftTrigger >= kPadTriggerOn;
    }
    const int mode = scene.hasPlayer ? 1 : 0;
    if (mode != mode_) {
        // A button that started a room change must not act again in the next room.
        for (int c = 0; c < kControls; ++c) blocked_[c] = now[c];
        mode_ = mode;
        navDir_ = -1;
    }
    for (int c = 0; c < kControls; ++c) {
        if (!now[c]) blocked_[c] = false;
        if (blocked_[c]) now[c] = false;
    }
    bool pressed[kControls];
    for (int c = 0; c < kControls; ++c) pressed[c] = now[c] && !was_[c];

    std::set<int> keys, buttons;
    if (now[kStart]) keys.insert(rt::vk_escape);
    double dx = pad.connected ? pad.leftX : 0, dy = pad.connected ? pad.leftY : 0;
    if (pad.dpadLeft || pad.dpadRight || pad.dpadUp || pad.dpadDown) {
        dx = (pad.dpadRight ? 1 : 0) - (pad.dpadLeft ? 1 : 0);
        dy = (pad.dpadDown ? 1 : 0) - (pad.dpadUp ? 1 : 0);
    }
    if (mode == 1) {
        int dir = octant(dx, dy, kPadDeadZone);
        if (dir >= 0) {
            // Octants 7, 0, 1 lean east, 1, 2, 3 south, and so on.
            if (dir == 7 || dir == 0 || dir == 1) keys.insert(kKeyD);
            if (dir == 1 || dir == 2 || dir == 3) keys.insert(kKeyS);
            if (dir == 3 || dir == 4 || dir == 5) keys.insert(kKeyA);
            if (dir == 5 || dir == 6 || dir == 7) keys.insert(kKeyW);
        }
        if (now[kY]) keys.insert(rt::vk_space);
        if (now[kBack]) keys.insert(kKeyPause);
        if (now[kFire]) buttons.insert(rt::mb_left);
        if (now[kTake] || now[kA]) buttons.insert(rt::mb_right);
        hold(keys_, keys, rt::InputEvent::Kind::Key, out);
        hold(buttons_, buttons, rt::InputEvent::Kind::Button, out);

        double rx = pad.connected ? pad.rightX : 0, ry = pad.connected ? pad.rightY : 0;
        double reach = rt::hypotenuse(rx, ry);
        if (reach >= kPadDeadZone) {
            aiming_ = true;
            aimDx_ = rx / reach;
            aimDy_ = ry / reach;
        }
        if (aiming_) {
            double ax = scene.playerX + aimDx_ * kPadAimReach,
                   ay = scene.playerY + aimDy_ * kPadAimReach;
            if (std::abs(ax - sentX_) > 1e-6 || std::abs(ay - sentY_) > 1e-6) {
                out.push_back({rt::InputEvent::Kind::Mouse, 0, false, ax, ay});
                sentX_ = ax;
                sentY_ = ay;
            }
        }
        int step = (pressed[kRightShoulder] ? 1 : 0) - (pressed[kLeftShoulder] ? 1 : 0);
        if (step != 0) {
            for (int k = 1, slot = scene.slot; k <= 4; ++k) {
                slot = (slot - 1 + step + 4) % 4 + 1;  // 1..4 round, from 0 too
                if (!scene.owned[slot]) continue;
                if (slot == scene.slot) break;
                out.push_back({rt::InputEvent::Kind::Key, kKeySlot + slot, true, 0, 0});
                out.push_back({rt::InputEvent::Kind::Key, kKeySlot + slot, false, 0, 0});
                break;
            }
        }
    } else {
        aiming_ = false;
        sentX_ = sentY_ = -1e9;
        navigate(dx, dy, scene, out);  // moves the mouse before a click in the same frame
        if (now[kA]) buttons.insert(rt::mb_left);
        hold(keys_, keys, rt::InputEvent::Kind::Key, out);
        hold(buttons_, buttons, rt::InputEvent::Kind::Button, out);
    }
    for (int c = 0; c < kControls; ++c) was_[c] = now[c];
}

// From the button under the mouse (or from the mouse, when it is on none) to
// the nearest button lying ahead in the pushed direction, anywhere in that half
// of the room, the straighter the better; once per push.
void PadInput::navigate(double dx, double dy, const PadScene& scene,
                        std::vector<rt::InputEvent>& out) {
    constexpr double kOnButton = 48;  // room pixels from a button's centre
    int dir = octant(dx, dy, kMenuPush);
    bool fresh = dir >= 0 && dir != navDir_;
    navDir_ = dir;
    if (!fresh || scene.buttons.empty()) return;
    const PadScene::Spot* nearest = nullptr;
    double nearestDistance = 1e300;
    for (const PadScene::Spot& b : scene.buttons) {
        double d = rt::hypotenuse(b.x - scene.mouseX, b.y - scene.mouseY);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = &b;
        }
    }
    const bool onButton = nearestDistance <= kOnButton;
    const double fromX = onButton ? nearest->x : scene.mouseX,
                 fromY = onButton ? nearest->y : scene.mouseY;
    double ux, uy;
    rt::sin_cos(dir * std::numbers::pi / 4, uy, ux);
    const PadScene::Spot* to = nullptr;
    double best = 1e300;
    for (const PadScene::Spot& b : scene.buttons) {
        double vx = b.x - fromX, vy = b.y - fromY;
        double along = vx * ux + vy * uy, across = std::abs(vx * uy - vy * ux);
        if (along < 1e-9 || along < 0.1 * across) continue;
        // Straight ahead before off to the side.
        double score = along + 3 * across;
        if (score < best) {
            best = score;
            to = &b;
        }
    }
    // Off every button with none ahead: the nearest is the first stop.
    if (!to && !onButton) to = nearest;
    if (to) out.push_back({rt::InputEvent::Kind::Mouse, 0, false, to->x, to->y});
}

}  // namespace app
