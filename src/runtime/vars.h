#pragma once
// One listing of an instance's variables feeds both the state dump and the
// checksum, so the two cannot drift apart.
#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/values.h"

namespace rt {

using Script = void (*)();  // runs with the current self; nullptr is noone

class VarVisitor {
  public:
    virtual ~VarVisitor() = default;
    virtual void real(const char* name, double v) = 0;
    virtual void text(const char* name, const std::string& v) = 0;
    virtual void reals(const char* name, const double* v, std::size_t n) = 0;
    virtual void reals2(const char* name, const std::vector<std::vector<double>>& v) = 0;
    virtual void texts2(const char* name, const std::vector<std::vector<std::string>>& v) = 0;
    virtual void texts(const char* name, const std::vector<std::string>& v) = 0;
    // Handles that read better by name in a dump; hashed as numbers.
    virtual void sprite(const char* name, int sprite) = 0;
    virtual void object(const char* name, ObjectIndex object) = 0;
    virtual void script(const char* name, Script s) = 0;

    void operator()(const char* n, double v) { real(n, v); }
    void operator()(const char* n, int v) { real(n, v); }
    void operator()(const char* n, bool v) { real(n, v ? 1.0 : 0.0); }
    void operator()(const char* n, const std::string& v) { text(n, v); }
    void operator()(const char* n, const std::vector<std::string>& v) { texts(n, v); }
    void operator()(const char* n, const std::vector<double>& v) { reals(n, v.data(), v.size()); }
    template <std::size_t N>
    void operator()(const char* n, const double (&v)[N]) {
        reals(n, v, N);
    }
    void operator()(const char* n, const std::vector<std::vector<double>>& v) { reals2(n, v); }
    void operator()(const char* n, const std::vector<std::vector<std::string>>& v) { texts2(n, v); }
    void operator()(const char* n, Script s) { script(n, s); }
};

// Scripts are plain functions; this table gives them their names in dumps.
bool script_register(const char* name, Script s);
const char* script_name(Script s);  // "noone" for nullptr, "?" if unknown

// Handles that a dump shows by name. They convert to and from the int index,
// so the game uses them as plain indices.
struct SpriteRef {
    int index = noone;
    constexpr SpriteRef(int i = noone) : index(i) {}
    constexpr operator int() const { return index; }
};
struct ObjectRef {
    ObjectIndex index = noone;
    constexpr ObjectRef(ObjectIndex i = noone) : index(i) {}
    constexpr operator ObjectIndex() const { return index; }
};

std::string sprite_name_for_dump(int sprite);     // the name, or "noone"
std::string object_name_for_dump(ObjectIndex o);  // the name, or "noone"

// One variable of an object into the listing, by its C++ type: reals and ints
// (ids, colours) as numbers, handles by name, arrays of them as arrays.
inline void visitVar(VarVisitor& v, const char* n, double x) {
    v.real(n, x);
}
inline void visitVar(VarVisitor& v, const char* n, int x) {
    v.real(n, x);
}
inline void visitVar(VarVisitor& v, const char* n, bool x) {
    v.real(n, x ? 1.0 : 0.0);
}
inline void visitVar(VarVisitor& v, const char* n, const std::string& x) {
    v.text(n, x);
}
inline void visitVar(VarVisitor& v, const char* n, SpriteRef x) {
    v.sprite(n, x.index);
}
inline void visitVar(VarVisitor& v, const char* n, ObjectRef x) {
    v.object(n, x.index);
}
inline void visitVar(VarVisitor& v, const char* n, Script x) {
    v.script(n, x);
}

namespace detail {
template <class T>
struct IsSeq : std::false_type {};
template <class T, std::size_t N>
struct IsSeq<std::array<T, N>> : std::true_type {};
template <class T>
struct IsSeq<std::vector<T>> : std::true_type {};
template <class T>
inline constexpr bool kNumber = std::is_same_v<T, double> || std::is_same_v<T, int>;
template <class T>
std::string nameOf(const T& x) {
    if constexpr (std::is_same_v<T, SpriteRef>)
        return sprite_name_for_dump(x);
    else if constexpr (std::is_same_v<T, ObjectRef>)
        return object_name_for_dump(x);
    else
        return x;
}
}  // namespace detail

// A row of numbers, or of handles and strings by name; a table of either.
template <class Seq, std::enable_if_t<detail::IsSeq<Seq>::value, int> = 0>
void visitVar(VarVisitor& v, const char* n, const Seq& seq) {
    using T = typename Seq::value_type;
    if constexpr (detail::kNumber<T>) {
        std::vector<double> row(seq.begin(), seq.end());
        v.reals(n, row.data(), row.size());
    } else if constexpr (detail::IsSeq<T>::value) {
        using U = typename T::value_type;
        if constexpr (detail::kNumber<U>) {
            std::vector<std::vector<double>> table;
            for (const auto& r : seq) table.emplace_back(r.begin(), r.end());
            v.reals2(n, table);
        } else {
            std::vector<std::vector<std::string>> table;
            for (const auto& r : seq) {
                table.emplace_back();
                for (const auto& x : r) table.back().push_back(detail::nameOf(x));
            }
            v.texts2(n, table);
        }
    } else {
        std::vector<std::string> row;
        for (const auto& x : seq) row.push_back(detail::nameOf(x));
        v.texts(n, row);
    }
}

}  // namespace rt

// Each object's variables are written once, in one list in its header:
//
//   #define OBJ_PLANT_VARS(X) X(double, hpMax, 1) X(double, hpIncTimer, sec(6)) ...
//   class NA_OBJECT(obj_plant, par_pickuppable) {
//       NA_VARS(OBJ_PLANT_VARS)
//
// which declares each member with its default and lists it, after the parent's,
// in the state dump and the checksum. Create sets only what depends on the
// moment of creation (the position) or overrides a parent's default.
#define NA_VAR_DECLARE(type, name, ...) type name = __VA_ARGS__;
#define NA_VAR_VISIT(type, name, ...) ::rt::visitVar(v, #name, name);
#define NA_VARS(LIST)                              \
    LIST(NA_VAR_DECLARE)                           \
    void visitVars(::rt::VarVisitor& v) override { \
        Parent::visitVars(v);                      \
        LIST(NA_VAR_VISIT)                         \
    }

// A class that keeps some of its variables in parts (members of plain types
// that list their own, as the level controller keeps the farm's session) still
// lists them in its own order: LIST(X, PART) names its own variables with X and
// each part with PART(type, member), which declares the member and lists the
// part's variables where it stands.
#define NA_PART_DECLARE(type, member) type member;
#define NA_PART_VISIT(type, member) member.visitVars(v);
#define NA_VARS_WITH_PARTS(LIST)                   \
    LIST(NA_VAR_DECLARE, NA_PART_DECLARE)          \
    void visitVars(::rt::VarVisitor& v) override { \
        Parent::visitVars(v);                      \
        LIST(NA_VAR_VISIT, NA_PART_VISIT)          \
    }

// After a script's definition: gives it its name in dumps as the program starts.
#define NA_SCRIPT(fn)                                                            \
    namespace {                                                                  \
    [[maybe_unused]] const bool naScript_##fn = ::rt::script_register(#fn, &fn); \
    }
