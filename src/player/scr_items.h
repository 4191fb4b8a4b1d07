#pragma once
// Taking, carrying and throwing items. Self is the player.
//
// No item or pickable object exists yet, so for now the pointer never finds a
// target and the hands are always empty. The farming work fills these in: the
// target under the mouse (a loose fruit before any other pickable thing, the
// `selected` highlight, the 75-pixel reach), taking from it and buying from the
// boxes, and planting or throwing what is carried.
#include "runtime/values.h"

// What the right button would take under the mouse; canTake says whether it may.
rt::InstanceId scr_item_pointer_target(bool& canTake);
void scr_item_pickup(rt::InstanceId target);
// Empties the hands.
void scr_item_throw();
