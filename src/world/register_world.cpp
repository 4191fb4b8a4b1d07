#include "core/game.h"

namespace game {

void register_world() {}

}  // namespace game
