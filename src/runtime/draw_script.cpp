/*
 * Maps a script to its keep and paint parts by linear search; each search refills the one-entry
 * cache that draw_script_parts tests first.
 */
#include "runtime/draw_script.h"

#include <utility>
#include <vector>

#include "runtime/draw.h"

namespace rt {
namespace {
// Function-local, so it is constructed before any static initialiser registers through it.
std::vector<std::pair<Script, DrawParts>>& registered() {
    static std::vector<std::pair<Script, DrawParts>> r;
    return r;
}
}  // namespace

bool draw_script_register(Script script, DrawParts parts) {
    registered().emplace_back(script, parts);
    return true;
}

DrawParts detail::lookUpDrawParts(Script script) {
    DrawParts parts{script, nullptr};
    // No break: the latest registration of a script wins.
    for (const auto& [s, p] : registered())
        if (s == script) parts = p;
    gLastDrawScript = script;
    gLastDrawParts = parts;
    return parts;
}

void draw_in_parts(DrawParts parts) {
    if (parts.keep) parts.keep();
    if (parts.paint && draw_takes_geometry()) parts.paint();
}

}  // namespace rt
