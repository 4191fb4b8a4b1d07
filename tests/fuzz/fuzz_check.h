#pragma once
// What a fuzz target asserts: a broken promise aborts, so the fuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline void check(bool ok, const char* what, const std::string& detail) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Messages reach a terminal: no control bytes from the input.
inline void checkPrintable(const std::string& message) {
    for (char c : message)
        check(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f,
              "a message with raw bytes", message);
}

}  // namespace fuzz
