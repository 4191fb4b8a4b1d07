/*
 * Hands a press on the minus button to button_click, which ignores a null script.
 */
#include "ui/obj_button_minus.h"

void obj_button_minus::leftPressed() {
    button_click(buttonScript);
}
