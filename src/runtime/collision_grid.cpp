// The collision grids: per queried family, rebuilt at the first query of a pass
// and kept up to date as masks move within it; the queries that use them.
#include <algorithm>
#include <cmath>

#include "runtime/wiring.h"
#include "runtime/world_state.h"

namespace rt {

// The size is cached against the last seen room dimensions, so the division is redone only when
// the room changes. The margin counts twice because it extends the grid past both opposite edges.
void World::gridSize(int& cols, int& rows) {
    if (room_width != sizedW || room_height != sizedH) {
        sizedW = room_width;
        sizedH = room_height;
        sizedCols = static_cast<int>(std::ceil((room_width + 2 * kGridMargin) / kCell));
        sizedRows = static_cast<int>(std::ceil((room_height + 2 * kGridMargin) / kCell));
    }
    cols = sizedCols;
    rows = sizedRows;
}

// False sends the instance to the overflow list, either because its box leaves the margin or
// because it would fill more than kMaxCellsPerInstance cells. In the first case the range stays
// empty (0 to -1).
bool World::cellsOf(const BBox& b, int& c0, int& r0, int& c1, int& r1) {
    int cols, rows;
    gridSize(cols, rows);
    c0 = r0 = 0;
    c1 = r1 = -1;
    // Far away, or not a number at all: the overflow list, before any cast.
    if (!(b.left >= -kGridMargin && b.top >= -kGridMargin && b.right < cols * kCell - kGridMargin &&
          b.bottom < rows * kCell - kGridMargin))
        return false;
    c0 = cellOf(b.left);
    r0 = cellOf(b.top);
    c1 = cellOf(b.right);
    r1 = cellOf(b.bottom);
    // A box over 3 columns and 2 rows costs 6 entries. The column and row limits matter because
    // gridInsert indexes the cells unchecked.
    return c1 < cols && r1 < rows && (c1 - c0 + 1) * (r1 - r0 + 1) <= kMaxCellsPerInstance;
}

// Saves the state the cells are computed from along with the cells, but touches no grid. An
// instance already in a grid must be erased with its old cells, which is why gridErase takes them
// as an argument.
void World::storeKey(Instance* i) {
    i->keyX_ = i->x;
    i->keyY_ = i->y;
    i->keyXs_ = i->image_xscale;
    i->keyYs_ = i->image_yscale;
    i->keySprite_ = i->sprite_index;
    i->keyMask_ = i->mask_index;
    Instance::GridCells& at = i->cells_;
    BBox b;
    at.inGrid = i->maskAt(i->x, i->y, b);
    if (!at.inGrid) b = {i->x, i->y, i->x, i->y};
    at.overflow = !cellsOf(b, at.c0, at.r0, at.c1, at.r1);
}

void World::gridInsert(CollisionGrid& g, Instance* i) {
    const Instance::GridCells& at = i->cells_;
    if (!at.inGrid) return;
    if (at.overflow) {
        g.overflow.push_back(i);
        return;
    }
    // Cells are stored row by row: with 10 columns, row 2 and column 3 is entry 23.
    for (int r = at.r0; r <= at.r1; ++r)
        for (int c = at.c0; c <= at.c1; ++c)
            g.cells[static_cast<std::size_t>(r) * g.cols + c].push_back(i);
}

// Fills the gap with the last entry, so order is not kept. One match is removed, and a missing
// instance changes nothing.
void World::eraseFrom(std::vector<Instance*>& v, Instance* i) {
    for (std::size_t k = 0; k < v.size(); ++k)
        if (v[k] == i) {
            v[k] = v.back();
            v.pop_back();
            return;
        }
}

void World::gridErase(CollisionGrid& g, Instance* i, const Instance::GridCells& at) {
    if (!at.inGrid) return;
    if (at.overflow) {
        eraseFrom(g.overflow, i);
        return;
    }
    for (int r = at.r0; r <= at.r1; ++r)
        for (int c = at.c0; c <= at.c1; ++c)
            eraseFrom(g.cells[static_cast<std::size_t>(r) * g.cols + c], i);
}

void World::watch(Instance* i) {
    if (!i || i->watched_) return;
    if (!current) {
        // With no current instance nothing is tracked; the new epoch makes gridFor rebuild on the
        // next query instead.
        ++epoch;
        return;
    }
    i->watched_ = true;
    watched.push_back(i);
}

void World::settleWatched() {
    for (Instance* i : watched) {
        noteMoves(i);
        // The flag and the list must be cleared together: watch skips an instance whose flag is
        // set, so a leftover flag would keep it off the list.
        i->watched_ = false;
    }
    watched.clear();
}

void World::noteUnseenMoves() {
    if (current) noteMoves(current);
    for (Instance* i : watched) noteMoves(i);
}

void World::noteCreated(Instance* i) {
    storeKey(i);
    // A parent's grid holds its descendants' instances too, so the walk goes up the parent chain.
    // Stale grids are skipped, as gridFor refills them from the family.
    for (ObjectIndex o = i->object_index; object_exists(o); o = object_get_parent(o))
        if (gridValid(o)) gridInsert(grids[o], i);
}

// Needs a non-negative obj. The returned reference lasts only until a call with a higher index
// resizes the grids.
CollisionGrid& World::gridFor(ObjectIndex obj) {
    if (static_cast<int>(grids.size()) <= obj) grids.resize(obj + 1);
    if (grids[obj].epoch == epoch) return grids[obj];
    builtEpoch = epoch;
    // Members that moved unseen move first in the other grids that hold them,
    // which leaves every member's cells up to date.
    for (Instance* i : family[obj])
        if (i->alive()) noteMoves(i);
    CollisionGrid& g = grids[obj];
    g.epoch = epoch;
    gridSize(g.cols, g.rows);
    g.cells.resize(static_cast<std::size_t>(g.cols) * g.rows);
    for (auto& c : g.cells) c.clear();
    g.overflow.clear();
    for (Instance* i : family[obj])
        if (i->alive()) gridInsert(g, i);
    return g;
}

void World::invalidateGrids() {
    for (CollisionGrid& g : grids) g.epoch = -1;
    builtEpoch = -1;
}

InstanceId instance_place(double x, double y, int target) {
    World& w = world();
    Instance* me = w.current;
    BBox a;
    if (!me || !me->maskAt(x, y, a)) return noone;
    auto hit = [&](Instance& i) {
        BBox b;
        if (&i == me || !i.maskAt(i.x, i.y, b)) return false;
        // Strict comparisons mean that touching edges do not collide: boxes spanning 0 to 16 and
        // 16 to 32 miss each other.
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    return w.firstMatch(target, a, hit);
}

bool place_meeting(double x, double y, int target) {
    return instance_place(x, y, target) != noone;
}

InstanceId instance_position(double x, double y, int target) {
    World& w = world();
    auto hit = [&](Instance& i) {
        BBox b;
        if (!i.maskAt(i.x, i.y, b)) return false;
        // Half-open bounds: a box from 0 to 16 contains 0 but not 16. Unlike instance_place, the
        // current instance can be found here.
        return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
    };
    return w.firstMatch(target, BBox{x, y, x, y}, hit);
}

void collision_set_grid_enabled(bool on) {
    world().gridEnabled = on;
}

}  // namespace rt
