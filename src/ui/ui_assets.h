#pragma once
// Fonts and sounds the menus and scenes use, looked up once when the game is set up.
struct UiAssets {
    int fntButton = -1;
    int fntLetter = -1;
    int fntCredits = -1;
    int fntHud = -1;  // the HUD font, also for the game-over lines
    int sndClick = -1;
    int sndPage = -1;
};
extern UiAssets uiAssets;
