#include "core/globals.h"

Globals global;

void Globals::visitVars(rt::VarVisitor& v) const {
    v("camera", camera);
    v("debug", debug);
    v("layerControl", layerControl);
    v("layerInstance", layerInstance);
    v("plantGrid", plantGrid);
    v("dayMusic", dayMusic);
    v("dayMusicVol", dayMusicVol);
    v("nightMusic", nightMusic);
    v("nightMusicVol", nightMusicVol);
    v("volumeMusic", volumeMusic);
    v("volumeSFX", volumeSFX);
    v("playercash", playercash);
    v("playerday", playerday);
    v("particles_over", particles_over);
    v("particles_under", particles_under);
    v("part_explosion1", part_explosion1);
    v("part_explosion2", part_explosion2);
    v("part_jumpSmoke", part_jumpSmoke);
    v("part_playerdeath1", part_playerdeath1);
    v("part_playerdeath2", part_playerdeath2);
}
