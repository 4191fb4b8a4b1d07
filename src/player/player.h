#pragma once
// The player's seam: what the other features may use of this folder. The
// player's object, which the enemies target; whatever else of the player a
// weapon or a thing taken needs, it reaches through base/carrier.h.
#include "runtime/values.h"

rt::ObjectIndex player_object();
