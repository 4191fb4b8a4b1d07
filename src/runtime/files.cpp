#include "runtime/files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/paths.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rt {
namespace fs = std::filesystem;

namespace {

std::string reason(int err) {
    return std::strerror(err);
}

std::string tooLarge(const std::string& path, std::size_t size, std::size_t maxBytes) {
    return path + ": " + byte_size_text(size) + ", more than the " + byte_size_text(maxBytes) +
           " the game reads from such a file";
}

// A name of this process's own beside the target: two instances never share one.
fs::path tempBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const long pid = _getpid();
#else
    const long pid = static_cast<long>(getpid());
#endif
    char tail[48];
    std::snprintf(tail, sizeof tail, ".%ld-%u.tmp", pid, counter.fetch_add(1));
    fs::path name = ".";
    name += target.filename();
    name += tail;
    return target.parent_path() / name;
}

// Where a write really lands: through a link to the file it points at, so the
// link stays a link.
fs::path resolved(const fs::path& target) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
    fs::path real = fs::canonical(target, ec);
    return ec ? target : real;
}

#ifdef _WIN32
int openNew(const fs::path& p) {
    return _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int openExisting(const fs::path& p) {
    return _wopen(p.c_str(), _O_WRONLY | _O_BINARY);
}
long long writeSome(int fd, const char* p, std::size_t n) {
    return _write(fd, p, static_cast<unsigned>(n > (1u << 30) ? (1u << 30) : n));
}
int syncFile(int fd) {
    return _commit(fd);
}
int closeFile(int fd) {
    return _close(fd);
}
void removeFile(const fs::path& p) {
    _wunlink(p.c_str());
}
bool renameOver(const fs::path& from, const fs::path& to, std::string& why) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    why = std::system_category().message(static_cast<int>(GetLastError()));
    return false;
}
#else
int openNew(const fs::path& p) {
    return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
int openExisting(const fs::path& p) {
    return ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
}
long long writeSome(int fd, const char* p, std::size_t n) {
    return ::write(fd, p, n);
}
int syncFile(int fd) {
    // Pipes and terminals cannot be synced, and need not be.
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : -1;
}
int closeFile(int fd) {
    return ::close(fd);
}
void removeFile(const fs::path& p) {
    ::unlink(p.c_str());
}
bool renameOver(const fs::path& from, const fs::path& to, std::string& why) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    why = reason(errno);
    return false;
}
#endif

// Everything into fd, then to the disk; errno says why not.
bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const long long n = writeSome(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return syncFile(fd) == 0;
}

// Opens a file to read without waiting on it (a pipe with no writer), and says
// what it is; -1 with error set when it is none the game reads.
int openInput(const std::string& path, std::size_t maxBytes, std::size_t& size,
              std::string& error) {
    const fs::path p = path_from_utf8(path);
#ifdef _WIN32
    const int fd = _wopen(p.c_str(), _O_RDONLY | _O_BINARY);
    struct _stat64 st {};
    const bool stated = fd >= 0 && _fstat64(fd, &st) == 0;
    const bool isDir = stated && (st.st_mode & _S_IFMT) == _S_IFDIR;
    const bool isRegular = stated && (st.st_mode & _S_IFMT) == _S_IFREG;
#else
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    const bool stated = fd >= 0 && ::fstat(fd, &st) == 0;
    const bool isDir = stated && S_ISDIR(st.st_mode);
    const bool isRegular = stated && S_ISREG(st.st_mode);
#endif
    std::error_code ec;
    if (fd < 0 && fs::is_directory(p, ec)) {
        error = path + ": is a directory, not a file";
        return -1;
    }
    if (fd < 0 || !stated) {
        error = path + ": cannot be read: " + reason(errno);
        if (fd >= 0) closeFile(fd);
        return -1;
    }
    if (!isRegular) {
        error = isDir ? path + ": is a directory, not a file"
                      : path + ": is not a regular file (a pipe or a device)";
        closeFile(fd);
        return -1;
    }
    size = static_cast<std::size_t>(st.st_size);
    if (size > maxBytes) {
        error = tooLarge(path, size, maxBytes);
        closeFile(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string byte_size_text(std::size_t bytes) {
    if (bytes >= (std::size_t(1) << 20) && bytes % (std::size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (std::size_t(1) << 20)) return std::to_string((bytes + (1 << 19)) >> 20) + " MB";
    if (bytes >= 1024) return std::to_string((bytes + 512) >> 10) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

bool file_read(const std::string& path, std::size_t maxBytes, std::string& out,
               std::string& error) {
    out.clear();
    std::size_t size = 0;
    const int fd = openInput(path, maxBytes, size, error);
    if (fd < 0) return false;
    out.resize(size);
    std::size_t have = 0;
    for (;;) {
        // One byte more than the cap tells a file that grew after it was measured.
        if (have == out.size())
            out.resize(std::min(maxBytes + 1, std::max<std::size_t>(out.size() * 2, 4096)));
#ifdef _WIN32
        const long long n =
            _read(fd, out.data() + have,
                  static_cast<unsigned>(std::min<std::size_t>(out.size() - have, 1u << 30)));
#else
        const long long n = ::read(fd, out.data() + have, out.size() - have);
#endif
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": cannot be read: " + reason(errno);
            closeFile(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        if (have > maxBytes) {
            error = tooLarge(path, have, maxBytes);
            closeFile(fd);
            out.clear();
            return false;
        }
    }
    closeFile(fd);
    out.resize(have);
    return true;
}

bool file_check_input(const std::string& path, std::size_t maxBytes, std::string& error) {
    std::size_t size = 0;
    const int fd = openInput(path, maxBytes, size, error);
    if (fd < 0) return false;
    closeFile(fd);
    return true;
}

bool is_windows_device_name(std::string_view name) {
    // Windows reads the part before the first dot, less trailing blanks.
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string up(name);
    for (char& c : up) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const char* d : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (up == d) return true;
    return up.size() == 4 && (up.compare(0, 3, "COM") == 0 || up.compare(0, 3, "LPT") == 0) &&
           up[3] >= '0' && up[3] <= '9';
}

bool file_check_output(const std::string& path, std::string& error) {
    const std::string cannot = "cannot write " + path + ": ";
    if (path.empty()) {
        error = "cannot write a file without a name";
        return false;
    }
    fs::path target = path_from_utf8(path);
    if (!target.has_filename()) {
        error = cannot + "the name is a folder, not a file";
        return false;
    }
#ifdef _WIN32
    if (is_windows_device_name(path_to_utf8(target.filename()))) {
        error = cannot + "the name is a Windows device, not a file";
        return false;
    }
#endif
    std::error_code ec;
    const fs::file_status st = fs::status(target, ec);
    if (fs::is_directory(st)) {
        error = cannot + "it is a folder";
        return false;
    }
    if (fs::exists(st) && !fs::is_regular_file(st))
        return true;  // a device or a pipe, written straight
    target = resolved(target);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const fs::file_status fst = fs::status(folder, ec);
    if (!fs::exists(fst)) {
        error = cannot + "the folder " + path_to_utf8(folder) + " does not exist";
        return false;
    }
    if (!fs::is_directory(fst)) {
        error = cannot + path_to_utf8(folder) + " is not a folder";
        return false;
    }
    // Only making a file there says for sure (read-only disks, permissions, ACLs).
    const fs::path probe = tempBeside(target);
    const int fd = openNew(probe);
    if (fd < 0) {
        error = cannot + reason(errno);
        return false;
    }
    closeFile(fd);
    removeFile(probe);
    return true;
}

bool file_write(const std::string& path, std::string_view bytes, std::string& error) {
    const std::string cannot = "cannot write " + path + ": ";
    fs::path target = path_from_utf8(path);
    std::error_code ec;
    const fs::file_status st = fs::status(target, ec);
    if (fs::is_directory(st)) {
        error = cannot + "it is a folder";
        return false;
    }
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        // /dev/null, /dev/stdout, a pipe: nothing to keep, and nothing to rename over.
        const int fd = openExisting(target);
        const bool ok = fd >= 0 && writeAll(fd, bytes);
        const int err = errno;
        if (fd >= 0 && closeFile(fd) != 0 && ok) {
            error = cannot + reason(errno);
            return false;
        }
        if (!ok) error = cannot + reason(err);
        return ok;
    }
    target = resolved(target);
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = tempBeside(target);
        fd = openNew(temp);
        if (fd < 0 && errno != EEXIST) break;  // EEXIST: left by an earlier process of the same id
    }
    if (fd < 0) {
        error = cannot + reason(errno);
        return false;
    }
#ifndef _WIN32
    // The new file keeps the old one's permissions.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);
#endif
    bool ok = writeAll(fd, bytes);
    int err = errno;
    if (closeFile(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    std::string why;
    if (ok && renameOver(temp, target, why)) return true;
    removeFile(temp);
    error = cannot + (ok ? why : reason(err));
    return false;
}

bool write_stdout(std::string_view text, std::string& error) {
    errno = 0;
    const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                    std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!ok) error = "cannot write to standard output: " + reason(errno ? errno : EIO);
    return ok;
}

}  // namespace rt
