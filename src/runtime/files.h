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
// Only a regular file is replaced: a pipe, a socket or a device is refused
// (nothing blocks on it), but for the process's own standard output and error
// (/dev/stdout, /dev/stderr, or whatever file they are), written in place, and
// /dev/null, which takes it all. Creates no folders.
bool file_write(const std::string& path, std::string_view bytes, std::string& error);
// A file that must be new (a saved run): written aside as file_write does, then
// put in place only if nothing has that name yet, a link included (nothing is
// written through one). Exists: the name is taken, nothing was written.
enum class NewFile { Written, Exists, Failed };
NewFile file_write_new(const std::string& path, std::string_view bytes, std::string& error);
// Whether an output can be written at path: its folder exists and takes a new
// file, and the name is no folder, no pipe and no device but those file_write
// takes (nor, on Windows, a device name such as NUL or COM1). Asked before a
// run, so a long run is never lost at its end.
bool file_check_output(const std::string& path, std::string& error);
// Whether a file name (the last part of a path) names one of Windows' devices:
// CON, PRN, AUX, NUL, COM0-9, LPT0-9, with any extension and in any case.
bool is_windows_device_name(std::string_view fileName);

// Removes what writers that died left behind in `folder`: their temporary
// files (".NAME.PID-N.tmp" of a process that no longer runs), of the target
// `name` only, or of any target when name is "". Returns how many went.
int clean_stale_temps(const std::string& folder, const std::string& name = "");
// Whether a process of that id runs (one this process cannot see counts as running).
bool process_alive(long pid);

// An advisory lock on a file of its own (made when missing), held until
// unlock() or the end of the object; other games that ask for the same file
// wait or give up. Where the platform has none, every lock is granted.
class FileLock {
  public:
    FileLock() = default;
    ~FileLock() { unlock(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // False when another holder kept it for `waitSeconds`, or the file cannot be made.
    bool lock(const std::string& path, double waitSeconds);
    void unlock();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// A regular file kept open to be written in place (the run journal): never a
// link, a pipe or a device, and never a wait on one.
class FileInPlace {
  public:
    FileInPlace() = default;
    ~FileInPlace() { close(); }
    FileInPlace(const FileInPlace&) = delete;
    FileInPlace& operator=(const FileInPlace&) = delete;
    bool open(const std::string& path, std::string& error);
    // Writes bytes at offset; the file then ends where they end.
    bool writeAt(unsigned long long offset, std::string_view bytes, std::string& error);
    bool sync(std::string& error);  // to the disk
    void close();
    bool isOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    std::string path_;
    unsigned long long size_ = 0;
};

// Standard output, flushed and checked: a full disk or a closed pipe is an error.
bool write_stdout(std::string_view text, std::string& error);

// A size for messages: "64 KB", "1 MB".
std::string byte_size_text(std::size_t bytes);

}  // namespace rt
