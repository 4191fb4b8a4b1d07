#include "farm/obj_plant.h"

#include "base/base_assets.h"
#include "core/farm_session.h"
#include "core/globals.h"
#include "core/timing.h"
#include "farm/farm_assets.h"
#include "farm/par_item.h"
#include "fx/feedback.h"
#include "fx/sound.h"
#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "runtime/ds.h"
#include "runtime/mathx.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "weapons/weapons.h"

namespace {

bool isDay() {
    const FarmSession* farm = farm_session();
    return farm && farm->day();
}

// div: toward zero, as the grid's cells are counted.
int cellOf(double v) {
    return static_cast<int>(v) / 32;
}

}  // namespace

int plant_cell_x() {
    return cellOf(rt::mouse_x);
}
int plant_cell_y() {
    return cellOf(rt::mouse_y);
}

void obj_plant::create() {
    par_pickuppable::create();
    hasShadow = false;
    drawScript = &scr_draw_plant;
    hp = hpMax;
    containedItemSprite = farmAssets.itemFruit;
    destroyOnPickup = false;
    image_yscale = plantGrowth / plantGrowMax;
    fruitSprite = farmAssets.fruit;
    maskScaled = false;
    image_index = growthFrame(plantGrowth);
}

int obj_plant::growthFrame(double g) {
    return g < 20 ? 0 : g < 50 ? 1 : g < 100 ? 2 : 3;
}

void obj_plant::beginStep() {
    // Any shot hurts, the player's too; one that is not spent on the hit hurts again next step.
    if (take_hit(*this, ShotsFrom::anyone, false) != rt::noone) {
        tilt = rt::random_range(-20, 20);
        invulnerable = 10;
    }
    const bool day = isDay();
    if (rt::place_meeting(x, y, obj_item_water::objectIndex())) {
        if (day) plantGrowth += plantGrowRate * 3;
        hp += 0.0166666666666667;  // a sixtieth a step, by night as well
        hp = rt::clamp(hp, 0, hpMax);
    }
    invulnerable = timer(invulnerable);
    if (!day) return;
    hpIncTimer = timer(hpIncTimer);
    if (rt::realEq(hpIncTimer, 0)) {
        hpMax += 1;
        hp += 1;
        hpMax = rt::clamp(hpMax, 0, plantMaxToughness);
        hp = rt::clamp(hp, 0, hpMax);
        hpIncTimer = sec(6);
    }
}

void obj_plant::step() {
    if (!isDay()) return;  // by night nothing grows; containedItem keeps the day's value
    if (plantGrowth < plantGrowMax) {
        plantGrowth += plantGrowRate;
        hpIncTimer -= 1;  // twice as fast while growing: once here, once in Begin Step
    }
    image_yscale = rt::clamp(plantGrowth / plantGrowMax, 0, 1.25);
    image_index = growthFrame(plantGrowth);
    containedItem = kItemNone;
    if (plantGrowth >= plantGrowMax) {
        if (fruitGrowth < fruitGrowththMax) {
            fruitGrowth += plantGrowRate;
            fruitScale = fruitGrowth / fruitGrowththMax;
        }
        if (fruitGrowth > 80) containedItem = kItemFruit;
    }
}

void obj_plant::endStep() {
    if (hp < 1) {
        free_cell(cellOf(x), cellOf(y));
        rt::instance_destroy(this);
        return;
    }
    tilt *= 0.9;
}

// An unripe plant gives nothing and loses its fruit all the same. The fruit is
// gone at once, by night too, when the plant does not recompute it.
void obj_plant::pickedUp(Carrier& by) {
    by.setCarriedValue(fruitGrowth / 100);
    fruitGrowth = 0;
    if (rt::realEq(by.carriedItem(), kItemNone)) feedback_refuse(Refusal::unripe, id, x, cueY());
    containedItem = kItemNone;
}

rt::ObjectIndex plant_object() {
    return obj_plant::objectIndex();
}

void plant_under_mouse() {
    plant_at_cell(plant_cell_x(), plant_cell_y());
    scr_sound(farmAssets.soundPlant);
}

obj_plant* plant_at_cell(int gx, int gy) {
    auto* plant = rt::create<obj_plant>(gx * 32 + 16, gy * 32 + 16, global.layerInstance);
    rt::ds_grid_set(global.plantGrid, gx, gy, 1);
    return plant;
}

void free_cell(int gx, int gy) {
    rt::ds_grid_set(global.plantGrid, gx, gy, 0);
}

PlantCell plant_cell_check() {
    auto* self = rt::self();
    if (!self) return PlantCell::tooFar;
    const double mx = rt::mouse_x, my = rt::mouse_y;
    if (!(mx > 32 && mx < rt::room_width - 32 && my > 100 && my < rt::room_height - 32))
        return PlantCell::outside;
    if (!(rt::point_distance(self->x, self->y - 16, mx, my) < 80)) return PlantCell::tooFar;
    // The grid reads 0 outside itself; the bounds above keep the cell inside it anyway.
    if (rt::realEq(rt::ds_grid_get(global.plantGrid, plant_cell_x(), plant_cell_y()), 1))
        return PlantCell::taken;
    return PlantCell::free;
}

double scr_check_plantable() {
    return plant_cell_check() == PlantCell::free ? 1 : 0;
}

void draw_planting_preview() {
    const double cx = plant_cell_x() * 32, cy = plant_cell_y() * 32;
    const bool plantable = rt::isTrue(scr_check_plantable());
    rt::draw_set_colour(plantable ? rt::c_green : rt::c_red);
    rt::draw_rectangle(cx, cy, cx + 32, cy + 32, true);
    if (plantable) {
        rt::draw_set_alpha(0.5);
        rt::draw_rectangle(cx, cy, cx + 32, cy + 32, false);
        rt::draw_set_alpha(1);
    } else {
        rt::draw_sprite_ext(farmAssets.plant, 0, cx + 16, cy + 16, 1, 1, 0, rt::c_red, 0.8);
    }
}

namespace {
// The fruit's colour, and its shake for a few steps after a hit, which takes a
// random number drawn or not.
void keepPlant(obj_plant& s) {
    s.image_blend = s.fruitGrowth > 80 ? rt::c_lime : rt::c_white;
    const int shake = static_cast<int>(s.invulnerable);
    s.fruitShake = rt::irandom_range(-shake, shake);
}
void paintPlant(const obj_plant& s) {
    if (s.hasShadow) rt::draw_sprite(baseAssets.shadow, -1, s.x, s.y);
    rt::draw_sprite(farmAssets.soilPatch, -1, s.x, s.y);
    // White at full health, shading to dark red as it falls.
    const rt::Color health = rt::merge_color(128, rt::c_white, s.hpMax > 0 ? s.hp / s.hpMax : 0);
    rt::draw_sprite_ext(s.sprite_index, -1, s.x, s.y - s.z, s.image_xscale, s.image_yscale,
                        s.image_angle + s.tilt, health, 1);
    const int j = s.fruitShake;
    if (s.fruitGrowth > 0)
        rt::draw_sprite_ext(s.fruitSprite, -1, s.x + j, s.y - 40 + j, s.fruitScale, s.fruitScale,
                            s.image_angle, s.image_blend, s.image_alpha);
}
}  // namespace
NA_DRAW_SCRIPT(scr_draw_plant, obj_plant, keepPlant, paintPlant)
