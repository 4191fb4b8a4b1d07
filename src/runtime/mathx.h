#pragma once
// The maths helpers of the runtime. Angles are degrees, 0 right, 90 up
// (screen y grows downwards, so lengthdir_y is negated).
#include <initializer_list>

#include "runtime/values.h"

namespace rt {

// Sine and cosine of radians, arc tangent and hypotenuse as the game state
// computes them: musl's, built with the game, so every platform gets the same
// bits (the platforms' own libraries differ in the last bit). Errors below 1 ulp,
// below 2 for arctan2.
void sin_cos(double rad, double& s, double& c);
double arctan2(double y, double x);
double hypotenuse(double x, double y);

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
