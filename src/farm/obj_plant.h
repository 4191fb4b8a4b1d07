#pragma once
#include "world/par_gameobject.h"

// A crop on the planting grid. World objects slow down while they overlap one.
class obj_plant : public par_gameobject {
public:
    NA_OBJECT_DECL()
};
