#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// The flash a projectile leaves where it dies: stretches and fades, then goes.
class obj_shot_impact : public rt::Instance {
public:
    NA_OBJECT_DECL()
    void create() override;
    void draw() override;
};
