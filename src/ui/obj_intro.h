#pragma once
// The letter's first page.
#include <string>

#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

// First letter page: slides in from beyond the room's top right corner.
#define OBJ_INTRO_VARS(X) \
    X(double, targetX, 0) \
    X(double, targetY, 0) \
    X(std::string, text, {})
class NA_OBJECT(obj_intro, rt::Instance) {
  public:
    NA_VARS(OBJ_INTRO_VARS)

    void create() override;
    void step() override;
    void drawPaint() const override;
};
