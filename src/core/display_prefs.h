#pragma once
// How the player likes the picture, from the settings file. Drawing only: no
// game state depends on it, and headless runs and replays keep the defaults.
struct DisplayPrefs {
    // The hit flash alternates two colours every 8 steps, not a random one
    // every frame, and hit wobbles are half as wide ("flash calm").
    bool calmFlash = false;
};
inline DisplayPrefs displayPrefs;

// The wobble a hit gives a drawing, halved when the flash is calm. The random
// numbers are drawn either way, so a calm run takes the same random stream.
inline double hit_wobble(double w) {
    return displayPrefs.calmFlash ? w / 2 : w;
}
