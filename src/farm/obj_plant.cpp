#include "farm/obj_plant.h"

NA_OBJECT_DEF(obj_plant, par_gameobject::objectIndex())
