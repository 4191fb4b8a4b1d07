#include "core/registry.h"
#include "enemies/night_spawning.h"
#include "enemies/register_enemies.h"

namespace game {

void register_enemies() { NA_SCRIPT(scr_set_night_stats); }

}  // namespace game
