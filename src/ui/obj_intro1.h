#pragma once
// The letter's second page.
#include <string>

#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

#define OBJ_INTRO1_VARS(X) X(std::string, text, {})

// Second letter page: stays where it was placed.
class NA_OBJECT(obj_intro1, rt::Instance) {
  public:
    NA_VARS(OBJ_INTRO1_VARS)

    void create() override;
    void drawPaint() const override;
};
