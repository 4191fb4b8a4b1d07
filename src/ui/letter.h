#pragma once
// The paper and the text of either letter page.
#include <string>

namespace ui {
void drawLetter(double x, double y, const std::string& text);
}  // namespace ui
