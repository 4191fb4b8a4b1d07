#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"
#include "ui/obj_button.h"

// The small - beside a volume label: its script lowers that volume.
class NA_OBJECT(obj_button_minus, rt::Instance) {
  public:
    NA_VARS(VOLUME_STEP_BUTTON_VARS)

    void leftPressed() override;
};
