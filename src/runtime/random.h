#pragma once
// The runtime's random numbers: one generator for the whole game, its own
// algorithm (not the standard library's distributions) so that a seed gives
// the same sequence on every platform and compiler.
#include <cstdint>
#include <initializer_list>
#include <span>

namespace rt {

void random_set_seed(std::uint64_t seed);
std::uint64_t random_get_seed();
// Seeds from the clock, unless a fixed seed was forced (headless, replays, tests).
void randomize();
// While forced, randomize() reseeds with the forced seed instead of the clock.
void random_force_seed(bool forced, std::uint64_t seed);

double random(double n);                  // [0, n)
double random_range(double a, double b);  // [a, b)
int irandom(int n);                       // 0..n inclusive (n may be negative: n..0)
int irandom_range(int a, int b);          // a..b inclusive, either order
double choose(std::initializer_list<double> options);
int choose(std::initializer_list<int> options);
int choose(std::span<const int> options);  // 0 for none

}  // namespace rt
