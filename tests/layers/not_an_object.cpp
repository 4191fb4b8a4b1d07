// A child of an object that is declared without NA_OBJECT is no object of its
// own (it would share its parent's index): asking for it must not compile.
#include "farm/par_item.h"
#include "runtime/runtime.h"

class obj_item_stone : public par_item {};

obj_item_stone* first_stone() {
    return rt::instance_first<obj_item_stone>();
}
