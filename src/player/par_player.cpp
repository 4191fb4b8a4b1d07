#include "player/par_player.h"

#include <cmath>
#include <cstdlib>

#include "core/assists.h"
#include "core/farm_session.h"
#include "core/globals.h"
#include "core/obj_data.h"
#include "core/run_stats.h"
#include "core/timing.h"
#include "fx/sound.h"
#include "player/player.h"
#include "player/player_assets.h"
#include "player/scr_draw_player.h"
#include "player/scr_items.h"
#include "runtime/mathx.h"
#include "runtime/particles.h"
#include "runtime/runtime.h"
#include "weapons/weapons.h"

namespace {

constexpr int kKeyA = 65, kKeyD = 68, kKeyW = 87, kKeyS = 83, kKeySlot1 = 49;

bool exists(rt::InstanceId id) {
    return id != rt::noone && rt::instance_exists(id);
}

}  // namespace

rt::ObjectIndex player_object() {
    return par_player::objectIndex();
}

bool par_player::holdsARound() const {
    for (int k = 2; k <= kWeaponSlots; ++k)
        if (exists(gunID[k]) && (ammo[k] > 0 || weapon_clip(gunID[k]) > 0)) return true;
    return false;
}

bool par_player::isSlot(double type) {
    return is_weapon_slot(type);
}

void par_player::heal(double amount) {
    hp = rt::clamp(hp + amount, 0, hpMax);
    showHealth = 120;
}

double par_player::weaponLevel(double slot) const {
    return isSlot(slot) ? gunLevel[static_cast<std::size_t>(slot)] : -1;
}

// The slot's ammunition stays, and a gun's new clip holds no more than it.
void par_player::takeWeapon(double slot, double level) {
    auto* data = rt::instance_first<obj_data>();
    if (!data || !isSlot(slot) || !obj_data::inCatalogue(slot, level)) return;
    const auto k = static_cast<std::size_t>(slot);
    gunLevel[k] = level;
    if (rt::instance_exists(gunID[k])) rt::instance_destroy(gunID[k]);
    gunID[k] = weapon_give(data->wepObj[k][static_cast<std::size_t>(level)], id);
    if (gunID[k] == rt::noone) return;
    weapon_fit_clip(gunID[k], ammo[k]);
    scr_load_weapon(gunID[k]);
    gunEquipped = slot;
}

double* par_player::ammoOf(double type) {
    return isSlot(type) ? &ammo[static_cast<std::size_t>(type)] : nullptr;
}
double* par_player::ammoMaxOf(double type) {
    return isSlot(type) ? &ammoMax[static_cast<std::size_t>(type)] : nullptr;
}

void par_player::create() {
    par_gameobject::create();
    drawScript = &scr_draw_player;
    if (core::assists.extraHearts) hpMax += core::kExtraHearts;  // the assist, as the farm starts
    hp = hpMax;
    moveSpeed = 3;
    moveSpeedBase = moveSpeed;
    frontSprite = playerAssets.frontBare;
    backSprite = playerAssets.backBare;
    gunSprite = default_gun_sprite();

    auto* data = rt::instance_first<obj_data>();
    gunID[1] = weapon_give(data ? data->wepObj[1][0] : rt::ObjectRef(), id);
    gunID[2] = weapon_give(starter_pistol(), id);

    scr_load_weapon(gunID[2]);
    // The click that started the game must not fire.
    rt::mouse_clear(rt::mb_left);
}

void par_player::beginStep() {
    par_gameobject::beginStep();

    int h = 0, v = 0;
    if (rt::keyboard_check(kKeyA)) {
        moveX = -moveSpeed;
        --h;
    }
    if (rt::keyboard_check(kKeyD)) {
        moveX = moveSpeed;
        ++h;
    }
    if (rt::keyboard_check(kKeyW)) {
        moveY = -moveSpeed;
        --v;
    }
    if (rt::keyboard_check(kKeyS)) {
        moveY = moveSpeed;
        ++v;
    }
    if (h != 0 && v != 0) diagonal = true;

    // A slot key equips its weapon even while the hands carry an item: End Step
    // hides it behind the item (no gunSprite), but the left button fires it.
    for (int k = 1; k <= kWeaponSlots; ++k) {
        if (!rt::keyboard_check_pressed(kKeySlot1 + k - 1) || !exists(gunID[k])) continue;
        if (!rt::realEq(gunEquipped, 0)) gunEquippedLast = gunEquipped;
        gunEquipped = k;
        scr_load_weapon(gunID[k]);
    }

    bool canTake = false;
    rt::InstanceId target = scr_item_pointer_target(canTake);
    if (rt::mouse_check_button_pressed(rt::mb_right)) {
        if (canTake)
            scr_item_pickup(target);
        else
            scr_item_throw();
    }

    if (rt::mouse_check_button(rt::mb_left)) {
        if (rt::realEq(gunEquipped, 0)) {
            // Drawing the weapon takes this step; the shot waits for the next.
            if (rt::realEq(heldItem, 0) && isSlot(gunEquippedLast)) {
                gunEquipped = gunEquippedLast;
                scr_load_weapon(gunID[static_cast<std::size_t>(gunEquipped)]);
            }
        } else if (isSlot(gunEquipped)) {
            weapon_pull_trigger(gunID[static_cast<std::size_t>(gunEquipped)]);
        }
    }
}

void par_player::step() {
    // Aimed after the move, from where the gun now is, so the shot of this step
    // passes through the crosshair.
    moveByIntent();
    const double mirrorDir = aimThrough(rt::mouse_x, rt::mouse_y);
    if (gunSprite != rt::noone) placeGun(mirrorDir);
    // Only on the ground: a jump carries the player over enemy fire.
    if (invulnerable > 0 || !rt::realEq(z, 0)) return;
    const double hpBefore = hp;
    const rt::InstanceId shot = take_hit(*this, ShotsFrom::enemies, true);
    if (shot == rt::noone) return;
    // Invincible: the hit is taken, felt and heard, and costs no heart.
    if (core::assists.invincible) hp = hpBefore;
    stats_player_hit(shot);
    scr_sound(playerAssets.soundHurt);
    invulnerable = 60;
}

void par_player::endStep() {
    spriteFrame = 5;
    if (z > 0)
        spriteFrame = 4;
    else if (std::abs(moveX) > 0 || std::abs(moveY) > 0)
        spriteFrame = runFrame;
    // Twelve steps per run frame. The twelfths add up a hair past 3 on the 36th
    // step; within the real tolerance that is 3, so frame 3 still gets its step.
    runFrame += 0.0833333333333333;
    if (runFrame > 3 && !rt::realEq(runFrame, 3)) runFrame = 0;

    if (rt::realEq(heldItem, 0)) {
        frontSprite = playerAssets.frontBare;
        backSprite = playerAssets.backBare;
    } else {
        frontSprite = playerAssets.frontCarry;
        backSprite = playerAssets.backCarry;
        gunSprite = rt::noone;
    }
    if (gunSprite != rt::noone) {
        frontSprite = playerAssets.frontArmed;
        backSprite = playerAssets.backArmed;
    }

    par_gameobject::endStep();

    if (hp < 3) showHealth = 5;
    if (hp <= 0) {
        const FarmSession* farm = farm_session();
        stats_player_down(!holdsARound(), farm ? farm->money() : 0);
        rt::part_particles_create(global.particles_over, x, y - 30, global.part_playerdeath1, 5);
        rt::part_particles_create(global.particles_over, x, y - 30, global.part_playerdeath2, 5);
        // The weapons stay behind; with no owner they do nothing.
        rt::instance_destroy(this);
        return;
    }
    showHealth = timer(showHealth);
    jumpTimer = timer(jumpTimer);
}

void par_player::keyPress(int key) {
    if (key != rt::vk_space) return;
    if (jumpTimer > 0 || isJumping) return;
    jump = 5;
    jumpTimer = jumpTimerBase;
    rt::part_particles_create(global.particles_over, x, y, global.part_jumpSmoke, 1);
}
