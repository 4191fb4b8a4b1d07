/*
 * Creates the two particle systems and five particle types, publishes their handles in the globals
 * and frees them at the end. The lists have to exist first, because newSystem and newType append
 * each handle to them through the running manager. The init scripts then set the look of each
 * type. Leaving a room only empties the systems, so the handles stay good from room to room, while
 * cleanUp walks the lists and destroys what they hold.
 */
#include "fx/obj_particlemanager.h"

#include "core/globals.h"
#include "runtime/ds.h"
#include "runtime/particles.h"
#include "runtime/runtime.h"
#include "runtime/values.h"

namespace {

// Red is the low byte and blue the high one, so 255 is full red and 128 a red of half strength.
constexpr rt::Color kOlive = 32896, kWhite = 16777215, kMagenta = 16711935, kRed = 255,
                    kPurple = 8388736, kGreen = 32768, kMaroon = 128;

// The manager running the script, or null when a script is run from anywhere else.
obj_particlemanager* manager() {
    return rt::self_as<obj_particlemanager>();
}

// A new type recorded with the manager running the script, so Clean Up frees it.
int newType(int& globalSlot) {
    globalSlot = rt::part_type_create();
    if (obj_particlemanager* m = manager()) rt::ds_list_add(m->dslParticleTypes, globalSlot);
    return globalSlot;
}

// The two clouds of a death burst differ only in growth, colours, blend, speed and life.
void burstCloud(int t, double growth, rt::Color c1, rt::Color c2, rt::Color c3, double speed,
                bool additive, double lifeMin, double lifeMax) {
    rt::part_type_shape(t, rt::pt_shape_cloud);
    // The least and greatest start size are equal, so a particle starts at 0.1 and gains growth
    // each step: 0.02 over 30 steps brings it to 0.7, which the scale of 10 makes 7 times the
    // shape's size.
    rt::part_type_size(t, 0.1, 0.1, growth, 0);
    rt::part_type_scale(t, 10, 10);
    rt::part_type_color3(t, c1, c2, c3);
    // Opaque for the first half of its life, then fading to nothing, so a cloud does not vanish
    // abruptly.
    rt::part_type_alpha3(t, 1, 1, 0);
    rt::part_type_speed(t, speed, speed, 0, 0);
    // With one speed for all directions, particles born together spread as a ring.
    rt::part_type_direction(t, 0, 359, 0, 0);
    rt::part_type_orientation(t, 0, 360, 0, 0, true);
    rt::part_type_blend(t, additive);
    rt::part_type_life(t, lifeMin, lifeMax);
}

int newSystem(double depth) {
    int sys = rt::part_system_create();
    // Recorded so that cleanUp and scr_particles_clear_all can reach it; without a manager as self
    // it goes into no list.
    if (obj_particlemanager* m = manager()) rt::ds_list_add(m->dslParticleSystems, sys);
    rt::part_system_depth(sys, depth);
    return sys;
}

}  // namespace

void obj_particlemanager::create() {
    clearOnRoomChange = true;
    particleOverlayDepth = -10000;
    particleUnderlayDepth = 10000;
    dslParticleSystems = rt::ds_list_create();
    dslParticleTypes = rt::ds_list_create();
    global.particles_under = newSystem(particleUnderlayDepth);
    global.particles_over = newSystem(particleOverlayDepth);
    scr_part_init_test();
    scr_part_init_explosion1();
    scr_part_init_explosion2();
    scr_part_init_playerdeath1();
    scr_part_init_playerdeath2();
}

void obj_particlemanager::roomEnd() {
    if (rt::isTrue(clearOnRoomChange)) scr_particles_clear_all();
}

void obj_particlemanager::cleanUp() {
    // The handles are read back from the list, so the list is destroyed only after its contents.
    for (int i = 0; i < rt::ds_list_size(dslParticleSystems); ++i)
        rt::part_system_destroy(static_cast<int>(rt::ds_list_find_value(dslParticleSystems, i)));
    rt::ds_list_destroy(dslParticleSystems);
    for (int i = 0; i < rt::ds_list_size(dslParticleTypes); ++i)
        rt::part_type_destroy(static_cast<int>(rt::ds_list_find_value(dslParticleTypes, i)));
    rt::ds_list_destroy(dslParticleTypes);
    // The globals keep their stale handles, which the runtime ignores.
    dslParticleSystems = rt::noone;
    dslParticleTypes = rt::noone;
}

// The player's jump: a still olive puff that grows slowly and fades in, then out.
void scr_part_init_test() {
    int t = newType(global.part_jumpSmoke);
    rt::part_type_shape(t, rt::pt_shape_cloud);
    rt::part_type_size(t, 0.1, 0.1, 0.001, 0);
    rt::part_type_scale(t, 5, 5);
    rt::part_type_color1(t, kOlive);
    rt::part_type_alpha3(t, 0.5, 1, 0);
    rt::part_type_blend(t, false);
}
NA_SCRIPT(scr_part_init_test)

void scr_part_init_explosion1() {
    burstCloud(newType(global.part_explosion1), 0.02, kWhite, kMagenta, kRed, 1, true, 20, 30);
}
NA_SCRIPT(scr_part_init_explosion1)

void scr_part_init_explosion2() {
    // Slower but longer lived than the first explosion: at most 0.5 * 45 = 22.5 pixels of travel
    // against 1 * 30 = 30.
    burstCloud(newType(global.part_explosion2), 0.005, kWhite, kPurple, kGreen, 0.5, true, 35, 45);
}
NA_SCRIPT(scr_part_init_explosion2)

void scr_part_init_playerdeath1() {
    burstCloud(newType(global.part_playerdeath1), 0.02, kMaroon, kMaroon, kRed, 1, false, 20, 30);
}
NA_SCRIPT(scr_part_init_playerdeath1)

void scr_part_init_playerdeath2() {
    burstCloud(newType(global.part_playerdeath2), 0.005, kMaroon, kMaroon, kRed, 0.5, false, 35,
               45);
}
NA_SCRIPT(scr_part_init_playerdeath2)

void scr_particles_clear_all() {
    // Only the particles go; the systems remain and can be emitted into again.
    rt::with_each<obj_particlemanager>([](obj_particlemanager& m) {
        for (int i = 0; i < rt::ds_list_size(m.dslParticleSystems); ++i)
            rt::part_particles_clear(
                static_cast<int>(rt::ds_list_find_value(m.dslParticleSystems, i)));
    });
}
NA_SCRIPT(scr_particles_clear_all)
