#pragma once
// Taking, carrying and throwing items. Self is the player.
#include "runtime/values.h"

// The pickable thing under the mouse, highlighted; canTake says whether the
// right button may take it now (in reach, hands empty). A loose fruit wins
// over anything else there, the box or plant it lies on included.
rt::InstanceId scr_item_pointer_target(bool& canTake);
// Takes from target: an item into the hands, a harvest, water from the barrel,
// or buys from a supply box (too little money: nothing happens, nothing is paid).
// Holsters the weapon where the target says so.
void scr_item_pickup(rt::InstanceId target);
// Empties the hands: plants a carried seed in the cell under the mouse when it
// may, else throws the carried thing toward the mouse.
void scr_item_throw();
