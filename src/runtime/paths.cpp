#include "runtime/paths.h"

#include <algorithm>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace rt {

#ifdef _WIN32
namespace {

// Invalid sequences become U+FFFD instead of throwing, as a path from a
// damaged name is still worth an error message that names it.
std::wstring widen(std::string_view s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string narrow(std::wstring_view w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

}  // namespace

std::filesystem::path path_from_utf8(std::string_view utf8) {
    return std::filesystem::path(widen(utf8));
}

std::string path_to_utf8(const std::filesystem::path& p) {
    return narrow(p.native());
}

std::FILE* fopen_utf8(const std::string& path, const char* mode) {
    return _wfopen(widen(path).c_str(), widen(mode).c_str());
}

std::string env_utf8(const char* name) {
    const wchar_t* v = _wgetenv(widen(name).c_str());
    return v ? narrow(v) : std::string();
}

#else

// Names are bytes here, kept as they are, valid UTF-8 or not.
std::filesystem::path path_from_utf8(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}

std::string path_to_utf8(const std::filesystem::path& p) {
    return p.native();
}

std::FILE* fopen_utf8(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::string env_utf8(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

#endif

std::string path_shown(std::string_view utf8) {
    std::string shown(utf8);
#ifdef _WIN32
    // A folder the system gave with its trailing separator, joined with '/': one separator.
    std::replace(shown.begin(), shown.end(), '/', '\\');
    std::string single;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (i < 2 || shown[i] != '\\' || shown[i - 1] != '\\') single += shown[i];
    shown = single;
#endif
    return shown;
}

}  // namespace rt
