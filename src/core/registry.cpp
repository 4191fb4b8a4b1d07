/*
 * Turns asset and object names into runtime indices and remembers the names that were not found. A
 * miss does not stop the caller, so start-up can run through its look-ups and then ask
 * registry_missing() for the whole list.
 */
#include "core/registry.h"

#include <set>
#include <string>

#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/wiring.h"

namespace core {
namespace {
// Built on first use, so a look-up made during static initialisation finds it ready. Being a set,
// it lists a name missed twice only once.
std::set<std::string>& missing() {
    static std::set<std::string> m;
    return m;
}
}  // namespace

int sprite(const char* name) {
    int s = rt::sprite_find(name);
    if (s < 0) missing().insert(std::string("sprite ") + name);
    return s;
}

int sound(const char* name) {
    int s = rt::sound_find(name);
    if (s < 0) missing().insert(std::string("sound ") + name);
    return s;
}

int font(const char* name) {
    int f = rt::font_find(name);
    if (f < 0) missing().insert(std::string("font ") + name);
    return f;
}

rt::ObjectIndex object(const char* name) {
    rt::ObjectIndex o = rt::object_find(name);
    if (o < 0) {
        // An unknown object is also raised as a wiring fault at once, unlike a missing asset.
        missing().insert(std::string("object ") + name);
        rt::wiring_fault((std::string("unknown object ") + name).c_str());
    }
    return o;
}

void object_sprite(rt::ObjectIndex obj, const char* spriteName) {
    rt::object_set_sprite(obj, sprite(spriteName));
}

bool registry_missing(std::string& list) {
    list.clear();
    // Each name gets a leading space, so the list can follow a heading directly.
    for (const std::string& m : missing()) list += " " + m;
    return !missing().empty();
}

void registry_clear() {
    missing().clear();
}

}  // namespace core
