#include "runtime/mathx.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "na_musl.h"

namespace rt {
namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

// Sine and cosine of degrees, reduced to [-45, 45] around the nearest multiple
// of 90 so that the cardinal angles come out exactly 0 and +-1.
void sinCosDeg(double deg, double& s, double& c) {
    double d = std::fmod(deg, 360.0);
    if (std::isnan(d)) {  // an infinite angle has no direction
        s = c = d;
        return;
    }
    if (d < 0) d += 360.0;
    const double q = std::round(d / 90.0);
    const double r = (d - q * 90.0) * kRadPerDeg;
    double sr, cr;
    sin_cos(r, sr, cr);
    switch (static_cast<int>(q) & 3) {
        case 0:
            s = sr;
            c = cr;
            break;
        case 1:
            s = cr;
            c = -sr;
            break;
        case 2:
            s = -sr;
            c = -cr;
            break;
        default:
            s = -cr;
            c = sr;
            break;
    }
}

// The last angle's sine and cosine: lengthdir_x and lengthdir_y come in pairs
// for one angle. Matched by its bits, so -0 and 0 stay apart.
struct LastAngle {
    std::uint64_t bits = 0;
    double s = 0, c = 1;  // of +0
};
LastAngle gLastAngle;

void sinCosDegKept(double deg, double& s, double& c) {
    const auto bits = std::bit_cast<std::uint64_t>(deg);
    if (bits != gLastAngle.bits) {
        sinCosDeg(deg, gLastAngle.s, gLastAngle.c);
        gLastAngle.bits = bits;
    }
    s = gLastAngle.s;
    c = gLastAngle.c;
}

}  // namespace

void sin_cos(double rad, double& s, double& c) {
    na_musl_sincos(rad, &s, &c);
}
double arctan2(double y, double x) {
    return na_musl_atan2(y, x);
}
double hypotenuse(double x, double y) {
    return na_musl_hypot(x, y);
}

void sin_cos_deg(double deg, double& s, double& c) {
    sinCosDeg(deg, s, c);
}

double clamp(double v, double lo, double hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

double point_distance(double x1, double y1, double x2, double y2) {
    return hypotenuse(x2 - x1, y2 - y1);
}

double point_direction(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y1 - y2;  // screen y grows downwards, angles grow anticlockwise
    if (dy == 0) return dx < 0 ? 180.0 : 0.0;
    if (dx == 0) return dy > 0 ? 90.0 : 270.0;
    double d = arctan2(dy, dx) / kRadPerDeg;
    if (d < 0) d += 360.0;
    return d >= 360.0 ? 0.0 : d;  // a tiny negative angle can round up to 360
}

double lengthdir_x(double len, double dir) {
    double s, c;
    sinCosDegKept(dir, s, c);
    return len * c;
}

double lengthdir_y(double len, double dir) {
    double s, c;
    sinCosDegKept(dir, s, c);
    return 0.0 - len * s;  // 0.0 - keeps a flat move at +0 rather than -0
}

int idiv(double a, double b) {
    if (b == 0) return 0;
    const double q = std::trunc(a / b);
    if (std::isnan(q)) return 0;
    // Out-of-range doubles must not reach the int conversion.
    return static_cast<int>(std::clamp(q, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

int color_red(Color c) {
    return c & 255;
}
int color_green(Color c) {
    return (c >> 8) & 255;
}
int color_blue(Color c) {
    return (c >> 16) & 255;
}

Color make_color_rgb(int r, int g, int b) {
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    return b * 65536 + g * 256 + r;
}

Color merge_color(Color c1, Color c2, double amount) {
    // A health ratio below 0 or above 1 must still give a colour between the two.
    const double t = std::isnan(amount) ? 0.0 : std::clamp(amount, 0.0, 1.0);
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return make_color_rgb(mix(color_red(c1), color_red(c2)), mix(color_green(c1), color_green(c2)),
                          mix(color_blue(c1), color_blue(c2)));
}

}  // namespace rt
