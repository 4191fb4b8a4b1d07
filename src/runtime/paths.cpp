/*
 * Converts file names and environment values between UTF-8 and the form the system calls take, and
 * works out which folders the game's files belong in. On Windows text passes through widen and
 * narrow around the wide calls; elsewhere the bytes go through unchanged. kept_folders chooses
 * where variables are read from, and kept_folders_from builds the paths from them with path_join,
 * without touching the disk.
 */
#include "runtime/paths.h"

#include <algorithm>
#include <cstdlib>

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#endif

namespace rt {

#ifdef _WIN32
namespace {

// Invalid sequences become U+FFFD instead of throwing, as a path from a
// damaged name is still worth an error message that names it.
std::wstring widen(std::string_view s) {
    // MultiByteToWideChar treats a length of zero as an error, so empty text returns before it.
    if (s.empty()) return {};
    // With no output buffer the call only measures. The length is passed explicitly, so n counts
    // no terminator.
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
    // A variable set to nothing and an unset one both give "".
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

std::string path_join(std::string_view folder, std::string_view name) {
#ifdef _WIN32
    constexpr char kSep = '\\';
#else
    constexpr char kSep = '/';
#endif
    // Trailing separators go first, so "a//" and "b" give "a/b". A lone "/" is kept and gets no
    // second one: "/x". An empty folder gives just the name.
    std::string s(folder);
    while (!s.empty() && (s.back() == '/' || s.back() == kSep) && s.size() > 1) s.pop_back();
    if (!s.empty() && s.back() != kSep && s.back() != '/') s += kSep;
    return s.append(name);
}

KeptFolders kept_folders_from(const std::function<std::string(const char*)>& env) {
    KeptFolders f;
#ifdef _WIN32
    const std::string base = env("APPDATA");
    // Joining onto an empty base would give a relative "nightacre", so all fields stay empty
    // instead.
    if (base.empty()) return f;
    f.settings = f.state = path_join(base, "nightacre");
    f.runs = path_join(f.state, "runs");
#else
    // Relative values are to be ignored, as the XDG base directory rules say.
    const std::string home = env("HOME");
    // With HOME=/home/p and XDG_STATE_HOME unset or relative, the state folder is
    // /home/p/.local/state/nightacre.
    const auto base = [&](const char* var, const char* fallback) -> std::string {
        const std::string v = env(var);
        if (!v.empty() && v[0] == '/') return path_join(v, "nightacre");
        if (!home.empty() && home[0] == '/')
            return path_join(path_join(home, fallback), "nightacre");
        return {};
    };
    f.settings = base("XDG_CONFIG_HOME", ".config");
    f.state = base("XDG_STATE_HOME", ".local/state");
    const std::string data = base("XDG_DATA_HOME", ".local/share");
    if (!data.empty()) f.runs = path_join(data, "runs");
    // Equal paths, both empty included, leave older blank.
    if (f.settings != f.state) f.older = f.settings;
#endif
    return f;
}

KeptFolders kept_folders() {
#ifdef _WIN32
    // The shell's own answer, where %APPDATA% was changed or unset.
    wchar_t buf[MAX_PATH];
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buf))) {
        const std::string appData = narrow(buf);
        // The name is ignored, which works only while the Windows branch asks for nothing but
        // APPDATA.
        return kept_folders_from([&](const char*) { return appData; });
    }
#endif
    return kept_folders_from([](const char* name) { return env_utf8(name); });
}

std::string path_shown(std::string_view utf8) {
    std::string shown(utf8);
#ifdef _WIN32
    // A folder the system gave with its trailing separator, joined with '/': one separator.
    std::replace(shown.begin(), shown.end(), '/', '\\');
    // The first two characters are always kept, so the leading pair of a network path survives;
    // later runs shrink to one.
    std::string single;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (i < 2 || shown[i] != '\\' || shown[i - 1] != '\\') single += shown[i];
    shown = single;
#endif
    return shown;
}

}  // namespace rt
