#include "ui/obj_title.h"

NA_OBJECT_DEF(obj_title, rt::Instance)
