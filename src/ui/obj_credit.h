#pragma once
// The credits screen's text.
#include <string>
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

#define OBJ_CREDIT_VARS(X)                \
    X(std::vector<std::string>, text, {}) \
    X(double, align, 0)
class obj_credit : public rt::Instance {
  public:
    using Parent = rt::Instance;
    NA_OBJECT_DECL()
    NA_VARS(OBJ_CREDIT_VARS)

    void create() override;
    void draw() override;
};

namespace ui {
std::vector<std::string> creditLines();
}  // namespace ui
