#pragma once
// Particle systems and types. Handles are small integers, never reused within a
// game (world_reset numbers them from the start again); a
// destroyed or unknown handle makes every call do nothing.
#include <vector>

#include "runtime/values.h"

namespace rt {

// A system holds at most this many particles; emitting beyond it drops the extra ones.
inline constexpr int kMaxParticlesPerSystem = 200000;

enum ParticleShape {
    pt_shape_pixel,
    pt_shape_disk,
    pt_shape_square,
    pt_shape_line,
    pt_shape_star,
    pt_shape_circle,
    pt_shape_ring,
    pt_shape_sphere,
    pt_shape_flare,
    pt_shape_spark,
    pt_shape_explosion,
    pt_shape_cloud,
    pt_shape_smoke,
    pt_shape_snow
};

int part_system_create();
void part_system_destroy(int sys);
bool part_system_exists(int sys);
void part_system_depth(int sys, double depth);
double part_system_get_depth(int sys);

int part_type_create();
void part_type_destroy(int type);
bool part_type_exists(int type);
void part_type_shape(int type, int shape);
void part_type_size(int type, double min, double max, double incr, double wiggle);
void part_type_scale(int type, double xs, double ys);
void part_type_color1(int type, int c);
void part_type_color2(int type, int c1, int c2);
void part_type_color3(int type, int c1, int c2, int c3);
void part_type_alpha1(int type, double a);
void part_type_alpha2(int type, double a1, double a2);
void part_type_alpha3(int type, double a1, double a2, double a3);
void part_type_speed(int type, double min, double max, double incr, double wiggle);
void part_type_direction(int type, double min, double max, double incr, double wiggle);
void part_type_orientation(int type, double min, double max, double incr, double wiggle,
                           bool relative);
void part_type_blend(int type, bool additive);
void part_type_life(int type, double min, double max);

// A particle of life L is drawn L times: the update after its birth leaves it
// at age 0, each later one ages it, and the one that brings age to L removes it.
// Staged colours and alphas reach their last value on the last frame drawn.
void part_particles_create(int sys, double x, double y, int type, int count);
void part_particles_clear(int sys);
int part_particles_count(int sys);

// For the runtime's step and draw order.
void particles_update_all();          // once per step, after End Step
void particles_draw_system(int sys);  // at the system's depth in the Draw phase
int particles_system_count();         // live systems; with particles_system_at, for the draw list
int particles_system_at(int i);       // i-th live system handle
void particles_reset_all();
int particles_live_handles();  // systems + types alive, for leak checks

// Read-only view of a system's particles in draw order, for tests and dumps.
// Values are as the next draw would show them (wiggle included).
struct ParticleInfo {
    double x = 0, y = 0;
    double size = 0;                // size, before the type's scale
    double xscale = 0, yscale = 0;  // drawn scale: size * the type's scale
    double speed = 0, direction = 0;
    double angle = 0;  // drawn orientation, degrees
    Color colour = 0;
    double alpha = 0;
    int age = 0;   // updates survived: 0 until the first update after its birth
    int life = 0;  // removed by the update that brings age to life
    int type = -1;
    bool additive = false;
};
std::vector<ParticleInfo> part_debug_particles(int sys);

}  // namespace rt
