#pragma once
#include "runtime/instance.h"
#include "runtime/objects.h"

// The menu's logo; a sprite and nothing else.
class obj_title : public rt::Instance {
public:
    using Parent = rt::Instance;
    NA_OBJECT_DECL()
};
