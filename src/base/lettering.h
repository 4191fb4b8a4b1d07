#pragma once
// Text in a colour ringed by a one-pixel dark edge, so it reads on the wood by
// day and on the night tint alike: prices, cues, records, banners.
#include <string>

#include "runtime/values.h"

void draw_text_ringed(double x, double y, const std::string& text, rt::Color colour);
