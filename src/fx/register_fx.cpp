/*
 * Holds the shared ids of the cue sounds and label font, which stay -1 until register_fx looks
 * them up by name in the registry that setup has just cleared.
 */
#include "fx/register_fx.h"

#include "core/registry.h"
#include "fx/fx_assets.h"
#include "fx/obj_particlemanager.h"
#include "fx/sound.h"

FxAssets fxAssets;

namespace game {
using namespace core;  // the registry's look-ups

void register_fx() {
    obj_particlemanager::objectIndex();
    fxAssets.sndRefuse = sound("snd_refuse");
    fxAssets.sndPurchase = sound("snd_purchase");
    fxAssets.sndDusk = sound("snd_dusk");
    fxAssets.sndDawn = sound("snd_dawn");
    fxAssets.sndTick = sound("snd_tick");
    fxAssets.fntLabel = font("fnt_label");
}

}  // namespace game
