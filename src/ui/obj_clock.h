#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

#define OBJ_CLOCK_VARS(X) X(rt::Script, drawScript, nullptr)

// The farm's clock face; the draw controller runs its drawScript after the field tint.
class NA_OBJECT(obj_clock, rt::Instance) {
  public:
    NA_VARS(OBJ_CLOCK_VARS)

    void create() override;
    NA_DRAWS_NOTHING(obj_clock)
};
