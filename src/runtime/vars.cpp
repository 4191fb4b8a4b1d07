#include "runtime/vars.h"

#include <utility>
#include <vector>

namespace rt {
namespace {
std::vector<std::pair<Script, const char*>>& scripts() {
    static std::vector<std::pair<Script, const char*>> s;
    return s;
}
}  // namespace

void script_register(const char* name, Script s) {
    for (auto& e : scripts())
        if (e.first == s) return;
    scripts().emplace_back(s, name);
}

const char* script_name(Script s) {
    if (!s) return "noone";
    for (auto& e : scripts())
        if (e.first == s) return e.second;
    return "?";
}

}  // namespace rt
