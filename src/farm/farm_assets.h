#pragma once
// Sprites and sounds of the farm's objects, looked up once at set-up.
struct FarmAssets {
    int plant = -1, fruit = -1, soilPatch = -1;
    int itemSeed = -1, itemFruit = -1, itemWater = -1, itemGeneric = -1;
    int waterCan = -1, barrelFull = -1, barrelEmpty = -1, seedBag = -1;
    int box = -1, iconHealth = -1, iconAmmo = -1;
    int fontLabel = -1, fontPrice = -1;
    int soundPlant = -1, soundSale = -1;
};
extern FarmAssets farmAssets;
