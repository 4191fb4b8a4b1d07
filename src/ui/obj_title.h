#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// The menu's logo, and the best day of the kept records.
class NA_OBJECT(obj_title, rt::Instance) {
  public:
    void drawPaint() const override;
};
