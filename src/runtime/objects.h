#pragma once
// Object indices: every object of the game has one, with its parent recorded,
// and a factory that makes its class, for tables that hold objects.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/instance.h"

namespace rt {

using InstanceFactory = std::unique_ptr<Instance> (*)();

// `events`: the events its class handles (events_of); all of them when not given.
ObjectIndex object_register(const char* name, ObjectIndex parent, InstanceFactory factory,
                            int defaultSprite = noone, std::uint16_t events = kEvAll);
std::uint16_t object_get_events(ObjectIndex obj);
int object_count();
const std::string& object_get_name(ObjectIndex obj);
ObjectIndex object_get_parent(ObjectIndex obj);
ObjectIndex object_find(std::string_view name);  // noone if unknown
bool object_exists(ObjectIndex obj);
// True when `obj` is `ancestor` or descends from it.
bool object_is_ancestor(ObjectIndex obj, ObjectIndex ancestor);
std::unique_ptr<Instance> object_make(ObjectIndex obj);
// The sprite an object's instances start with (set once assets are loaded).
void object_set_sprite(ObjectIndex obj, int sprite);
int object_get_sprite(ObjectIndex obj);

template <class T>
std::unique_ptr<Instance> makeInstance() {
    return std::make_unique<T>();
}

}  // namespace rt

// Declares the object index accessor inside a class: `NA_OBJECT_DECL(obj_plant)`.
#define NA_OBJECT_DECL() static ::rt::ObjectIndex objectIndex();
// Defines it in the class's .cpp, registering the object on first use.
#define NA_OBJECT_DEF(Class, ParentIndexExpr)                                                 \
    ::rt::ObjectIndex Class::objectIndex() {                                                  \
        static const ::rt::ObjectIndex idx =                                                  \
            ::rt::object_register(#Class, ParentIndexExpr, &::rt::makeInstance<Class>,        \
                                  ::rt::noone, ::rt::events_of<Class>());                     \
        return idx;                                                                           \
    }
#define NA_ROOT_OBJECT (::rt::noone)
