#include "farm/par_supplybox.h"

#include <cmath>

#include "base/base_assets.h"
#include "base/lettering.h"
#include "core/farm_session.h"
#include "core/globals.h"
#include "core/obj_data.h"
#include "farm/farm_assets.h"
#include "fx/feedback.h"
#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"

namespace {
constexpr double kRestLine = 75;  // boxes come to rest on it, above the field's fence

// The player sees and hears why a box sold nothing; the cue is not game state.
void refuse(Refusal why, const par_supplybox& box) {
    feedback_refuse(why, box.id, box.x, box.cueY());
}

// Takes the box's price and marks it bought; false, at no cost, when the money is short.
bool pay(par_supplybox& box, Spending kind) {
    FarmSession* farm = farm_session();
    if (!farm) return false;
    if (!farm->spend(box.showCost, kind)) {
        refuse(Refusal::money, box);
        return false;
    }
    box.destroyOnPickup = true;
    feedback_purchase(box.showCost, box.x, box.cueY());
    return true;
}
}  // namespace

void par_supplybox::create() {
    par_container::create();
    hasShadow = false;
    containedItem = kItemNone;
    containedItemSprite = rt::noone;
    holsterOnPickup = false;
    drawScript = &scr_draw_crate;
}

double par_supplybox::cueY() const {
    return y - 60;  // above the name, drawn at y - 46 while the box is pointed at
}

void par_supplybox::step() {
    par_container::step();
    if (y < kRestLine) y += 1;
}

void obj_crate::create() {
    par_supplybox::create();
    alarm[0] = 1;
}

void obj_crate::alarmEvent(int index) {
    if (index != 0) return;
    const Carrier* player = first_carrier();
    auto* data = rt::instance_first<obj_data>();
    if (!player || !data || weaponType < 1 || weaponType > kWeaponSlots)
        return;  // no offer: sells nothing
    const double lvl = player->weaponLevel(weaponType) + 1;
    if (!obj_data::inCatalogue(weaponType, lvl)) return;
    const auto t = static_cast<std::size_t>(weaponType), l = static_cast<std::size_t>(lvl);
    showSprite = data->wepSprite[t][l];
    showCost = data->wepCost[t][l];
    showName = data->wepName[t][l];
}

bool obj_crate::hasOffer() const {
    return showSprite != rt::noone;
}

void obj_crate::pickedUp(Carrier& by) {
    const double wt = weaponType;
    if (!rt::instance_first<obj_data>() || !hasOffer() || !is_weapon_slot(wt)) return;
    const double level = by.weaponLevel(wt) + 1;
    if (!obj_data::inCatalogue(wt, level) || !pay(*this, Spending::weapon)) return;
    by.takeWeapon(wt, level);
}

void obj_healthbox::create() {
    par_supplybox::create();
    showSprite = farmAssets.iconHealth;
    showCost = 50;
    showName = "Health";
}

void obj_healthbox::pickedUp(Carrier& by) {
    if (!by.hurt()) {
        refuse(Refusal::healthFull, *this);
        return;
    }
    if (pay(*this, Spending::health)) by.heal(3);
}

void obj_ammobox::create() {
    par_supplybox::create();
    showSprite = farmAssets.iconAmmo;
    showCost = 25;
    showName = "AMMO";
}

void obj_ammobox::pickedUp(Carrier& by) {
    const double g = by.slotInHand();
    if (!is_weapon_slot(g) || rt::realEq(g, 1)) {
        refuse(rt::realEq(g, 1) ? Refusal::melee : Refusal::holstered, *this);
        return;
    }
    double* ammo = by.ammoOf(g);
    double* cap = by.ammoMaxOf(g);
    if (!ammo || !cap || !(*ammo < *cap)) {
        refuse(Refusal::slotFull, *this);
        return;
    }
    if (!pay(*this, Spending::ammo)) return;
    *ammo = rt::clamp(*ammo + std::floor(*cap * 0.2), 0, *cap);
}

namespace {
// The highlight of the box pointed at, cleared until the player points again.
void keepCrate(par_supplybox& b) {
    b.nameShown = b.selected;
    b.image_blend = b.nameShown ? rt::c_lime : rt::c_white;
    b.selected = false;
}
void paintCrate(const par_supplybox& b) {
    rt::draw_set_valign(rt::fa_bottom);
    if (b.nameShown) {
        rt::draw_set_halign(rt::fa_center);
        rt::draw_set_font(farmAssets.fontLabel);
        rt::draw_set_colour(rt::c_lime);
        rt::draw_text(b.x, b.y - 46, b.showName);
    }
    // The shadow marks where a falling box will land.
    rt::draw_sprite(baseAssets.shadow, -1, b.x, kRestLine);
    // Just refused: the box shakes, dying away, and only when the money is
    // short does its price flash red.
    Refusal why = Refusal::money;
    const double refused = feedback_refusal_left(b.id, &why);
    double swing = 0, unused;
    if (refused > 0) rt::sin_cos(refused * 60, swing, unused);
    const double shake = std::round(2 * refused * swing);
    const bool priceRed = refused > 0 && why == Refusal::money && std::fmod(refused * 45, 8) < 4;
    const double x = b.x + shake;
    rt::draw_sprite_ext(farmAssets.box, -1, x, b.y - b.z, b.image_xscale, b.image_yscale,
                        b.image_angle, b.image_blend, 1);
    if (b.showSprite != rt::noone) {
        rt::draw_sprite(b.showSprite, -1, x, b.y - 16);
        rt::draw_set_halign(rt::fa_center);
        rt::draw_set_font(farmAssets.fontPrice);
        std::string price = "$";  // appended, not "$" + ...: GCC 12 warns falsely on that
        price += rt::string(b.showCost);
        // Dark-edged, the price reads on the wood by day and on the tint by night.
        draw_text_ringed(x, b.y - 32, price, priceRed ? rt::c_red : rt::c_lime);
    }
    rt::draw_set_halign(rt::fa_left);
    rt::draw_set_valign(rt::fa_middle);
}
}  // namespace
NA_DRAW_SCRIPT(scr_draw_crate, par_supplybox, keepCrate, paintCrate)

void restock_supply_boxes(SupplyBoxSlots& lc, const Carrier* player) {
    if (player) {
        for (std::size_t i = 1; i <= kWeaponSlots; ++i) {
            if (rt::instance_exists(lc.upgradeBox[i]) ||
                player->weaponLevel(static_cast<double>(i)) >= kTopWeaponLevel)
                continue;
            auto* crate = rt::instance_of<obj_crate>(rt::instance_create_layer(
                lc.upgradeBoxXpos[i], -40, global.layerInstance, obj_crate::objectIndex()));
            if (!crate) continue;
            crate->weaponType = static_cast<double>(i);
            crate->x = lc.upgradeBoxXpos[i];
            lc.upgradeBox[i] = crate->id;
        }
    }
    if (!rt::instance_exists(lc.healthBox))
        lc.healthBox = rt::instance_create_layer(lc.healthBoxXpos, -400, global.layerInstance,
                                                 obj_healthbox::objectIndex());
    if (!rt::instance_exists(lc.ammoBox))
        lc.ammoBox = rt::instance_create_layer(lc.ammoBoxXpos, -40, global.layerInstance,
                                               obj_ammobox::objectIndex());
}
