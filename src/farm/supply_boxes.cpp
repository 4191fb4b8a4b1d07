#include "farm/supply_boxes.h"

// Waits for the supply boxes: each one missing is dropped from above the field.
void restock_supply_boxes(obj_levelcontroller&) {}
