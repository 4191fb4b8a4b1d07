/*
 * Draws a letter page and the card of keys that goes beside it. The two treat drawing state
 * differently: drawLetter leaves its font, black colour and centred alignment behind, while
 * drawKeysCard gives back what it found.
 */
#include "ui/letter.h"

#include <iterator>

#include "runtime/draw.h"
#include "ui/draw_state_scope.h"
#include "ui/ui_assets.h"

namespace ui {

// Both pages: the paper, then the letter 5 pixels in, wrapped to the paper's width.
void drawLetter(double x, double y, const std::string& text) {
    // The paper is the sprite of the instance being drawn, so this has to run from the page's own
    // drawing, and before the text, which it would cover.
    rt::draw_self();
    rt::draw_set_colour(rt::c_black);
    rt::draw_set_font(uiAssets.fntLetter);
    rt::draw_set_halign(rt::fa_left);
    rt::draw_text_ext(x + 5, y + 5, text, -1, 295);
    rt::draw_set_halign(rt::fa_center);
}

void drawKeysCard(double x, double y) {
    static constexpr const char* kKeys[][2] = {
        {"W A S D", "walk"},     {"Mouse", "aim"},
        {"Left button", "fire"}, {"Right button", "take, buy, plant, throw"},
        {"1 2 3 4", "weapons"},  {"Space", "jump"},
        {"P", "pause"},          {"Escape", "to the menu"},
    };
    constexpr double kWidth = 262, kLine = 16, kKeyColumn = 92;
    // Grows with the table: eight rows give 34 + 128 = 162 pixels.
    const double height = 34 + kLine * std::size(kKeys);
    // Without the screen option, the view and the blend mode stay as they are.
    const DrawStateScope kept;
    rt::draw_set_alpha(0.35);
    rt::draw_set_colour(rt::c_black);
    rt::draw_rectangle(x + 3, y + 4, x + kWidth + 3, y + height + 4, false);  // its shadow
    rt::draw_set_alpha(1);
    rt::draw_set_colour(0xC8E9F5);  // the paper's cream, in the runtime's BGR order
    rt::draw_rectangle(x, y, x + kWidth, y + height, false);
    rt::draw_set_colour(0x36587A);
    rt::draw_rectangle(x, y, x + kWidth, y + height, true);
    rt::draw_set_font(uiAssets.fntLetter);
    rt::draw_set_valign(rt::fa_top);
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_colour(rt::c_black);
    rt::draw_text(x + kWidth / 2, y + 8, "THE KEYS");
    rt::draw_set_halign(rt::fa_left);
    // The first row starts 28 pixels down, below the title; the eighth starts at 140, leaving 22
    // to the card's edge.
    double ly = y + 28;
    for (const auto& [key, what] : kKeys) {
        rt::draw_set_colour(0x1E3C9A);  // a red pencil for the keys
        rt::draw_text(x + 10, ly, key);
        rt::draw_set_colour(rt::c_black);
        rt::draw_text(x + 10 + kKeyColumn, ly, what);
        ly += kLine;
    }
}

}  // namespace ui
