#pragma once
// The feedback cues' sounds and font, looked up once when the game is set up.
struct FxAssets {
    int sndRefuse = -1, sndPurchase = -1;
    int sndDusk = -1, sndDawn = -1, sndTick = -1;  // the phase clock's news
    int fntLabel = -1;                             // small words over things in the field
};
extern FxAssets fxAssets;
