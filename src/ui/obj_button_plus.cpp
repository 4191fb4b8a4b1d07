/*
 * Hands a press on the plus button to button_click, which ignores a null script.
 */
#include "ui/obj_button_plus.h"

void obj_button_plus::leftPressed() {
    button_click(buttonScript);
}
