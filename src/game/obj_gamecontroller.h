#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// Present in every room from the menu on: Escape, the cursor, the music stop.
class obj_gamecontroller : public rt::Instance {
public:
    NA_OBJECT_DECL()
    obj_gamecontroller() { persistent = true; }
    void roomEnd() override;
    NA_DRAWS_NOTHING(obj_gamecontroller)
    void drawEnd() override;
    void keyPress(int key) override;
};
