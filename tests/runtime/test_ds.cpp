// Lists and grids: handles, resizing and the row sort the draw order relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/ds.h"
#include "runtime/random.h"

namespace {

class Ds : public testing::Test {
  protected:
    void SetUp() override { rt::ds_reset_all(); }
    void TearDown() override { rt::ds_reset_all(); }
};

TEST_F(Ds, ListAddsReadsAndClears) {
    const int l = rt::ds_list_create();
    for (double v : {3.0, -1.5, 7.0}) rt::ds_list_add(l, v);
    EXPECT_EQ(rt::ds_list_size(l), 3);
    EXPECT_EQ(rt::ds_list_find_value(l, 0), 3.0);
    EXPECT_EQ(rt::ds_list_find_value(l, 2), 7.0);
    EXPECT_EQ(rt::ds_list_find_value(l, 3), 0.0);
    EXPECT_EQ(rt::ds_list_find_value(l, -1), 0.0);
    rt::ds_list_clear(l);
    EXPECT_EQ(rt::ds_list_size(l), 0);
    EXPECT_TRUE(rt::ds_list_exists(l));
}

TEST_F(Ds, InvalidAndStaleHandlesReadZeroAndWriteNothing) {
    const int list = rt::ds_list_create();
    rt::ds_list_add(list, 5);
    const int grid = rt::ds_grid_create(2, 2);
    rt::ds_grid_set(grid, 1, 1, 9);
    rt::ds_list_destroy(list);
    rt::ds_grid_destroy(grid);
    // New ones must not answer to the old handles.
    const int list2 = rt::ds_list_create();
    const int grid2 = rt::ds_grid_create(2, 2);
    EXPECT_NE(list2, list);
    EXPECT_NE(grid2, grid);

    for (int h : {list, grid, -1, -4, 12345}) {
        SCOPED_TRACE(h);
        rt::ds_list_add(h, 1);
        rt::ds_list_clear(h);
        rt::ds_list_destroy(h);
        EXPECT_FALSE(rt::ds_list_exists(h));
        EXPECT_EQ(rt::ds_list_size(h), 0);
        EXPECT_EQ(rt::ds_list_find_value(h, 0), 0);
        rt::ds_grid_set(h, 1, 1, 3);
        rt::ds_grid_clear(h, 3);
        rt::ds_grid_resize(h, 4, 4);
        rt::ds_grid_sort(h, 0, true);
        rt::ds_grid_destroy(h);
        EXPECT_FALSE(rt::ds_grid_exists(h));
        EXPECT_EQ(rt::ds_grid_width(h), 0);
        EXPECT_EQ(rt::ds_grid_height(h), 0);
        EXPECT_EQ(rt::ds_grid_get(h, 1, 1), 0);
    }
    EXPECT_EQ(rt::ds_list_size(list2), 0);
    EXPECT_EQ(rt::ds_grid_get(grid2, 1, 1), 0);
    EXPECT_EQ(rt::ds_grid_width(grid2), 2);
}

TEST_F(Ds, LiveCountAndReset) {
    const int a = rt::ds_list_create();
    rt::ds_list_create();
    rt::ds_grid_create(3, 3);
    EXPECT_EQ(rt::ds_live_count(), 3);
    rt::ds_list_destroy(a);
    rt::ds_list_destroy(a);  // twice is harmless
    EXPECT_EQ(rt::ds_live_count(), 2);
    rt::ds_reset_all();
    EXPECT_EQ(rt::ds_live_count(), 0);
    // A torn-down game numbers its handles as a fresh process would.
    EXPECT_EQ(rt::ds_list_create(), 0);
    EXPECT_EQ(rt::ds_grid_create(1, 1), 0);
}

TEST_F(Ds, GridCellsStartAtZeroAndStayInBounds) {
    const int g = rt::ds_grid_create(30, 16);  // a 960 x 512 room in 32-pixel cells
    EXPECT_EQ(rt::ds_grid_width(g), 30);
    EXPECT_EQ(rt::ds_grid_height(g), 16);
    EXPECT_EQ(rt::ds_grid_get(g, 29, 15), 0);
    rt::ds_grid_set(g, 29, 15, 1);
    rt::ds_grid_set(g, 30, 0, 1);  // off the right edge: must not land in the next row
    rt::ds_grid_set(g, -1, 1, 1);
    rt::ds_grid_set(g, 0, 16, 1);
    EXPECT_EQ(rt::ds_grid_get(g, 29, 15), 1);
    EXPECT_EQ(rt::ds_grid_get(g, 0, 1), 0);
    EXPECT_EQ(rt::ds_grid_get(g, 30, 0), 0);
    double sum = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x) sum += rt::ds_grid_get(g, x, y);
    EXPECT_EQ(sum, 1);
    rt::ds_grid_clear(g, 2);
    EXPECT_EQ(rt::ds_grid_get(g, 0, 0), 2);
    EXPECT_EQ(rt::ds_grid_get(g, 29, 15), 2);
}

TEST_F(Ds, AbsurdGridSizesAreRefused) {
    EXPECT_EQ(rt::ds_grid_create(-1, 5), -1);
    EXPECT_EQ(rt::ds_grid_create(100000, 100000), -1);
    const int g = rt::ds_grid_create(0, 0);
    EXPECT_TRUE(rt::ds_grid_exists(g));
    rt::ds_grid_resize(g, 2, -3);
    rt::ds_grid_resize(g, 1 << 20, 1 << 20);
    EXPECT_EQ(rt::ds_grid_width(g), 0);
    rt::ds_grid_sort(g, 0, true);
}

// Each step of the walk resizes the grid; every cell must then hold its value
// from before if it was inside the grid all along, and 0 otherwise.
TEST_F(Ds, ResizeKeepsCellsThatFitAndZeroesTheRest) {
    const int g = rt::ds_grid_create(4, 3);
    int w = 4, h = 3;
    std::vector<std::vector<double>> model(64, std::vector<double>(64, 0));
    auto fill = [&] {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                model[x][y] = 1 + x * 100 + y;
                rt::ds_grid_set(g, x, y, model[x][y]);
            }
    };
    fill();
    const int walk[][2] = {{2, 3}, {6, 3}, {6, 5}, {3, 2}, {7, 7}, {7, 7},
                           {1, 9}, {9, 1}, {0, 4}, {5, 5}, {2, 0}, {8, 8}};
    for (const auto& s : walk) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << " -> " << s[0] << "x" << s[1]);
        rt::ds_grid_resize(g, s[0], s[1]);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (x >= s[0] || y >= s[1] || x >= w || y >= h) model[x][y] = 0;
        w = s[0];
        h = s[1];
        ASSERT_EQ(rt::ds_grid_width(g), w);
        ASSERT_EQ(rt::ds_grid_height(g), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(rt::ds_grid_get(g, x, y), model[x][y]) << x << "," << y;
        if (w * h % 2) fill();  // refill now and then, so later steps have values to lose
    }
}

std::vector<std::pair<double, double>> rows(int g) {
    std::vector<std::pair<double, double>> r;
    for (int y = 0; y < rt::ds_grid_height(g); ++y)
        r.emplace_back(rt::ds_grid_get(g, 0, y), rt::ds_grid_get(g, 1, y));
    return r;
}

TEST_F(Ds, SortMovesWholeRowsAndKeepsTiesInOrder) {
    // Column 0 an instance id, column 1 its y + z, as the draw controller fills it.
    const double keys[] = {50, 10, 50, 30, 10, 50};
    const int g = rt::ds_grid_create(2, 6);
    for (int i = 0; i < 6; ++i) {
        rt::ds_grid_set(g, 0, i, 100001 + i);
        rt::ds_grid_set(g, 1, i, keys[i]);
    }
    rt::ds_grid_sort(g, 1, true);
    const std::vector<std::pair<double, double>> up = {{100002, 10}, {100005, 10}, {100004, 30},
                                                       {100001, 50}, {100003, 50}, {100006, 50}};
    EXPECT_EQ(rows(g), up);
    rt::ds_grid_sort(g, 1, false);
    const std::vector<std::pair<double, double>> down = {{100001, 50}, {100003, 50}, {100006, 50},
                                                         {100004, 30}, {100002, 10}, {100005, 10}};
    EXPECT_EQ(rows(g), down);
    rt::ds_grid_sort(g, 2, true);  // no such column: nothing moves
    EXPECT_EQ(rows(g), down);
}

// Where each row came from in the last sort: what the draw order reads back,
// and nothing once the grid's size has changed since.
TEST_F(Ds, SortedFromNamesEachRowsRowBeforeTheSort) {
    const int g = rt::ds_grid_create(2, 5);
    const double keys[] = {30, 10, 30, 20, 10};
    for (int i = 0; i < 5; ++i) rt::ds_grid_set(g, 1, i, keys[i]);
    EXPECT_EQ(rt::ds_grid_sorted_from(g, 0), -1);  // never sorted
    rt::ds_grid_sort(g, 1, true);
    std::vector<int> from;
    for (int y = 0; y < 5; ++y) from.push_back(rt::ds_grid_sorted_from(g, y));
    EXPECT_EQ(from, (std::vector<int>{1, 4, 3, 0, 2}));
    EXPECT_EQ(rt::ds_grid_sorted_from(g, 5), -1);
    EXPECT_EQ(rt::ds_grid_sorted_from(g, -1), -1);
    rt::ds_grid_resize(g, 2, 1);
    EXPECT_EQ(rt::ds_grid_sorted_from(g, 0), -1);  // resized since
    rt::ds_grid_sort(g, 1, true);
    EXPECT_EQ(rt::ds_grid_sorted_from(g, 0), 0);  // a single row stays where it is
    EXPECT_EQ(rt::ds_grid_sorted_from(g + 1000, 0), -1);
}

// Thousands of rows cross many merge passes; the result must match a reference
// stable sort exactly, with few distinct keys so that ties are everywhere.
TEST_F(Ds, SortOfThousandsOfRowsMatchesAStableSort) {
    rt::random_set_seed(11);
    for (int n : {0, 1, 2, 23, 24, 25, 48, 49, 1000, 5003}) {
        SCOPED_TRACE(n);
        const int g = rt::ds_grid_create(2, n);
        std::vector<std::pair<double, double>> ref;
        for (int i = 0; i < n; ++i) {
            const double key = rt::irandom(n / 8 + 1);
            rt::ds_grid_set(g, 0, i, i);
            rt::ds_grid_set(g, 1, i, key);
            ref.emplace_back(i, key);
        }
        for (bool ascending : {true, false}) {
            std::stable_sort(ref.begin(), ref.end(), [&](const auto& a, const auto& b) {
                return ascending ? a.second < b.second : a.second > b.second;
            });
            rt::ds_grid_sort(g, 1, ascending);
            ASSERT_EQ(rows(g), ref);
        }
        rt::ds_grid_destroy(g);
    }
}

TEST_F(Ds, SortPutsNaNKeysLastWithoutBreaking) {
    const int g = rt::ds_grid_create(2, 40);
    for (int i = 0; i < 40; ++i) {
        rt::ds_grid_set(g, 0, i, i);
        rt::ds_grid_set(g, 1, i, i % 3 == 0 ? NAN : 40 - i);
    }
    rt::ds_grid_sort(g, 1, true);
    for (int i = 0; i + 1 < 26; ++i)
        EXPECT_LE(rt::ds_grid_get(g, 1, i), rt::ds_grid_get(g, 1, i + 1));
    for (int i = 26; i < 40; ++i) EXPECT_TRUE(std::isnan(rt::ds_grid_get(g, 1, i)));
}

// The draw controller's frame: resize to the instance count, fill, sort, clear.
TEST_F(Ds, ResizeAndSortEveryFrameKeepRowsIntact) {
    const int g = rt::ds_grid_create(1, 2);
    for (int frame = 0; frame < 30; ++frame) {
        const int n = (frame * 37) % 200;
        rt::ds_grid_resize(g, 2, n);
        for (int i = 0; i < n; ++i) {
            rt::ds_grid_set(g, 0, i, i);
            rt::ds_grid_set(g, 1, i, (i * 7919) % 101);
        }
        rt::ds_grid_sort(g, 1, true);
        for (int i = 0; i < n; ++i) {
            const int id = static_cast<int>(rt::ds_grid_get(g, 0, i));
            ASSERT_EQ(rt::ds_grid_get(g, 1, i), (id * 7919) % 101);
            if (i > 0) {
                ASSERT_LE(rt::ds_grid_get(g, 1, i - 1), rt::ds_grid_get(g, 1, i));
            }
        }
        rt::ds_grid_clear(g, 0);
    }
}

}  // namespace
