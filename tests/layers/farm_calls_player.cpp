// Farm code that calls the player's seam, which the farm does not name among
// the features it uses (src/layers.txt): the farm must not link with it.
#include "player/player.h"

rt::ObjectIndex farm_asks_for_the_player() {
    return player_object();
}
