#pragma once
// The maths helpers of the runtime. Angles are degrees, 0 right, 90 up
// (screen y grows downwards, so lengthdir_y is negated).
#include <initializer_list>

#include "runtime/values.h"

namespace rt {

double clamp(double v, double lo, double hi);
double point_distance(double x1, double y1, double x2, double y2);
// Degrees in [0, 360); 0 for coincident points.
double point_direction(double x1, double y1, double x2, double y2);
double lengthdir_x(double len, double dir);
double lengthdir_y(double len, double dir);
// The sine and cosine lengthdir_x and lengthdir_y use, exact at multiples of 90 degrees.
void sin_cos_deg(double deg, double& s, double& c);
// Integer division as the runtime's `div`: truncates towards zero.
int idiv(double a, double b);
Color merge_color(Color c1, Color c2, double amount);
int color_red(Color c);
int color_green(Color c);
int color_blue(Color c);
Color make_color_rgb(int r, int g, int b);

}  // namespace rt
