#pragma once
// Object indices: every object of the game has one, with its parent recorded,
// and a factory that makes its class, for tables that hold objects.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/instance.h"

namespace rt {

using InstanceFactory = std::unique_ptr<Instance> (*)();
using InstanceTest = bool (*)(const Instance&);

// `events`: the events its class handles (events_of); all of them when not given.
// `isA`: whether an instance is of the object's class or a class derived from it.
ObjectIndex object_register(const char* name, ObjectIndex parent, InstanceFactory factory,
                            int defaultSprite = noone, std::uint16_t events = kEvAll,
                            InstanceTest isA = nullptr);
// Whether an instance's class is the object's class or derives from it; false
// for an object registered without a test.
bool object_class_holds(ObjectIndex obj, const Instance& inst);
std::uint16_t object_get_events(ObjectIndex obj);
int object_count();
// Every object defined with NA_OBJECT_DEF, declared as the program starts.
using ObjectIndexFn = ObjectIndex (*)();
bool object_declare(const char* name, ObjectIndexFn index);
// Numbers the declared objects that have no index yet, in the order of their
// names: no index then depends on the link order or on when an object is first
// used. Start-up calls it once it has numbered its own objects.
void object_number_rest();
const std::string& object_get_name(ObjectIndex obj);
ObjectIndex object_get_parent(ObjectIndex obj);
ObjectIndex object_find(std::string_view name);  // noone if unknown
namespace detail {
extern int gObjectCount;  // objects registered so far
}
// Inline: collision queries and every family loop ask it.
inline bool object_exists(ObjectIndex obj) {
    return obj >= 0 && obj < detail::gObjectCount;
}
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

// In a class body, after `using Parent = <the base class>;` (rt::Instance for
// an object without a parent): declares the object index accessor.
#define NA_OBJECT_DECL() static ::rt::ObjectIndex objectIndex();

namespace rt::detail {
template <class Parent>
ObjectIndex parentIndex() {
    if constexpr (std::is_same_v<Parent, Instance>)
        return noone;
    else
        return Parent::objectIndex();
}
template <class T>
bool isInstanceOf(const Instance& i) {
    return dynamic_cast<const T*>(&i) != nullptr;
}
}  // namespace rt::detail

#define NA_CONCAT_(a, b) a##b
#define NA_CONCAT(a, b) NA_CONCAT_(a, b)

// Defines the accessor in the class's .cpp, which numbers the object when first
// called, and declares the object as the program starts, so object_number_rest
// can number every object linked in. The parent named here must be the class's
// base and its `Parent`, the one NA_VARS lists first.
#define NA_OBJECT_DEF(Class, ParentClass)                                                       \
    static_assert(std::is_same_v<Class::Parent, ParentClass>,                                   \
                  #Class " must say `using Parent = " #ParentClass ";`");                       \
    static_assert(std::is_base_of_v<ParentClass, Class> && !std::is_same_v<ParentClass, Class>, \
                  #ParentClass " is not a base of " #Class);                                    \
    ::rt::ObjectIndex Class::objectIndex() {                                                    \
        static const ::rt::ObjectIndex idx = ::rt::object_register(                             \
            #Class, ::rt::detail::parentIndex<ParentClass>(), &::rt::makeInstance<Class>,       \
            ::rt::noone, ::rt::events_of<Class>(), &::rt::detail::isInstanceOf<Class>);         \
        return idx;                                                                             \
    }                                                                                           \
    namespace {                                                                                 \
    [[maybe_unused]] const bool NA_CONCAT(naDeclared_,                                          \
                                          Class) = ::rt::object_declare(#Class,                 \
                                                                        &Class::objectIndex);   \
    }
