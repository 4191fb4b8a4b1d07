#pragma once
// Every file the game reads or writes goes through here.
//
// Reading takes a whole file up to a cap, and only a regular file: a pipe, a
// device or a huge file cannot stall start-up or swamp memory.
// Writing goes into a file of this process's own beside the target, flushed to
// disk and checked, then renamed over the target: a full disk, a crash or a
// second instance leaves the old file whole and no temporary file behind.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// The caps on what the game reads.
inline constexpr std::size_t kMaxManifestBytes = std::size_t(1) << 20;
inline constexpr std::size_t kMaxReplayBytes = std::size_t(64) << 20;  // some 14 hours of play
inline constexpr std::size_t kMaxSettingsBytes = std::size_t(64) << 10;
inline constexpr std::size_t kMaxFontBytes = std::size_t(16) << 20;
inline constexpr std::size_t kMaxSoundBytes = std::size_t(64) << 20;
inline constexpr std::size_t kMaxMusicBytes = std::size_t(256) << 20;  // streamed, never held whole

// The whole of a regular file of at most maxBytes. Errors name the file and say why.
bool file_read(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error);
// For a file a library opens by itself (streamed music): that it is a regular
// file of at most maxBytes, and can be opened.
bool file_check_input(const std::string& path, std::size_t maxBytes, std::string& error);

// Replaces the file at path with bytes, or leaves it as it was and says why.
// A name that leads to a device or a pipe (/dev/null, /dev/stdout) is written
// straight into it. Creates no folders.
bool file_write(const std::string& path, std::string_view bytes, std::string& error);
// Whether an output can be written at path: its folder exists and takes a new
// file, and the name is no folder (nor, on Windows, a device such as NUL or
// COM1). Asked before a run, so a long run is never lost at its end.
bool file_check_output(const std::string& path, std::string& error);
// Whether a file name (the last part of a path) names one of Windows' devices:
// CON, PRN, AUX, NUL, COM0-9, LPT0-9, with any extension and in any case.
bool is_windows_device_name(std::string_view fileName);

// Standard output, flushed and checked: a full disk or a closed pipe is an error.
bool write_stdout(std::string_view text, std::string& error);

// A size for messages: "64 KB", "1 MB".
std::string byte_size_text(std::size_t bytes);

}  // namespace rt
