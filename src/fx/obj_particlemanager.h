#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/values.h"

// Owns every particle system and type of the game; emitters find them in the globals.
class obj_particlemanager : public rt::Instance {
public:
    NA_OBJECT_DECL()
    double clearOnRoomChange = 0;
    double particleOverlayDepth = 0;
    double particleUnderlayDepth = 0;
    int dslParticleSystems = rt::noone;  // every system made here, in creation order
    int dslParticleTypes = rt::noone;    // every type made here, in creation order

    void create() override;
    void roomEnd() override;
    void cleanUp() override;
    void draw() override {}
    void visitVars(rt::VarVisitor& v) override;
};

// Run with the manager as self, from its Create.
void scr_part_init_test();
void scr_part_init_explosion1();
void scr_part_init_explosion2();
void scr_part_init_playerdeath1();
void scr_part_init_playerdeath2();
// Clears every system of every particle manager.
void scr_particles_clear_all();
