/*
 * Keeps the game-wide variables in one list, GLOBALS_VARS, which Globals expands twice: once to
 * declare the fields with their defaults and once to visit them. A new row therefore reaches both,
 * and the order of the rows is the order of the visit.
 */
#pragma once
// The game's global variables. obj_data's Create gives them their start values.
#include "runtime/values.h"
#include "runtime/vars.h"

// dayMusic, nightMusic: a sound asset, later the playing sound instance.
#define GLOBALS_VARS(X)                  \
    X(int, camera, -1)                   \
    X(double, debug, 0)                  \
    X(int, layerControl, rt::noone)      \
    X(int, layerInstance, rt::noone)     \
    X(int, plantGrid, rt::noone)         \
    X(int, dayMusic, rt::noone)          \
    X(double, dayMusicVol, 1)            \
    X(int, nightMusic, rt::noone)        \
    X(double, nightMusicVol, 0)          \
    X(double, volumeMusic, 0.75)         \
    X(double, volumeSFX, 0.75)           \
    X(double, playercash, 0)             \
    X(double, playerday, 0)              \
    X(int, particles_over, rt::noone)    \
    X(int, particles_under, rt::noone)   \
    X(int, part_explosion1, rt::noone)   \
    X(int, part_explosion2, rt::noone)   \
    X(int, part_jumpSmoke, rt::noone)    \
    X(int, part_playerdeath1, rt::noone) \
    X(int, part_playerdeath2, rt::noone)

// Assigning a fresh Globals{} puts every field back to its default, as game::setup() does before
// anything registers.
struct Globals {
    GLOBALS_VARS(NA_VAR_DECLARE)
    void visitVars(rt::VarVisitor& v) const { GLOBALS_VARS(NA_VAR_VISIT) }
};

extern Globals global;
