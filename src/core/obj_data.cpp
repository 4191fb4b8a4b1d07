#include "core/obj_data.h"

#include "core/game.h"
#include "core/globals.h"

NA_OBJECT_DEF(obj_data, NA_ROOT_OBJECT)

void obj_data::create() {
    global.debug = 0;
    global.layerInstance = rt::noone;
    global.layerControl = rt::noone;
    global.volumeSFX = 0.75;
    global.volumeMusic = 0.75;
    global.playercash = 0;
    global.playerday = 0;

    dayTrack = {double(game::sound("mus_day1")), double(game::sound("mus_day2")),
                double(game::sound("mus_day3"))};
    nightTrack = {double(game::sound("mus_night1")), double(game::sound("mus_night2")),
                  double(game::sound("mus_night3"))};

    global.dayMusic = static_cast<int>(dayTrack[0]);
    global.dayMusicVol = 1;
    global.nightMusic = static_cast<int>(nightTrack[0]);
    global.nightMusicVol = 0;
}

void obj_data::visitVars(rt::VarVisitor& v) {
    v("dayTrack", dayTrack);
    v("nightTrack", nightTrack);
}
