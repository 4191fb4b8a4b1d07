#pragma once
// The paper and the text of either letter page.
#include <string>

namespace ui {
void drawLetter(double x, double y, const std::string& text);
// A card beside the second page with every key, the pause among them: the
// letter's own words stay as grandpa wrote them. (x, y) is its top left.
void drawKeysCard(double x, double y);
}  // namespace ui
