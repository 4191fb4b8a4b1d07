#pragma once
#include <vector>

#include "runtime/instance.h"
#include "runtime/objects.h"

// Created once for the whole run: the globals' start values, the weapon
// catalogue and the music track lists.
class obj_data : public rt::Instance {
public:
    NA_OBJECT_DECL()
    obj_data() { persistent = true; }
    std::vector<double> dayTrack;    // sound assets
    std::vector<double> nightTrack;

    void create() override;
    void draw() override {}
    void visitVars(rt::VarVisitor& v) override;
};
