/*
 * Declares the instance that keeps the credit lines and paints them, and the function that
 * supplies them.
 */
#pragma once
// The credits screen's text.
#include <string>
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

// The alignment is held as a double and cast to int when drawn.
#define OBJ_CREDIT_VARS(X)                \
    X(std::vector<std::string>, text, {}) \
    X(double, align, 0)
class NA_OBJECT(obj_credit, rt::Instance) {
  public:
    NA_VARS(OBJ_CREDIT_VARS)

    void create() override;
    void drawPaint() const override;
};

namespace ui {
std::vector<std::string> creditLines();
}  // namespace ui
