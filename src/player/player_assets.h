#pragma once
// Sprites, the sound and the font the player's code uses, looked up once at set-up.
struct PlayerAssets {
    int frontBare = -1, backBare = -1;    // empty hands
    int frontCarry = -1, backCarry = -1;  // an item in the hands
    int frontArmed = -1, backArmed = -1;  // a gun in the hands
    int heartFull = -1, heartEmpty = -1;
    int hitMark = -1;  // the ring round the feet, where enemy shots hit
    int slotBox = -1;
    int fontLabel = -1;
    int soundHurt = -1;
};
extern PlayerAssets playerAssets;
