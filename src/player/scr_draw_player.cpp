#include "player/scr_draw_player.h"

void scr_draw_player() {}
void scr_draw_equipped() {}
