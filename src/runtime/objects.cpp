/*
 * Keeps one table of objects, where an object's index is its position, so entries are only ever
 * appended. Classes first add themselves to a separate list of declarations; an index is given
 * later, when a class's index function first runs and registers it. Lookups check the index with
 * object_exists() and give a neutral answer for an unknown one.
 */
#include "runtime/objects.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
namespace {

struct ObjectInfo {
    std::string name;
    ObjectIndex parent = noone;
    InstanceFactory factory = nullptr;
    int sprite = noone;
    std::uint16_t events = kEvAll;
    InstanceTest isA = nullptr;
};

}  // namespace

int detail::gObjectCount = 0;

namespace {

std::vector<ObjectInfo>& table() {
    // Built on first call, so registering works during static initialisation, whatever order the
    // source files are initialised in.
    static std::vector<ObjectInfo> t;
    return t;
}

std::vector<std::pair<const char*, ObjectIndexFn>>& declared() {
    static std::vector<std::pair<const char*, ObjectIndexFn>> d;
    return d;
}

}  // namespace

bool object_declare(const char* name, ObjectIndexFn index) {
    declared().emplace_back(name, index);
    return true;
}

void object_number_rest() {
    auto order = declared();
    // The string_view makes this compare characters; two bare pointers would compare by address.
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return std::string_view(a.first) < b.first; });
    // A class numbered earlier just returns its index. A parent not yet numbered is registered
    // while its child's arguments are evaluated, so it gets the lower index even if its name sorts
    // later.
    for (const auto& d : order) d.second();
}

ObjectIndex object_register(const char* name, ObjectIndex parent, InstanceFactory factory,
                            int defaultSprite, std::uint16_t events, InstanceTest isA) {
    table().push_back({name, parent, factory, defaultSprite, events, isA});
    // The inline object_exists() reads this copy of the size, so it must follow every append.
    detail::gObjectCount = static_cast<int>(table().size());
    return static_cast<ObjectIndex>(table().size() - 1);
}

bool object_class_holds(ObjectIndex obj, const Instance& inst) {
    return object_exists(obj) && table()[obj].isA && table()[obj].isA(inst);
}

int object_count() {
    return static_cast<int>(table().size());
}

const std::string& object_get_name(ObjectIndex obj) {
    static const std::string none = "noone";
    // The reference points into the table and may dangle after a later registration.
    return object_exists(obj) ? table()[obj].name : none;
}

ObjectIndex object_get_parent(ObjectIndex obj) {
    return object_exists(obj) ? table()[obj].parent : noone;
}

ObjectIndex object_find(std::string_view name) {
    for (int i = 0; i < object_count(); ++i)
        if (table()[i].name == name) return i;
    return noone;
}

bool object_is_ancestor(ObjectIndex obj, ObjectIndex ancestor) {
    // Parent chains are short (four levels at most), so a walk is cheap.
    for (int depth = 0; object_exists(obj) && depth < 64; ++depth) {
        if (obj == ancestor) return true;
        obj = table()[obj].parent;
    }
    return false;
}

std::unique_ptr<Instance> object_make(ObjectIndex obj) {
    if (!object_exists(obj) || !table()[obj].factory) return nullptr;
    return table()[obj].factory();
}

void object_set_sprite(ObjectIndex obj, int sprite) {
    if (object_exists(obj)) table()[obj].sprite = sprite;
}

std::uint16_t object_get_events(ObjectIndex obj) {
    // An unknown object reports every event, so none is skipped on its account.
    return object_exists(obj) ? table()[obj].events : static_cast<std::uint16_t>(kEvAll);
}

int object_get_sprite(ObjectIndex obj) {
    return object_exists(obj) ? table()[obj].sprite : noone;
}

}  // namespace rt
