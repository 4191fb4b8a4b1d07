#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/values.h"
#include "runtime/vars.h"

// dslParticleSystems, dslParticleTypes: every system and type made here, in creation order.
#define OBJ_PARTICLEMANAGER_VARS(X)       \
    X(bool, clearOnRoomChange, false)     \
    X(double, particleOverlayDepth, 0)    \
    X(double, particleUnderlayDepth, 0)   \
    X(int, dslParticleSystems, rt::noone) \
    X(int, dslParticleTypes, rt::noone)

// Owns every particle system and type of the game; emitters find them in the globals.
class NA_OBJECT(obj_particlemanager, rt::Instance) {
  public:
    NA_VARS(OBJ_PARTICLEMANAGER_VARS)

    void create() override;
    void roomEnd() override;
    void cleanUp() override;
    NA_DRAWS_NOTHING(obj_particlemanager)
};

// Run with the manager as self, from its Create.
void scr_part_init_test();
void scr_part_init_explosion1();
void scr_part_init_explosion2();
void scr_part_init_playerdeath1();
void scr_part_init_playerdeath2();
// Clears every system of every particle manager.
void scr_particles_clear_all();
