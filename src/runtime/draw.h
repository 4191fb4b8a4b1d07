#pragma once
// Drawing operations and their persistent state (colour, alpha, font,
// alignment, blend mode), as the game expects them to persist.
#include <string>
#include <string_view>

#include "runtime/renderer.h"
#include "runtime/values.h"

namespace rt {

inline constexpr int fa_left = 0, fa_center = 1, fa_right = 2;
inline constexpr int fa_top = 0, fa_middle = 1, fa_bottom = 2;
inline constexpr int bm_normal = 0, bm_add = 1;
inline constexpr Color c_white = 16777215, c_black = 0, c_red = 255, c_lime = 65280,
                       c_green = 32768, c_yellow = 65535, c_blue = 16711680, c_fuchsia = 16711935;

void draw_self();
void draw_sprite(int sprite, double subimg, double x, double y);
void draw_sprite_ext(int sprite, double subimg, double x, double y, double xscale, double yscale,
                     double rot, Color colour, double alpha);
void draw_text(double x, double y, std::string_view text);
void draw_text_ext(double x, double y, std::string_view text, double sep, double w);
void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
void draw_roundrect(double x1, double y1, double x2, double y2, bool outline);
void draw_circle(double x, double y, double r, bool outline);
void draw_set_colour(Color c);
Color draw_get_colour();
void draw_set_alpha(double a);
double draw_get_alpha();
void draw_set_font(int font);
int draw_get_font();
void draw_set_halign(int h);
int draw_get_halign();
void draw_set_valign(int v);
int draw_get_valign();
void gpu_set_blendmode(int mode);
int gpu_get_blendmode();
double string_width(std::string_view text);
double string_height(std::string_view text);

// For the runtime: a textured quad in room coordinates with explicit corners.
void draw_quad(int page, const float xy[8], const float uv[8], Color colour, double alpha);
// A frame: the clear waits for the first drawing, and is dropped when that
// drawing is an opaque backdrop covering the canvas.
void draw_begin_frame(Color clear);
void draw_end_frame();
void draw_reset_state();
void draw_flush();  // hands everything drawn so far to the renderer
// The current transform from room to canvas pixels (set per room view).
void draw_set_view(double camX, double camY, double camW, double camH, double portX, double portY,
                   double portW, double portH);
long draw_stats_quads();  // quads drawn since start, for benchmarks
// False while the renderer takes no vertices (a headless run): pixels go nowhere.
// The runtime asks it to run the paint parts of Draw events and draw scripts
// only then; game code never asks (tools/check-paint holds it to that).
bool draw_takes_geometry();
// Fill counting, for measurements: pixels written per frame (clears included)
// over the canvas area, 1 when every pixel is written once. Off by default.
void draw_stats_count_fill(bool on);
double draw_stats_overdraw();  // of the last finished frame
int draw_stats_batches();      // triangle lists the last finished frame handed to the renderer

}  // namespace rt
