#include "core/game.h"

namespace game {

void register_fx() {}

}  // namespace game
