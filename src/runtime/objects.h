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
// Every object declared with NA_OBJECT, declared as the program starts.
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

namespace rt {

// An object's name as a template argument.
template <std::size_t N>
struct ObjectName {
    char text[N]{};
    constexpr ObjectName(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

namespace detail {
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
}  // namespace detail

// The base of every object class, between it and its parent class (see NA_OBJECT).
template <class Self, class ParentClass, ObjectName Name>
class Object : public ParentClass {
  public:
    using Parent = ParentClass;
    using ObjectClass = Self;  // the class this object index is for

    static ObjectIndex objectIndex() {
        static const ObjectIndex idx =
            object_register(Name.text, detail::parentIndex<ParentClass>(), &makeInstance<Self>,
                            noone, events_of<Self>(), &detail::isInstanceOf<Self>);
        (void)declared_;  // its use makes the declaration part of the program
        return idx;
    }

  private:
    static inline const bool declared_ = object_declare(Name.text, &objectIndex);
};

// True for a class declared with NA_OBJECT, not for a class merely derived from one.
template <class T>
constexpr bool is_object() {
    if constexpr (requires { typename T::ObjectClass; })
        return std::is_same_v<typename T::ObjectClass, T>;
    else
        return false;
}

}  // namespace rt

// One declaration per object, in its class head, naming the parent once:
//
//   class NA_OBJECT(obj_plant, par_pickuppable) {
//     public:
//       NA_VARS(OBJ_PLANT_VARS)
//
// makes obj_plant a child of par_pickuppable through rt::Object, which gives it
// `Parent` (what NA_VARS lists first), its object index (numbered when first
// asked for) and its declaration as the program starts, so object_number_rest
// numbers every object linked in. A wrong parent cannot be written, and a class
// derived without NA_OBJECT is no object: the typed helpers of runtime.h refuse
// it at compile time. Another base may follow: `class NA_OBJECT(C, P), public I`.
#define NA_OBJECT(Class, ParentClass) \
    Class:                            \
    public                            \
    ::rt::Object<Class, ParentClass, #Class>
