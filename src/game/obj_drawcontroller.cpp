#include "game/obj_drawcontroller.h"

#include "core/obj_levelcontroller.h"
#include "farm/par_item.h"
#include "player/par_player.h"
#include "player/scr_draw_player.h"
#include "runtime/draw.h"
#include "runtime/ds.h"
#include "runtime/runtime.h"
#include "ui/feedback.h"
#include "ui/hud.h"
#include "ui/obj_clock.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"
#include "base/par_gameobject.h"
#include "base/par_gloweffect.h"
#include "base/base_assets.h"

NA_OBJECT_DEF(obj_drawcontroller, NA_ROOT_OBJECT)

void obj_drawcontroller::create() { dsgDrawGrid = rt::ds_grid_create(1, 2); }

void obj_drawcontroller::cleanUp() { rt::ds_grid_destroy(dsgDrawGrid); }

void obj_drawcontroller::draw() {
    const int n = rt::instance_number(par_gameobject::objectIndex());
    // The grid keeps its storage, so resizing every frame allocates nothing once it has grown.
    rt::ds_grid_resize(dsgDrawGrid, 2, n);

    // Drawn first, the tint colours the background but none of the objects.
    if (auto* lc = rt::instance_first<obj_levelcontroller>())
        rt::draw_sprite_ext(baseAssets.fieldTint, -1, 0, 0, 1, 1, 0, lc->nightColor, lc->nightAlpha);

    rt::with_each<obj_clock>([](obj_clock& c) { rt::script_execute(c.drawScript); });

    drawGroundWater();

    int row = 0;
    const int grid = dsgDrawGrid;
    // A crowd too large for the cache is asked of it a few objects ahead, in
    // both passes below, for just the lines each reads.
    constexpr int kAhead = 6, kCrowd = 1024;
    const bool crowd = n >= kCrowd;
    collected_.resize(static_cast<std::size_t>(n));
    const std::vector<rt::Instance*>& all = rt::instances_of(par_gameobject::objectIndex());
    for (std::size_t k = 0, count = all.size(); k < count && row < n; ++k) {
        if (crowd && k + kAhead < count) {
            const auto* next = static_cast<const par_gameobject*>(all[k + kAhead]);
            __builtin_prefetch(next);
            __builtin_prefetch(&next->z);
        }
        if (!all[k]->alive()) continue;
        auto& o = static_cast<par_gameobject&>(*all[k]);
        rt::ds_grid_set(grid, 0, row, o.id);
        // y + z: an airborne instance sorts lower on the screen by its height, so it is drawn over its neighbours.
        rt::ds_grid_set(grid, 1, row, o.y + o.z);
        collected_[static_cast<std::size_t>(row)] = &o;
        ++row;
    }
    // Rows left empty would sort in as id 0 at key 0.
    if (row < n) rt::ds_grid_resize(dsgDrawGrid, 2, row);
    rt::ds_grid_sort(dsgDrawGrid, 1, true);
    // Each row's instance is the one collected for it: the grid's id, without a
    // lookup. One destroyed by an earlier draw script this frame is skipped.
    // Sorted by height, a crowd comes out of memory order, so this pass gains
    // the most from asking ahead.
    const int prefetchUntil = crowd ? row - kAhead : 0;
    auto rowInstance = [this, grid](int i) {
        return collected_[static_cast<std::size_t>(rt::ds_grid_sorted_from(grid, i))];
    };
    for (int i = 0; i < row; ++i) {
        if (i < prefetchUntil) prefetchForDraw(static_cast<const par_gameobject*>(rowInstance(i + kAhead)));
        rt::with_instance(rowInstance(i), [](rt::Instance& inst) {
            auto& o = static_cast<par_gameobject&>(inst);
            if (o.drawScript)
                rt::script_execute(o.drawScript);
            else
                scr_draw_gameobject();
        });
    }
    rt::ds_grid_clear(dsgDrawGrid, 0);

    rt::gpu_set_blendmode(rt::bm_add);
    drawGlowEffects();
    rt::with_each<par_shot>([](par_shot& s) {
        if (s.drawScript)
            rt::script_execute(s.drawScript);
        else
            rt::draw_self();
    });
    rt::gpu_set_blendmode(rt::bm_normal);

}

// The HUD comes after every Draw, the particles above the field included, so
// nothing in the field covers it.
void obj_drawcontroller::drawEnd() {
    scr_draw_stats();

    auto* player = rt::instance_first<par_player>();
    if (player && !rt::realEq(player->gunEquipped, 0)) {
        rt::with_each<par_playerweapon>([](par_playerweapon& w) {
            if (!rt::isTrue(w.equipped) || !w.drawScript) return;
            auto* owner = w.owner == rt::noone ? nullptr : rt::instance_of<par_player>(w.owner);
            if (owner && rt::realEq(owner->heldItem, 0)) rt::script_execute(w.drawScript);
        });
    }
    scr_draw_equipped();
    scr_draw_feedback();
    // The cursor last, over the slot strip too.
    if (player) {
        rt::with_each<par_player>([](par_player& p) {
            const int cursor = rt::realEq(p.gunEquipped, 0) ? baseAssets.cursor : baseAssets.crosshair;
            rt::draw_sprite(cursor, -1, rt::mouse_x, rt::mouse_y);
        });
    }
}

// The cache lines scr_draw_gameobject reads: the built-ins (position, sprite,
// image), the height, draw script and shadow, and the gun.
void obj_drawcontroller::prefetchForDraw(const par_gameobject* o) {
    __builtin_prefetch(o);
    __builtin_prefetch(reinterpret_cast<const char*>(o) + 64);
    __builtin_prefetch(&o->z);
    __builtin_prefetch(&o->gunSprite);
}

// Water lying on the ground is drawn here, under every world object: the plants stand in it.
void obj_drawcontroller::drawGroundWater() {
    rt::with_each<obj_item_water>([](obj_item_water& w) {
        if (!rt::realEq(w.z, 0)) return;
        rt::draw_sprite_ext(w.sprite_index, -1, w.x, w.y - w.z, w.image_xscale, w.image_yscale,
                            w.image_angle, rt::c_white, w.image_alpha);
    });
}

// Each glow effect performs its own Draw event here, additively; the runtime's Draw
// phase skips them (they are not visible to it), so each fades exactly once a frame.
void obj_drawcontroller::drawGlowEffects() {
    rt::with_each<par_gloweffect>([](par_gloweffect& e) { rt::event_perform_draw(e); });
}
