#include "core/game.h"

namespace game {

void register_player() {}

}  // namespace game
