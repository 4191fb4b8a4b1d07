#pragma once
// Sprites and fonts the farm's drawing uses, looked up once when the game is set up.
struct BaseAssets {
    int shadow = -1;
    int fieldTint = -1;
    int cursor = -1;
    int crosshair = -1;
    int clockHand = -1;
    int clockNight = -1;  // the clock's face by night
    int hudFont = -1;
};
extern BaseAssets baseAssets;
