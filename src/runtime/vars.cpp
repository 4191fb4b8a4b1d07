/*
 * Keeps a table from script functions to their registered names, and passes sprite and object name
 * lookups on for dumps.
 */
#include "runtime/vars.h"

#include <utility>
#include <vector>

#include "runtime/assets.h"
#include "runtime/objects.h"
#include "runtime/wiring.h"

namespace rt {
namespace {
std::vector<std::pair<Script, const char*>>& scripts() {
    static std::vector<std::pair<Script, const char*>> s;
    return s;
}
}  // namespace

// The first name registered for a function stays. Only the pointer is stored, so the text must
// outlive the table.
bool script_register(const char* name, Script s) {
    for (auto& e : scripts())
        if (e.first == s) return true;
    scripts().emplace_back(s, name);
    return true;
}

// An unregistered script reports a wiring fault and still gets a printable name.
const char* script_name(Script s) {
    if (!s) return "noone";
    for (auto& e : scripts())
        if (e.first == s) return e.second;
    wiring_fault("a script without NA_SCRIPT after its definition");
    return "?";
}

std::string sprite_name_for_dump(int sprite) {
    return sprite_get_name(sprite);
}

std::string object_name_for_dump(ObjectIndex o) {
    return object_get_name(o);
}

}  // namespace rt
