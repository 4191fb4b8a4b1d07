#include "game/obj_drawcontroller.h"

#include <algorithm>
#include <cmath>

#include "base/base_assets.h"
#include "base/par_gameobject.h"
#include "base/par_gloweffect.h"
#include "farm/par_item.h"
#include "fx/feedback.h"
#include "game/obj_levelcontroller.h"
#include "player/par_player.h"
#include "player/scr_draw_player.h"
#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "runtime/ds.h"
#include "runtime/paths.h"
#include "runtime/runtime.h"
#include "ui/hud.h"
#include "ui/obj_clock.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"

void obj_drawcontroller::create() {
    dsgDrawGrid = rt::ds_grid_create(1, 2);
}

void obj_drawcontroller::cleanUp() {
    rt::ds_grid_destroy(dsgDrawGrid);
}

namespace {
// A draw script's keep part, or none (nullptr: the plain drawing keeps nothing).
rt::Script keepOf(const par_gameobject& o) {
    return o.drawScript ? rt::draw_script_parts(o.drawScript).keep : nullptr;
}
}  // namespace

// By y + z: an airborne instance sorts lower on the screen by its height, so
// it is drawn over its neighbours. Equal keys keep their creation order, and a
// key that is no number goes last.
void obj_drawcontroller::sortRows(std::vector<Row>& rows, bool keepersOnly) const {
    const auto n = static_cast<std::size_t>(rt::instance_number(par_gameobject::objectIndex()));
    rows.clear();
    std::size_t alive = 0;
    for (rt::Instance* inst : rt::instances_of(par_gameobject::objectIndex())) {
        if (alive == n) break;
        if (!inst->alive()) continue;
        ++alive;
        auto& o = static_cast<par_gameobject&>(*inst);
        if (keepersOnly && !keepOf(o)) continue;
        rows.push_back({o.y + o.z, rows.size(), &o});
    }
    auto numbered = rows.end();
    if (std::any_of(rows.begin(), rows.end(), [](const Row& r) { return std::isnan(r.key); }))
        numbered = std::stable_partition(rows.begin(), rows.end(),
                                         [](const Row& r) { return !std::isnan(r.key); });
    // Stable by the creation order it breaks ties with, without a stable sort's buffer.
    std::sort(rows.begin(), numbered, [](const Row& a, const Row& b) {
        return a.key < b.key || (a.key == b.key && a.seq < b.seq);
    });
}

// The order counts even unseen: the keep parts of draw scripts take random
// numbers. Only those with a keep part are sorted here; the paint sorts the rest in.
void obj_drawcontroller::drawKeep() {
    sortRows(keepRows_, true);
    // One destroyed by an earlier draw script this frame is skipped.
    for (const Row& r : keepRows_)
        rt::with_instance(r.inst, [](rt::Instance& inst) {
            if (rt::Script keep = keepOf(static_cast<par_gameobject&>(inst))) keep();
        });
    rt::with_each<par_gloweffect>([](par_gloweffect& e) { e.drawKeep(); });
    keep_shots();
}

void obj_drawcontroller::drawPaint() const {
    // Drawn first, the tint colours the background but none of the objects.
    if (auto* lc = rt::instance_first<obj_levelcontroller>())
        rt::draw_sprite_ext(baseAssets.fieldTint, -1, 0, 0, 1, 1, 0, lc->nightColor,
                            lc->nightAlpha);
    rt::with_each<obj_clock>(
        [](obj_clock& c) { rt::script_execute(rt::draw_script_parts(c.drawScript).paint); });
    drawGroundWater();
    // Every world object keeps (the plants, the player, the enemies) but for a
    // few plain ones: the order is the keep part's, or sorted again with them.
    const bool allKept =
        keepRows_.size() ==
        static_cast<std::size_t>(rt::instance_number(par_gameobject::objectIndex()));
    if (!allKept) sortRows(paintRows_, false);
    for (const Row& r : allKept ? keepRows_ : paintRows_) {
        rt::with_instance(r.inst, [](rt::Instance& inst) {
            auto& o = static_cast<par_gameobject&>(inst);
            if (!o.drawScript)
                paint_gameobject(o);
            else if (rt::Script paint = rt::draw_script_parts(o.drawScript).paint)
                paint();
        });
    }
    rt::gpu_set_blendmode(rt::bm_add);
    drawGlowEffects();
    rt::gpu_set_blendmode(rt::bm_normal);
    draw_shots();
    if (debug_boxes_shown()) drawCollisionBoxes();
}

bool debug_boxes_shown() {
    // A developer's switch, read once: NIGHTACRE_DEBUG_BOXES=1. Pixels only; the state is the same.
    static const bool shown = rt::env_utf8("NIGHTACRE_DEBUG_BOXES") == "1";
    return shown;
}

// The collision box of every world object and projectile, as the hit tests see it.
void obj_drawcontroller::drawCollisionBoxes() const {
    const rt::Color colour = rt::draw_get_colour();
    auto outline = [](rt::Instance& i, rt::Color c) {
        if (!i.alive() || !i.hasMask()) return;
        const rt::BBox b = i.bbox();
        rt::draw_set_colour(c);
        rt::draw_rectangle(b.left, b.top, b.right - 1, b.bottom - 1, true);
    };
    for (rt::Instance* i : rt::instances_of(par_gameobject::objectIndex()))
        outline(*i, rt::c_yellow);
    for (rt::Instance* i : rt::instances_of(par_shot::objectIndex())) outline(*i, rt::c_lime);
    rt::draw_set_colour(colour);
}

// The HUD comes after every Draw, the particles above the field included, so
// nothing in the field covers it.
void obj_drawcontroller::drawEndPaint() const {
    scr_draw_stats();

    auto* player = rt::instance_first<par_player>();
    if (player && !rt::realEq(player->gunEquipped, 0)) {
        rt::with_each<par_playerweapon>([](par_playerweapon& w) {
            if (!w.equipped || !w.drawScript) return;
            auto* owner = w.owner == rt::noone ? nullptr : rt::instance_of<par_player>(w.owner);
            if (owner && rt::realEq(owner->heldItem, 0))
                rt::script_execute(rt::draw_script_parts(w.drawScript).paint);
        });
    }
    scr_draw_equipped();
    scr_draw_feedback();
    // The cursor last, over the slot strip too.
    if (player) {
        rt::with_each<par_player>([](par_player& p) {
            const int cursor =
                rt::realEq(p.gunEquipped, 0) ? baseAssets.cursor : baseAssets.crosshair;
            rt::draw_sprite(cursor, -1, rt::mouse_x, rt::mouse_y);
        });
    }
}

// Water lying on the ground is drawn here, under every world object: the plants stand in it.
void obj_drawcontroller::drawGroundWater() const {
    rt::with_each<obj_item_water>([](obj_item_water& w) {
        if (!rt::realEq(w.z, 0)) return;
        rt::draw_sprite_ext(w.sprite_index, -1, w.x, w.y - w.z, w.image_xscale, w.image_yscale,
                            w.image_angle, rt::c_white, w.image_alpha);
    });
}

// Each glow effect performs its own Draw event here, additively; the runtime's Draw
// phase skips them (they are not visible to it), so each fades exactly once a frame.
void obj_drawcontroller::drawGlowEffects() const {
    rt::with_each<par_gloweffect>([](par_gloweffect& e) { e.drawPaint(); });
}
