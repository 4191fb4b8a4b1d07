#pragma once
// A file's bytes read whole, and written whole (its folder made first), for
// tests that set up or look at files; failures show in the test's assertions.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test {

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void spit(const std::filesystem::path& p, const std::string& text) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace test
