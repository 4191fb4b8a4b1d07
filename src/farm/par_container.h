#pragma once
#include "core/timing.h"
#include "farm/par_pickuppable.h"

// A fixed box: never taken away by a pickup, never clamped or moved by the
// base's End Step. Drawn twice, like the loose items.
class par_container : public par_pickuppable {
  public:
    using Parent = par_pickuppable;
    NA_OBJECT_DECL()

    void create() override;
    void endStep() override {}
    void draw() override;
};

// Gives seeds, free and without end.
class obj_seedbox : public par_container {
  public:
    using Parent = par_container;
    NA_OBJECT_DECL()
    void create() override;
};

// Gives nothing; a fruit that comes to rest on it is sold.
class obj_sellbox : public par_container {
  public:
    using Parent = par_container;
    NA_OBJECT_DECL()
    void create() override;
};

// waterFillLevel: steps since water was last taken; full once past waterFillMax.
#define OBJ_WATERBARREL_VARS(X)     \
    X(double, waterFillMax, sec(3)) \
    X(double, waterFillLevel, sec(3))

class obj_waterbarrel : public par_container {
  public:
    using Parent = par_container;
    NA_OBJECT_DECL()
    NA_VARS(OBJ_WATERBARREL_VARS)

    void create() override;
    void step() override;
};
