#include "core/game.h"

namespace game {

void register_weapons() {}

}  // namespace game
