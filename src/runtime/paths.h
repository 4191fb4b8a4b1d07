#pragma once
// File names are UTF-8 text everywhere in the game. A std::filesystem::path
// made straight from a std::string reads it in the system's code page on
// Windows, and fopen takes ANSI there: so every name goes through these.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& p);
// fopen for a UTF-8 name (the wide call on Windows).
std::FILE* fopen_utf8(const std::string& path, const char* mode);
// A path as the player's system writes it, for the screen: with backslashes on
// Windows, where the game itself joins folders with '/'.
std::string path_shown(std::string_view utf8);
// An environment variable as UTF-8, "" when unset.
std::string env_utf8(const char* name);
// folder and name joined with the platform's separator.
std::string path_join(std::string_view folder, std::string_view name);

// Where the game keeps what a player owns; "" where there is no such folder.
// On Linux, as the XDG base directories have it: the settings in
// $XDG_CONFIG_HOME/nightacre, the records and the run journal (state) in
// $XDG_STATE_HOME/nightacre, the saved runs (data kept) in
// $XDG_DATA_HOME/nightacre/runs, each under ~/.config, ~/.local/state and
// ~/.local/share when unset or not absolute. On Windows all of them in
// %APPDATA%\nightacre. None is made here.
struct KeptFolders {
    std::string settings, state, runs;
    // Where older games kept the records and the runs (the settings folder), when not `state`.
    std::string older;
};
KeptFolders kept_folders();
// The same, from the environment `env` gives (tests).
KeptFolders kept_folders_from(const std::function<std::string(const char*)>& env);

}  // namespace rt
