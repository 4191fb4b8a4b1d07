#pragma once
// The farm's seam: what the other features may use of this folder. The things
// a carrier takes from (par_pickuppable, each answering for what taking it does,
// buying included), the item codes, planting and throwing, and the plants the
// enemies hunt. Everything else here is the folder's own.
#include "farm/par_pickuppable.h"
#include "runtime/values.h"

rt::ObjectIndex plant_object();
// A fruit lying in the field: taken before whatever it lies on.
rt::ObjectIndex loose_fruit_object();

// Why the cell under the mouse can or cannot take a seed (self is the player),
// in the order the test is made: strictly inside the field, less than 80
// pixels from 16 above the feet, no plant there yet.
enum class PlantCell { free, outside, tooFar, taken };
PlantCell plant_cell_check();
// 1 when a carried seed may be planted in the grid cell under the mouse.
double scr_check_plantable();
// The grid cell under the mouse, in cells.
int plant_cell_x();
int plant_cell_y();
// A new plant in the cell under the mouse, with the planting sound.
void plant_under_mouse();
// A thrown item (a seed, water or a fruit worth `value`) leaving (x, y) from a
// height of 40, sliding by (pushX, pushY) a step at first.
void item_throw(double item, double x, double y, double pushX, double pushY, double value);
// Paints where a carried seed would go: the cell under the mouse, green where
// it may, else a red ghost of the seedling (self is the player).
void draw_planting_preview();
