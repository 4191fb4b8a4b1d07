#include "farmer.h"

#include <algorithm>
#include <cmath>

#include "enemies/enemy_rules.h"
#include "enemies/par_enemy.h"
#include "farm/obj_plant.h"
#include "farm/par_container.h"
#include "farm/par_item.h"
#include "farm/par_supplybox.h"
#include "game/obj_levelcontroller.h"
#include "player/par_player.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "weapons/par_playerweapon.h"
#include "weapons/par_shot.h"

namespace soak {
namespace {

constexpr int kKeyA = 'A', kKeyD = 'D', kKeyW = 'W', kKeyS = 'S';
// The row the farmer plants: every other cell, so that it walks between plants
// (standing on one slows it to a crawl).
constexpr int kPlotRow = 5, kFirstPlotColumn = 3, kPlotCount = 12;
constexpr double kReach = 50;       // taking needs less than 75 pixels
constexpr double kDuskSteps = 420;  // before nightfall the hands are emptied

template <class T>
std::vector<T*> live() {
    std::vector<T*> out;
    for (rt::Instance* i : rt::instances_of(T::objectIndex()))
        if (i->alive()) out.push_back(static_cast<T*>(i));
    return out;
}

double distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

// Where the mouse goes to take from a thing: the middle of its mask.
void pickPoint(const rt::Instance& t, double& x, double& y) {
    const rt::BBox b = t.bbox();
    if (b.right - b.left >= 2 && b.bottom - b.top >= 2) {
        x = (b.left + b.right) / 2;
        y = (b.top + b.bottom) / 2;
    } else {
        x = t.x;
        y = t.y - 2;
    }
}

double plotX(int k) {
    return (kFirstPlotColumn + 2 * k) * 32 + 16;
}
constexpr double kPlotY = kPlotRow * 32 + 16;

const obj_plant* plantAt(double x, double y) {
    for (const obj_plant* p : live<obj_plant>())
        if (std::abs(p->x - x) < 1 && std::abs(p->y - y) < 1) return p;
    return nullptr;
}

bool watered(const obj_plant& p) {
    for (const obj_item_water* w : live<obj_item_water>())
        if (w->z <= 0 && std::abs(w->x - p.x) < 14 && std::abs(w->y - p.y) < 14) return true;
    return false;
}

// The slot to fight with: the best gun with rounds, else the melee weapon.
int bestSlot(const par_player& p) {
    for (int k = 4; k >= 2; --k) {
        const auto* w = rt::instance_of<par_playerweapon>(p.gunID[k]);
        if (w && (p.ammo[k] > 0 || w->shotsRemaining > 0)) return k;
    }
    return 1;
}

// The best gun owned, with rounds or not: the one to buy rounds for.
int bestGun(const par_player& p) {
    for (int k = 4; k >= 2; --k)
        if (rt::instance_exists(static_cast<int>(p.gunID[k]))) return k;
    return 1;
}

}  // namespace

void Farmer::play(long step, Controls& in) {
    auto* me = rt::instance_first<par_player>();
    if (!me) {  // dead: the game-over room follows
        stopWalking(in);
        if (in.buttonHeld(rt::mb_left)) in.holdButton(rt::mb_left, false);
        return;
    }
    std::vector<rt::Instance*> enemies;
    for (par_enemy* e : live<par_enemy>()) enemies.push_back(e);
    std::map<rt::InstanceId, std::pair<double, double>> now;
    for (rt::Instance* e : enemies) now[e->id] = {e->x, e->y};
    dodge(in, *me);
    const bool fighting = !enemies.empty();
    if (fighting)
        fight(in, *me, enemies);
    else if (in.buttonHeld(rt::mb_left))
        in.holdButton(rt::mb_left, false);
    seen_ = std::move(now);
    if (task_ == Task::none || step >= taskUntil_) chooseTask(step, *me);
    doTask(step, in, *me, fighting);
}

// A jump lifts the player out of every shot's way for 51 steps, and the next
// one can follow only a second after: it is kept for a shot about to hit.
void Farmer::dodge(Controls& in, const rt::Instance& meBase) {
    const auto& me = static_cast<const par_player&>(meBase);
    if (me.z > 0 || me.isJumping > 0.5 || me.jumpTimer > 0 || me.invulnerable > 8) return;
    for (const obj_shot_enemy* s : live<obj_shot_enemy>()) {
        const double vx = rt::lengthdir_x(s->speed, s->direction),
                     vy = rt::lengthdir_y(s->speed, s->direction);
        const double rx = me.x - s->x, ry = (me.y - 10) - s->y, vv = vx * vx + vy * vy;
        if (vv <= 0) continue;
        const double t = (rx * vx + ry * vy) / vv;  // steps to the closest approach
        const double mx = rx - vx * t, my = ry - vy * t;
        if (t >= -1 && t <= 9 && mx * mx + my * my < 18 * 18) {
            in.tapKey(rt::vk_space);
            return;
        }
    }
}

void Farmer::fight(Controls& in, const rt::Instance& meBase,
                   const std::vector<rt::Instance*>& enemies) {
    const auto& me = static_cast<const par_player&>(meBase);
    // The nearest enemy, but a plant hunter at the plants first.
    const rt::Instance* nearest = nullptr;
    double nd = 1e9, score = 1e9;
    for (const rt::Instance* e : enemies) {
        const double d = distance(me.x, me.y, e->x, e->y);
        const bool hunting =
            dynamic_cast<const obj_enemy_peon_planthunter*>(e) && e->y < kPlotY + 40;
        const double sc = hunting && d < 350 ? d - 200 : d;
        if (sc < score) {
            score = sc;
            nd = d;
            nearest = e;
        }
    }
    // Carrying at night: put it down, which draws the weapon again.
    const auto* lc = rt::instance_first<obj_levelcontroller>();
    const bool night = lc && lc->session.day() <= 0.5;
    if (me.heldItem > 0.5 && night && task_ != Task::plant && task_ != Task::sell &&
        task_ != Task::pour && !in.buttonHeld(rt::mb_right)) {
        in.click(rt::mb_right);
        return;
    }
    if (task_ == Task::buy || me.heldItem > 0.5) return;  // the errand aims for itself
    const int slot = bestSlot(me);
    if (me.gunEquipped > 0.5 && static_cast<int>(me.gunEquipped) != slot && !in.keyHeld('0' + slot))
        in.tapKey('0' + slot);
    // Lead the target: it walks while the shot flies.
    const auto last = seen_.find(nearest->id);
    double vx = 0, vy = 0;
    if (last != seen_.end()) {
        vx = nearest->x - last->second.first;
        vy = nearest->y - last->second.second;
    }
    const double flight = slot == 1 ? 0 : nd / 12;
    in.point(nearest->x + vx * flight, nearest->y - 12 + vy * flight);
    const double range = slot == 1 ? 70 : 380;
    const bool fire = nd < range;
    if (fire != in.buttonHeld(rt::mb_left)) in.holdButton(rt::mb_left, fire);
}

void Farmer::chooseTask(long step, const rt::Instance& meBase) {
    const auto& me = static_cast<const par_player&>(meBase);
    task_ = Task::stand;
    goal_ = rt::noone;
    taskUntil_ = step + 600;
    const auto* lc = rt::instance_first<obj_levelcontroller>();
    if (!lc) return;
    const double money = lc->session.money();
    const bool day = lc->session.day() > 0.5;
    const bool dusk = day && lc->session.timeLeft() < kDuskSteps;
    const bool hurt = me.hp < me.hpMax - 0.5;
    const auto landed = [](rt::InstanceId id) {
        const rt::Instance* b = rt::instance_get(id);
        return b && b->alive() && b->y >= 60;
    };

    // What the hands hold goes where it belongs first.
    if (me.heldItem > 0.5) {
        const int item = static_cast<int>(me.heldItem + 0.5);
        task_ = item == 1 ? Task::plant : item == 2 ? Task::pour : Task::sell;
        taskUntil_ = step + 900;
        if (task_ == Task::plant) {
            for (int k = 0; k < kPlotCount; ++k)
                if (!plantAt(plotX(k), kPlotY)) {
                    goalX_ = plotX(k);
                    goalY_ = kPlotY;
                    return;
                }
            task_ = Task::sell;  // no room: throw it away by the sell box
        } else if (task_ == Task::pour) {
            const obj_plant* best = nullptr;
            for (const obj_plant* p : live<obj_plant>())
                if (p->plantGrowth < p->plantGrowMax && !watered(*p) &&
                    (!best ||
                     distance(me.x, me.y, p->x, p->y) < distance(me.x, me.y, best->x, best->y)))
                    best = p;
            if (best) {
                goalX_ = best->x;
                goalY_ = best->y;
            } else {
                goalX_ = me.x;
                goalY_ = me.y + 40;
            }
        }
        return;
    }
    // Buying: health when hurt, a weapon when there is money to spare, rounds when low.
    if (hurt && money >= 50 && (me.hp <= 4 || money >= 350) && landed(lc->boxes.healthBox)) {
        task_ = Task::buy;
        goal_ = lc->boxes.healthBox;
        return;
    }
    for (int k = 4; k >= 1 && day; --k) {
        const auto* crate = rt::instance_of<obj_crate>(lc->boxes.upgradeBox[k]);
        if (crate && landed(crate->id) && crate->showCost > 0 &&
            money >= crate->showCost + (me.hp <= 3 ? 50 : 0)) {
            task_ = Task::buy;
            goal_ = crate->id;
            return;
        }
    }
    const int slot = bestGun(me);
    if (slot >= 2 && me.ammo[slot] < 12 && money >= 75 && landed(lc->boxes.ammoBox)) {
        task_ = Task::buy;
        goal_ = lc->boxes.ammoBox;
        return;
    }
    if (!day || dusk) {  // the night is for fighting: stand in the open
        task_ = Task::stand;
        taskUntil_ = step + 120;
        return;
    }
    // Farming: harvest, plant, water, in that order.
    const auto plants = live<obj_plant>();
    for (const obj_plant* p : plants)
        if (p->containedItem > 2.5) {
            task_ = Task::harvest;
            goal_ = p->id;
            return;
        }
    if (static_cast<int>(plants.size()) < kPlotCount) {
        if (auto* box = rt::instance_first<obj_seedbox>()) {
            task_ = Task::seed;
            goal_ = box->id;
            return;
        }
    }
    auto* barrel = rt::instance_first<obj_waterbarrel>();
    const bool thirsty = std::any_of(plants.begin(), plants.end(), [](const obj_plant* p) {
        return p->plantGrowth < p->plantGrowMax && !watered(*p);
    });
    if (barrel && thirsty && barrel->containedItem > 1.5) {
        task_ = Task::water;
        goal_ = barrel->id;
        return;
    }
    // Nothing to do: wait near the middle of the field.
    task_ = Task::stand;
    taskUntil_ = step + 60 + below(120);
    wanderX_ = 200 + below(560);
    wanderY_ = 260 + below(180);
}

void Farmer::doTask(long step, Controls& in, const rt::Instance& meBase, bool fighting) {
    const auto& me = static_cast<const par_player&>(meBase);
    switch (task_) {
        case Task::seed:
        case Task::water:
        case Task::harvest:
        case Task::buy:
            if (!rt::instance_exists(goal_)) {
                task_ = Task::none;
                return;
            }
            if (takeFrom(step, in, me, goal_)) task_ = Task::none;
            return;
        case Task::plant:
        case Task::pour:
        case Task::sell: {
            double tx = goalX_, ty = goalY_, near = 60;
            if (task_ == Task::sell) {
                auto* box = rt::instance_first<obj_sellbox>();
                if (!box) {
                    task_ = Task::none;
                    return;
                }
                const rt::BBox b = box->bbox();
                tx = (b.left + b.right) / 2;
                ty = b.bottom - 8;
                near = 120;
            } else if (task_ == Task::pour) {
                near = 100;
            }
            // Stand a little below the spot, then throw (or plant) onto it.
            if (!walkTo(in, me, tx, ty + (task_ == Task::plant ? 36 : 60),
                        task_ == Task::plant ? 8 : near - 50))
                return;
            if (distance(me.x, me.y - 16, tx, ty) >= (task_ == Task::plant ? 78 : 190)) return;
            in.point(tx, ty);
            if (step >= clickAfter_ && !in.buttonHeld(rt::mb_right)) {
                in.click(rt::mb_right);
                clickAfter_ = step + 8;
                task_ = Task::none;
            }
            return;
        }
        case Task::stand:
        case Task::none:
            if (fighting) {
                // Keep the nearest enemy at a gun's distance, circling it.
                const rt::Instance* nearest = nullptr;
                double nd = 1e9;
                for (const rt::Instance* e : live<par_enemy>()) {
                    const double d = distance(me.x, me.y, e->x, e->y);
                    if (d < nd) {
                        nd = d;
                        nearest = e;
                    }
                }
                if (step >= strafeUntil_) {
                    strafe_ = below(2) ? 1 : -1;
                    strafeUntil_ = step + 40 + below(100);
                }
                const double ux = (me.x - nearest->x) / std::max(nd, 1.0),
                             uy = (me.y - nearest->y) / std::max(nd, 1.0);
                const bool melee = bestSlot(me) == 1;
                const double want =
                    melee ? 30 : (dynamic_cast<const par_enemy_hulk*>(nearest) ? 240 : 170);
                const double radial = nd < want - 30 ? 1 : (nd > want + 40 ? -1 : 0);
                double tx = me.x + 60 * (radial * ux - strafe_ * uy),
                       ty = me.y + 60 * (radial * uy + strafe_ * ux);
                // Away from the edges, where enemies come in, and off the planted row.
                if (tx < 80 || tx > 880) strafe_ = -strafe_;
                tx = std::clamp(tx, 80.0, 880.0);
                ty = std::clamp(ty, 240.0, 460.0);
                walkTo(in, me, tx, ty, 4);
            } else {
                walkTo(in, me, wanderX_, wanderY_, 12);
            }
            return;
    }
}

bool Farmer::walkTo(Controls& in, const rt::Instance& me, double x, double y, double near) {
    const double dx = x - me.x, dy = y - me.y;
    const bool there = std::hypot(dx, dy) <= near;
    const auto hold = [&](int k, bool on) {
        if (on != in.keyHeld(k)) in.holdKey(k, on);
    };
    hold(kKeyA, !there && dx < -3);
    hold(kKeyD, !there && dx > 3);
    hold(kKeyW, !there && dy < -3);
    hold(kKeyS, !there && dy > 3);
    return there;
}

void Farmer::stopWalking(Controls& in) {
    for (int k : {kKeyA, kKeyD, kKeyW, kKeyS})
        if (in.keyHeld(k)) in.holdKey(k, false);
}

// Walks up to a thing, points at it and right-clicks; true once clicked.
bool Farmer::takeFrom(long step, Controls& in, const rt::Instance& me, rt::InstanceId id) {
    const rt::Instance* t = rt::instance_get(id);
    if (!t) return true;
    double px, py;
    pickPoint(*t, px, py);
    // Boxes stand behind the fence: come up to its foot below them.
    const double standY = std::max(t->y + 20, 120.0);
    if (!walkTo(in, me, t->x, standY, 10) && distance(me.x, me.y, t->x, t->y) >= kReach)
        return false;
    stopWalking(in);
    const auto& p = static_cast<const par_player&>(me);
    if (dynamic_cast<const obj_ammobox*>(t)) {  // the rounds go to the slot in hand
        const int slot = bestGun(p);
        if (static_cast<int>(p.gunEquipped) != slot) {
            if (!in.keyHeld('0' + slot)) in.tapKey('0' + slot);
            return false;
        }
    }
    if (distance(me.x, me.y, t->x, t->y) >= 74) return false;
    in.point(px, py);
    if (step < clickAfter_ || in.buttonHeld(rt::mb_right)) return false;
    in.click(rt::mb_right);
    clickAfter_ = step + 8;
    return true;
}

}  // namespace soak
