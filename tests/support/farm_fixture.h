#pragma once
// Shared by the player and weapon tests: a farm room with its player (made
// here when the room does not place one), and a renderer that records the
// quads one drawing call sends, so layouts can be checked against the
// sprites' own sizes and origins whatever the art looks like.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/globals.h"
#include "player/par_player.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/renderer.h"
#include "runtime/runtime.h"
#include "support/harness.h"
#include "support/test_renderer.h"
#include "weapons/par_playerweapon.h"

namespace fixture {

inline constexpr int kKeyA = 65, kKeyD = 68, kKeyW = 87, kKeyS = 83;
inline constexpr int kKey1 = 49, kKey2 = 50, kKey3 = 51, kKey4 = 52;

inline par_player* farmPlayer() {
    if (global.layerInstance == rt::noone) global.layerInstance = rt::layer_get_id("Instances");
    if (global.layerControl == rt::noone) global.layerControl = rt::layer_get_id("Control");
    auto* p = rt::instance_first<par_player>();
    if (!p) p = rt::create<par_player>(480, 300, global.layerInstance);
    return p;
}

template <class T>
T* weaponIn(par_player* p, int slot) {
    return rt::instance_of<T>(static_cast<int>(p->gunID[slot]));
}

// The one place tests hand the player a weapon without buying it: a new weapon
// object in its type's slot at `level`, the old one gone, nothing paid and the
// slot in hand left as it was (buying goes through scr_item_pickup on a crate).
inline par_playerweapon* giveWeapon(par_player* p, rt::ObjectIndex weapon, double level) {
    auto* w = rt::instance_of<par_playerweapon>(
        rt::instance_create_layer(0, 0, global.layerControl, weapon));
    if (!w) {
        ADD_FAILURE() << rt::object_get_name(weapon) << " is not a player weapon";
        return nullptr;
    }
    w->owner = p->id;
    const int slot = static_cast<int>(w->myGunType);
    if (auto* old = rt::instance_of<par_playerweapon>(static_cast<int>(p->gunID[slot])))
        rt::instance_destroy(old);
    p->gunID[slot] = w->id;
    p->gunLevel[slot] = level;
    return w;
}
template <class W>
W* giveWeapon(par_player* p, double level) {
    return static_cast<W*>(giveWeapon(p, W::objectIndex(), level));
}

// Equips a slot as the player's key would, without spending a step.
inline void equip(par_player* p, int slot) {
    rt::SelfScope s(p);
    p->gunEquipped = slot;
    scr_load_weapon(p->gunID[slot]);
}

struct Quad {
    int page;
    double x0, y0, x1, y1;  // canvas pixels
    double u0, v0;          // atlas pixels of the top-left corner
    int r, g, b, a;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
};

class Recorder final : public test::TestRenderer {
  public:
    bool on = false;
    std::vector<Quad> quads;

    void drawTriangles(int page, rt::BlendMode, const rt::Vertex* v, int, const int* idx,
                       int ni) override {
        if (!on) return;
        for (int k = 0; k + 5 < ni; k += 6) {
            const rt::Vertex* c[4] = {&v[idx[k]], &v[idx[k + 1]], &v[idx[k + 2]], &v[idx[k + 5]]};
            Quad q{page, 1e9, 1e9, -1e9, -1e9, 0, 0, c[0]->r, c[0]->g, c[0]->b, c[0]->a};
            double umin = 1e9, vmin = 1e9;
            for (const rt::Vertex* p : c) {
                q.x0 = std::min<double>(q.x0, p->x);
                q.y0 = std::min<double>(q.y0, p->y);
                q.x1 = std::max<double>(q.x1, p->x);
                q.y1 = std::max<double>(q.y1, p->y);
                umin = std::min<double>(umin, p->u);
                vmin = std::min<double>(vmin, p->v);
            }
            q.u0 = umin * 2048;
            q.v0 = vmin * 2048;
            quads.push_back(q);
        }
    }

    // Quads that show a frame of `sprite` unscaled (or mirrored), in drawing order.
    std::vector<Quad> spriteQuads(int sprite, int frame = 0) const {
        std::vector<Quad> out;
        const rt::Sprite* s = rt::sprite_get(sprite);
        if (!s || frame < 0 || frame >= static_cast<int>(s->frames.size())) return out;
        const rt::SpriteFrame& f = s->frames[frame];
        for (const Quad& q : quads)
            if (q.page == f.page && std::fabs(q.u0 - f.px) < 0.5 && std::fabs(q.v0 - f.py) < 0.5 &&
                std::fabs(q.w() - s->width) < 0.5 && std::fabs(q.h() - s->height) < 0.5)
                out.push_back(q);
        return out;
    }
    // Where `sprite` was drawn: its origin, from the quad's corner.
    static double originX(const Quad& q, int sprite) {
        return q.x0 + rt::sprite_get(sprite)->xorigin;
    }
    static double originY(const Quad& q, int sprite) {
        return q.y0 + rt::sprite_get(sprite)->yorigin;
    }

    // Quads of the given colour that are not sprites (glyphs, rectangles).
    std::vector<Quad> coloured(int r, int g, int b) const {
        std::vector<Quad> out;
        for (const Quad& q : quads)
            if (q.r == r && q.g == g && q.b == b) out.push_back(q);
        return out;
    }
};

// Runs a drawing call in its own Draw event, on top of everything, and
// records only what that call sends.
class test_drawer final : public rt::Instance {
  public:
    static rt::ObjectIndex objectIndex() {
        static const rt::ObjectIndex idx =
            rt::object_register("test_drawer", rt::noone, &rt::makeInstance<test_drawer>);
        return idx;
    }
    Recorder* recorder = nullptr;
    std::function<void()> body;
    void drawKeep() override {
        if (!body || !recorder) return;
        rt::draw_flush();
        recorder->quads.clear();
        recorder->on = true;
        body();
        rt::draw_flush();
        recorder->on = false;
    }
};

inline test_drawer* makeDrawer(Recorder& rec, std::function<void()> body) {
    auto* d = static_cast<test_drawer*>(
        rt::instance_get(rt::instance_create_depth(0, 0, -100000, test_drawer::objectIndex())));
    d->recorder = &rec;
    d->body = std::move(body);
    return d;
}

// Runs a script with `id` as self.
inline void runAs(double id, rt::Script s) {
    rt::with(static_cast<int>(id), [s](rt::Instance&) { rt::script_execute(s); });
}

}  // namespace fixture
