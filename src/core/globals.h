#pragma once
// The game's global variables. obj_data's Create gives them their start values.
#include "runtime/values.h"
#include "runtime/vars.h"

struct Globals {
    int camera = -1;
    double debug = 0;
    int layerControl = rt::noone;
    int layerInstance = rt::noone;
    int plantGrid = rt::noone;
    int dayMusic = rt::noone;     // a sound asset, later the playing sound instance
    double dayMusicVol = 1;
    int nightMusic = rt::noone;
    double nightMusicVol = 0;
    double volumeMusic = 0.75;
    double volumeSFX = 0.75;
    double playercash = 0;
    double playerday = 0;
    int particles_over = rt::noone;
    int particles_under = rt::noone;
    int part_explosion1 = rt::noone;
    int part_explosion2 = rt::noone;
    int part_jumpSmoke = rt::noone;
    int part_playerdeath1 = rt::noone;
    int part_playerdeath2 = rt::noone;

    void visitVars(rt::VarVisitor& v) const;
};

extern Globals global;
