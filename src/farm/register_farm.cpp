#include "core/game.h"

namespace game {

void register_farm() {}

}  // namespace game
