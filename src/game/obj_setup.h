#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// The first room's only actor: window, cursor, camera and views, then the menu.
class NA_OBJECT(obj_setup, rt::Instance) {
  public:
    void create() override;
    NA_DRAWS_NOTHING(obj_setup)
};
