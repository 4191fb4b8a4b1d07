#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

// The farm's clock face; the draw controller runs its drawScript after the field tint.
class obj_clock : public rt::Instance {
public:
    NA_OBJECT_DECL()
    rt::Script drawScript = nullptr;

    void create() override;
    void draw() override {}
    void visitVars(rt::VarVisitor& v) override;
};
