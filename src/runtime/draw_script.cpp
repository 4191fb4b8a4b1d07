#include "runtime/draw_script.h"

#include <utility>
#include <vector>

#include "runtime/draw.h"

namespace rt {
namespace {
std::vector<std::pair<Script, DrawParts>>& registered() {
    static std::vector<std::pair<Script, DrawParts>> r;
    return r;
}
}  // namespace

bool draw_script_register(Script script, DrawParts parts) {
    registered().emplace_back(script, parts);
    return true;
}

// A handful of scripts, asked once per world object a frame: the last answer
// is kept, as one script (the plants') draws most of them.
DrawParts draw_script_parts(Script script) {
    static Script last = nullptr;
    static DrawParts lastParts;
    if (script == last && script) return lastParts;
    DrawParts parts{script, nullptr};
    for (const auto& [s, p] : registered())
        if (s == script) parts = p;
    last = script;
    lastParts = parts;
    return parts;
}

void draw_in_parts(DrawParts parts) {
    if (parts.keep) parts.keep();
    if (parts.paint && draw_takes_geometry()) parts.paint();
}

}  // namespace rt
