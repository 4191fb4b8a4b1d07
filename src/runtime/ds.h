#pragma once
// ds_list and ds_grid: integer handles into pools. An invalid or destroyed
// handle never crashes: reads give 0, writes do nothing.
#include <cstddef>
#include <vector>

namespace rt {

int ds_list_create();
void ds_list_destroy(int list);
bool ds_list_exists(int list);
void ds_list_add(int list, double value);
int ds_list_size(int list);
double ds_list_find_value(int list, int pos);  // 0 outside the list
void ds_list_clear(int list);

int ds_grid_create(int w, int h);
void ds_grid_destroy(int grid);
bool ds_grid_exists(int grid);
int ds_grid_width(int grid);
int ds_grid_height(int grid);
// Keeps the cells that still fit; new cells are 0. Never shrinks the storage
// it already holds, so a grid resized every frame allocates nothing in steady state.
void ds_grid_resize(int grid, int w, int h);
double ds_grid_get(int grid, int x, int y);  // 0 outside the grid
void ds_grid_set(int grid, int x, int y, double value);
void ds_grid_clear(int grid, double value);
// Sorts whole rows by the values of one column, stable.
void ds_grid_sort(int grid, int column, bool ascending);
// The row that row y held before the grid's last sort; -1 when the grid was
// not sorted since it last changed size, or y is outside it.
int ds_grid_sorted_from(int grid, int y);

// Drops every list and grid: used when a game is torn down (tests, restarts).
void ds_reset_all();
int ds_live_count();  // lists + grids alive, for leak checks

}  // namespace rt
