#include "ui/obj_gameover.h"

#include <string>

#include "core/globals.h"
#include "runtime/draw.h"
#include "runtime/strings.h"
#include "ui/hud.h"
#include "ui/ui_assets.h"

NA_OBJECT_DEF(obj_gameover, rt::Instance)

void obj_gameover::draw() {
    rt::draw_set_font(uiAssets.fntHud);
    const std::string lines[] = {"GAME OVER!", "You made it to Day " + rt::string(global.playerday),
                                 "With $" + rt::string(global.playercash)};
    double yy = y;
    for (const std::string& line : lines) {
        draw_outlined_text(x, yy, line, true);
        yy += 60;
    }
}
