#include "core/game.h"
#include "fx/sound.h"

namespace game {

void register_fx() {
    NA_SCRIPT(scr_set_music_day);
    NA_SCRIPT(scr_set_music_night);
}

}  // namespace game
