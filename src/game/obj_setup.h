#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// The first room's only actor: window, cursor, camera and views, then the menu.
class obj_setup : public rt::Instance {
  public:
    using Parent = rt::Instance;
    NA_OBJECT_DECL()
    void create() override;
    NA_DRAWS_NOTHING(obj_setup)
};
