#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// The menu's logo, and the best day of the kept records.
class obj_title : public rt::Instance {
  public:
    using Parent = rt::Instance;
    NA_OBJECT_DECL()
    void draw() override;
};
