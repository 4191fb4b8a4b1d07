#include "core/registry.h"
#include "fx/register_fx.h"
#include "fx/obj_particlemanager.h"
#include "fx/sound.h"

namespace game {

void register_fx() {
    obj_particlemanager::objectIndex();
    NA_SCRIPT(scr_part_init_test);
    NA_SCRIPT(scr_part_init_explosion1);
    NA_SCRIPT(scr_part_init_explosion2);
    NA_SCRIPT(scr_part_init_playerdeath1);
    NA_SCRIPT(scr_part_init_playerdeath2);
    NA_SCRIPT(scr_particles_clear_all);
    NA_SCRIPT(scr_set_music_day);
    NA_SCRIPT(scr_set_music_night);
}

}  // namespace game
