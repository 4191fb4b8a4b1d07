#include "core/game.h"

namespace game {

void register_enemies() {}

}  // namespace game
