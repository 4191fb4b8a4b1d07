#pragma once
// The supply boxes' restocking, which the level controller runs each step.
#include "core/obj_levelcontroller.h"

void restock_supply_boxes(obj_levelcontroller& lc);
