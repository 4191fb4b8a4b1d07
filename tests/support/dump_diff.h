#pragma once
// State dumps (the JSON that --dump-state writes) flattened to one line per
// value, and the difference of two of them, so that a changed step can be read
// variable by variable.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

// (path, value) in the dump's order. Paths read "step", "globals.playercash",
// "par_player 100008: x", "par_player 100008: ammo[2]"; values are the JSON text
// of each number or string. Instances are named by object and id; their "vars"
// level is left out. On malformed JSON: nullopt and `error` says where.
using FlatDump = std::vector<std::pair<std::string, std::string>>;
std::optional<FlatDump> flattenDump(std::string_view json, std::string& error);

// One line per difference, "  path: before -> after", an instance that only one
// side has as a single "  + NAME ID (new)" or "  - NAME ID (gone)" line; at most
// `maxLines` lines, then how many more there were. Empty when the two agree.
std::string diffDumps(std::string_view before, std::string_view after, int maxLines = 60);

}  // namespace test
