#include "runtime/ds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt {
namespace {

// A grid larger than this is a fault in the caller, not a request to honour.
constexpr std::int64_t kMaxGridCells = std::int64_t{1} << 24;
constexpr int kInsertionRun = 16;
constexpr int kBucketMin = 64;  // below this a merge sort is cheaper than the buckets

struct List {
    bool alive = false;
    std::vector<double> items;
};

// A row's sort key next to its index, so the sort reads memory in order.
struct SortEntry {
    double key;
    int row;
};

// Cells are row-major with y as the row, so that sorting moves contiguous rows.
// The vectors only ever grow: resizing and sorting every frame reuse their storage.
struct Grid {
    bool alive = false;
    int w = 0, h = 0;
    std::vector<double> cells;
    std::vector<double> scratchCells;
    std::vector<SortEntry> order, scratchOrder;
    std::vector<int> bucketStart, bucketFill;
    bool sorted = false;  // `order` holds the last sort's rows, and the size has not changed since

    double& at(int x, int y) { return cells[static_cast<std::size_t>(y) * w + x]; }
};

// Handles are slot indices and are never reused, so a stale handle finds a
// dead slot instead of somebody else's list.
struct Pools {
    std::vector<List> lists;
    std::vector<Grid> grids;
};

#ifdef __EMSCRIPTEN__
// Its libc++ has no constant std::vector yet: made on first use, as safely.
Pools& pools() {
    static Pools p;
    return p;
}
#else
constinit Pools gPools;  // constant-initialised: usable from any static initialiser

Pools& pools() {
    return gPools;
}
#endif

List* list(int h) {
    auto& v = pools().lists;
    if (h < 0 || static_cast<std::size_t>(h) >= v.size() || !v[h].alive) return nullptr;
    return &v[h];
}

Grid* grid(int h) {
    auto& v = pools().grids;
    if (h < 0 || static_cast<std::size_t>(h) >= v.size() || !v[h].alive) return nullptr;
    return &v[h];
}

bool sizeOk(int w, int h) {
    return w >= 0 && h >= 0 && static_cast<std::int64_t>(w) * h <= kMaxGridCells;
}

// Stable merge sort of a[0..n), with tmp as scratch of the same size.
template <class Before>
void mergeSort(SortEntry* a, SortEntry* tmp, int n, Before before) {
    SortEntry* src = a;
    SortEntry* dst = tmp;
    for (int lo = 0; lo < n; lo += kInsertionRun) {
        const int hi = std::min(n, lo + kInsertionRun);
        for (int i = lo + 1; i < hi; ++i) {
            const SortEntry v = src[i];
            int j = i;
            for (; j > lo && before(v.key, src[j - 1].key); --j) src[j] = src[j - 1];
            src[j] = v;
        }
    }
    for (int width = kInsertionRun; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width) {
            const int mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
            int a = lo, b = mid, k = lo;
            // Taking from the left run on ties keeps the sort stable.
            while (a < mid && b < hi)
                dst[k++] = before(src[b].key, src[a].key) ? src[b++] : src[a++];
            while (a < mid) dst[k++] = src[a++];
            while (b < hi) dst[k++] = src[b++];
        }
        std::swap(src, dst);
    }
    if (src != a) std::copy(src, src + n, a);
}

// Stable sort of the first n entries by key. Keys spread over a range (the draw
// order's y + z) go into one bucket each on average by value, in their old
// order, so the cost per row stays flat as the rows grow; a bucket that
// gathers many keys is merge sorted. Infinite keys take the merge sort alone.
template <class Before>
void sortEntries(Grid& g, int n, bool ascending, Before before) {
    SortEntry* a = g.order.data();
    SortEntry* tmp = g.scratchOrder.data();
    if (n < kBucketMin) {
        mergeSort(a, tmp, n, before);
        return;
    }
    double lo = a[0].key, hi = a[0].key;
    for (int i = 1; i < n; ++i) {
        lo = std::min(lo, a[i].key);
        hi = std::max(hi, a[i].key);
    }
    if (lo == hi) return;  // all equal: a stable sort moves nothing
    const double scale = n / (hi - lo);
    if (!std::isfinite(scale) || !(scale > 0)) {
        mergeSort(a, tmp, n, before);
        return;
    }
    // Rounding is monotonic, so a larger key never lands in an earlier bucket.
    auto bucket = [&](double key) {
        const int b = std::min(n - 1, static_cast<int>((key - lo) * scale));
        return ascending ? b : n - 1 - b;
    };
    std::vector<int>& start = g.bucketStart;
    start.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) ++start[bucket(a[i].key) + 1];
    for (int b = 0; b < n; ++b) start[b + 1] += start[b];
    std::vector<int>& fill = g.bucketFill;
    fill.assign(start.begin(), start.end() - 1);
    for (int i = 0; i < n; ++i) tmp[fill[bucket(a[i].key)]++] = a[i];
    for (int b = 0; b < n; ++b) {
        const int first = start[b], size = start[b + 1] - first;
        if (size > kInsertionRun) {
            mergeSort(tmp + first, a + first, size, before);
        } else {
            for (int i = first + 1; i < first + size; ++i) {
                const SortEntry v = tmp[i];
                int j = i;
                for (; j > first && before(v.key, tmp[j - 1].key); --j) tmp[j] = tmp[j - 1];
                tmp[j] = v;
            }
        }
    }
    std::copy(tmp, tmp + n, a);
}

}  // namespace

int ds_list_create() {
    auto& v = pools().lists;
    v.push_back(List{true, {}});
    return static_cast<int>(v.size()) - 1;
}

void ds_list_destroy(int h) {
    if (List* l = list(h)) *l = List{};  // frees the items; the slot stays dead
}

bool ds_list_exists(int h) {
    return list(h) != nullptr;
}

void ds_list_add(int h, double value) {
    if (List* l = list(h)) l->items.push_back(value);
}

int ds_list_size(int h) {
    const List* l = list(h);
    return l ? static_cast<int>(l->items.size()) : 0;
}

double ds_list_find_value(int h, int pos) {
    const List* l = list(h);
    if (!l || pos < 0 || static_cast<std::size_t>(pos) >= l->items.size()) return 0;
    return l->items[pos];
}

void ds_list_clear(int h) {
    if (List* l = list(h)) l->items.clear();
}

int ds_grid_create(int w, int h) {
    if (!sizeOk(w, h)) return -1;
    auto& v = pools().grids;
    Grid g;
    g.alive = true;
    g.w = w;
    g.h = h;
    g.cells.assign(static_cast<std::size_t>(w) * h, 0.0);
    v.push_back(std::move(g));
    return static_cast<int>(v.size()) - 1;
}

void ds_grid_destroy(int h) {
    if (Grid* g = grid(h)) *g = Grid{};
}

bool ds_grid_exists(int h) {
    return grid(h) != nullptr;
}

int ds_grid_width(int h) {
    const Grid* g = grid(h);
    return g ? g->w : 0;
}

int ds_grid_height(int h) {
    const Grid* g = grid(h);
    return g ? g->h : 0;
}

void ds_grid_resize(int h, int nw, int nh) {
    Grid* g = grid(h);
    if (!g || !sizeOk(nw, nh) || (nw == g->w && nh == g->h)) return;
    g->sorted = false;
    std::vector<double>& c = g->cells;
    const int keepRows = std::min(g->h, nh);
    const std::size_t ow = g->w, w = nw;
    if (w < ow) {
        // Narrower rows move towards the front: copy forwards.
        for (int y = 1; y < keepRows; ++y) std::copy_n(c.begin() + y * ow, w, c.begin() + y * w);
        c.resize(w * nh);
    } else {
        c.resize(std::max(c.size(), w * nh), 0.0);
        if (w > ow) {
            // Wider rows move towards the back: copy backwards, then zero the new columns.
            for (int y = keepRows - 1; y >= 0; --y) {
                std::copy_backward(c.begin() + y * ow, c.begin() + y * ow + ow,
                                   c.begin() + y * w + ow);
                std::fill(c.begin() + y * w + ow, c.begin() + (y + 1) * w, 0.0);
            }
        }
        c.resize(w * nh);
    }
    // Rows past the old height hold whatever was there before: they start at 0.
    std::fill(c.begin() + keepRows * w, c.end(), 0.0);
    g->w = nw;
    g->h = nh;
}

double ds_grid_get(int h, int x, int y) {
    Grid* g = grid(h);
    if (!g || x < 0 || y < 0 || x >= g->w || y >= g->h) return 0;
    return g->at(x, y);
}

void ds_grid_set(int h, int x, int y, double value) {
    Grid* g = grid(h);
    if (!g || x < 0 || y < 0 || x >= g->w || y >= g->h) return;
    g->at(x, y) = value;
}

void ds_grid_clear(int h, double value) {
    if (Grid* g = grid(h)) std::fill(g->cells.begin(), g->cells.end(), value);
}

void ds_grid_sort(int h, int column, bool ascending) {
    Grid* g = grid(h);
    if (!g || column < 0 || column >= g->w) return;
    g->sorted = true;
    if (g->h < 2) return;
    const std::size_t n = g->h, w = g->w;
    g->order.resize(n);
    g->scratchOrder.resize(n);
    // NaN keys have no order: they go last, in their old order, and the rest
    // sorts with plain comparisons.
    int numbered = 0, unnumbered = 0;
    for (std::size_t y = 0; y < n; ++y) {
        const SortEntry e{g->cells[y * w + column], static_cast<int>(y)};
        if (std::isnan(e.key)) {
            g->scratchOrder[unnumbered++] = e;
        } else {
            g->order[numbered++] = e;
        }
    }
    std::copy_n(g->scratchOrder.begin(), unnumbered, g->order.begin() + numbered);
    if (ascending) {
        sortEntries(*g, numbered, true, [](double a, double b) { return a < b; });
    } else {
        sortEntries(*g, numbered, false, [](double a, double b) { return a > b; });
    }
    g->scratchCells.resize(g->cells.size());
    const double* from = g->cells.data();
    double* to = g->scratchCells.data();
    if (w <= 4) {  // narrow rows, like the draw order's (id, key): a call per row would dominate
        for (std::size_t y = 0; y < n; ++y, to += w) {
            const double* row = from + g->order[y].row * w;
            for (std::size_t x = 0; x < w; ++x) to[x] = row[x];
        }
    } else {
        for (std::size_t y = 0; y < n; ++y) std::copy_n(from + g->order[y].row * w, w, to + y * w);
    }
    g->cells.swap(g->scratchCells);
}

int ds_grid_sorted_from(int h, int y) {
    const Grid* g = grid(h);
    if (!g || !g->sorted || y < 0 || y >= g->h) return -1;
    return g->h < 2 ? y : g->order[y].row;
}

void ds_reset_all() {
    // Handles start again from 0, so a fresh game numbers them as a fresh process does.
    pools().lists.clear();
    pools().grids.clear();
}

int ds_live_count() {
    int n = 0;
    for (const List& l : pools().lists) n += l.alive;
    for (const Grid& g : pools().grids) n += g.alive;
    return n;
}

}  // namespace rt
