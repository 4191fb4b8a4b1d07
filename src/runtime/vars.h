#pragma once
// One listing of an instance's variables feeds both the state dump and the
// checksum, so the two cannot drift apart.
#include <cstddef>
#include <string>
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
    void operator()(const char* n, const double (&v)[N]) { reals(n, v, N); }
    void operator()(const char* n, const std::vector<std::vector<double>>& v) { reals2(n, v); }
    void operator()(const char* n, const std::vector<std::vector<std::string>>& v) { texts2(n, v); }
    void operator()(const char* n, Script s) { script(n, s); }
};

// Scripts are plain functions; this table gives them their names in dumps.
void script_register(const char* name, Script s);
const char* script_name(Script s);  // "noone" for nullptr, "?" if unknown

}  // namespace rt
