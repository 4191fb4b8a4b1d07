#pragma once
// File names are UTF-8 text everywhere in the game. A std::filesystem::path
// made straight from a std::string reads it in the system's code page on
// Windows, and fopen takes ANSI there: so every name goes through these.
#include <cstdio>
#include <filesystem>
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

}  // namespace rt
