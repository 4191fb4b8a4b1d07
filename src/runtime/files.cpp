/*
 * Reads, replaces and locks files through raw descriptors, with one set of small wrappers for
 * Windows and another for POSIX. Both readers go through openInput, which hands back an open
 * descriptor that its caller must close. file_write sorts its target with classify, then shares
 * writeTemp with file_write_new; one ends in renameOver, the other in renameNew. Failures travel
 * as errno until a caller turns them into text, so errno has to be read before another call can
 * change it. tempBeside and clean_stale_temps share one name pattern and must change together.
 */
#include "runtime/files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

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
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rt {
namespace fs = std::filesystem;

namespace {

std::string reason(int err) {
    return std::strerror(err);
}

// With a cap of 65536, a file of 65537 bytes also rounds to 64 KB, so the message says 65537 bytes
// instead.
std::string tooLarge(const std::string& path, std::size_t size, std::size_t maxBytes) {
    // Rounded alike, a size just past the cap would read as the cap itself.
    std::string have = byte_size_text(size);
    if (have == byte_size_text(maxBytes)) have = std::to_string(size) + " bytes";
    return path + ": " + have + ", more than the " + byte_size_text(maxBytes) +
           " the game reads from such a file";
}

long ownPid() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<long>(getpid());
#endif
}

// A name of this process's own beside the target: two instances never share one.
fs::path tempBeside(const fs::path& target) {
    // The counter tells apart the names made within one process, across threads too, since it is
    // atomic. For process 123, a first call for save.dat gives .save.dat.123-0.tmp.
    static std::atomic<unsigned> counter{0};
    char tail[48];
    std::snprintf(tail, sizeof tail, ".%ld-%u.tmp", ownPid(), counter.fetch_add(1));
    fs::path name = ".";
    name += target.filename();
    name += tail;
    // It must be the target's own folder, because a rename or a hard link works only within one
    // file system.
    return target.parent_path() / name;
}

// Where a write really lands: through a link to the file it points at, so the
// link stays a link.
fs::path resolved(const fs::path& target) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
    // canonical needs the file to exist. For a link that leads nowhere it sets ec, and the path
    // comes back as given.
    fs::path real = fs::canonical(target, ec);
    return ec ? target : real;
}

#ifdef _WIN32
int openNew(const fs::path& p) {
    return _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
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
// Without MOVEFILE_REPLACE_EXISTING a name that is taken, a link's included, fails.
NewFile renameNew(const fs::path& from, const fs::path& to, std::string& why) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return NewFile::Written;
    const DWORD e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) return NewFile::Exists;
    why = std::system_category().message(static_cast<int>(e));
    return NewFile::Failed;
}
#else
int openNew(const fs::path& p) {
    // O_EXCL refuses a taken name with EEXIST, which writeTemp relies on to try another. The umask
    // narrows 0666, and writeTemp may set other permissions afterwards.
    return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
    // rename swaps the name in one step, so a reader finds either the old file or the new one, not
    // a half-written one.
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    why = reason(errno);
    return false;
}
// A hard link is made only where nothing has the name, and never follows a
// link there; the temporary name then goes.
NewFile renameNew(const fs::path& from, const fs::path& to, std::string& why) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return NewFile::Written;
    }
    if (errno == EEXIST) return NewFile::Exists;
    if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOSYS) {
        // A file system without hard links (FAT): the name is looked at, then taken.
        struct stat st {};
        // lstat looks at the name itself, so a link that leads nowhere still counts as taken.
        if (::lstat(to.c_str(), &st) == 0) return NewFile::Exists;
        if (::rename(from.c_str(), to.c_str()) == 0) return NewFile::Written;
    }
    why = reason(errno);
    return NewFile::Failed;
}
#endif

// Everything into fd, then to the disk; errno says why not.
bool writeAllNoSync(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // A write may take fewer bytes than asked, so the loop moves on by what was taken: if 4 of 10
    // bytes go out, it asks again for the last 6. Empty input makes no call and succeeds.
    while (left > 0) {
        const long long n = writeSome(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A count of 0 sets no errno, so one is set here to give the caller a reason to
            // report.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, std::string_view bytes) {
    return writeAllNoSync(fd, bytes) && syncFile(fd) == 0;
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
    // The checks ask the open descriptor, not the path, so they describe the very file that will
    // be read, even if the name changes hands meanwhile.
    const bool stated = fd >= 0 && ::fstat(fd, &st) == 0;
    const bool isDir = stated && S_ISDIR(st.st_mode);
    const bool isRegular = stated && S_ISREG(st.st_mode);
#endif
    std::error_code ec;
    // Windows does not open a folder this way, so without this test it would be reported as a
    // plain open error.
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
    // The descriptor now belongs to the caller; the failures above have already closed theirs.
    return fd;
}

}  // namespace

// Rounds to the nearest unit: 1536 bytes give (1536 + 512) >> 10 = 2 KB, while 1000 stay 1000
// bytes.
std::string byte_size_text(std::size_t bytes) {
    if (bytes >= (std::size_t(1) << 20) && bytes % (std::size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= (std::size_t(1) << 20)) return std::to_string((bytes + (1 << 19)) >> 20) + " MB";
    if (bytes >= 1024) return std::to_string((bytes + 512) >> 10) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// Reads to the end of the file instead of trusting the measured size, so a file that shrinks or
// grows in between gives what was really there. After a failure out is empty.
bool file_read(const std::string& path, std::size_t maxBytes, std::string& out,
               std::string& error) {
    out.clear();
    std::size_t size = 0;
    const int fd = openInput(path, maxBytes, size, error);
    if (fd < 0) return false;
    out.resize(size);
    std::size_t have = 0;
    // For a file of 10 bytes under a large cap, the first read fills the buffer, which then grows
    // to 4096; the next read gives 0, and the result is cut back to 10.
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
        // The buffer stops at maxBytes + 1, so have passes the cap by one byte at most, and the
        // message gives that number, not the file's full length.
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

// Letters are raised by hand, so the locale plays no part. com1.txt is cut to com1 and matches as
// COM1, while COM10 has five characters and does not.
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

namespace {

// What an output's name leads to.
struct Output {
    enum Kind { File, Standard, Null, Refused } kind = File;
    int fd = -1;  // Standard: 1 or 2
};

#ifndef _WIN32
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
#endif

// Sorts a target by what is there now, following links. A name where nothing is found, or whose
// status cannot be had, counts as File, so the later steps report what is wrong. error is set only
// together with Refused.
Output classify(const fs::path& target, const std::string& cannot, std::string& error) {
    Output out;
    std::error_code ec;
    const fs::file_status st = fs::status(target, ec);
    if (fs::is_directory(st)) {
        error = cannot + "it is a folder";
        out.kind = Output::Refused;
        return out;
    }
    if (!fs::exists(st)) return out;
#ifndef _WIN32
    struct stat t {};
    if (::stat(target.c_str(), &t) == 0) {
        // This must come before the regular-file test. When standard output is redirected into
        // out.txt and out.txt is also the target, a rename would leave the open descriptor on the
        // old file, so such a target is written through the descriptor.
        for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
            struct stat s {};
            if (::fstat(fd, &s) == 0 && sameFile(s, t)) {
                out.kind = Output::Standard;
                out.fd = fd;
                return out;
            }
        }
        struct stat null {};
        if (S_ISCHR(t.st_mode) && ::stat("/dev/null", &null) == 0 && sameFile(null, t)) {
            out.kind = Output::Null;
            return out;
        }
    }
#endif
    if (fs::is_regular_file(st)) return out;
    const char* what = fs::is_fifo(st)     ? "a pipe (FIFO)"
                       : fs::is_socket(st) ? "a socket"
                                           : "a device";
    error = cannot + "it is " + what +
            ", not a regular file (besides files, the game writes only into its standard "
            "output or error, /dev/stdout and /dev/stderr, and into /dev/null)";
    out.kind = Output::Refused;
    return out;
}

// Into a new file of this process's own beside target, flushed to the disk and closed.
bool writeTemp(const fs::path& target, std::string_view bytes, fs::path& temp,
               const std::string& cannot, std::string& error) {
    int fd = -1;
    // Each round draws a new name from tempBeside's counter, so a taken one is passed over. Other
    // errors end the loop, since another name would not help.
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
    // The mask 07777 keeps the permission bits and drops the file type. Without an old file
    // nothing is changed, and a failed fchmod does not stop the write.
    if (::stat(target.c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);
#endif
    bool ok = writeAll(fd, bytes);
    // errno is saved before closeFile can change it. A failed close counts as a failed write,
    // since some file systems report a late write error there, but an earlier error stays the
    // reason given.
    int err = errno;
    if (closeFile(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok) return true;
    removeFile(temp);
    error = cannot + reason(err);
    return false;
}

}  // namespace

// Goes through the checks file_write would meet, then proves the folder by making and removing a
// file in it. An existing target is neither opened nor changed.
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
    switch (classify(target, cannot, error).kind) {
        case Output::Refused:
            return false;
        case Output::Standard:
        case Output::Null:
            return true;
        case Output::File:
            break;
    }
    // For a link, the folder that matters is that of the file it points at, as in file_write.
    target = resolved(target);
    std::error_code ec;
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
    const Output out = classify(target, cannot, error);
    if (out.kind == Output::Refused) return false;
    if (out.kind == Output::Null) return true;
    if (out.kind == Output::Standard) {
        // After what the C library still holds for it, in order.
        std::fflush(out.fd == 1 ? stdout : stderr);
        if (writeAll(out.fd, bytes)) return true;
        error = cannot + reason(errno);
        return false;
    }
    // Resolved before writeTemp, so the temporary file lies beside the real file and the rename
    // stays within one folder.
    target = resolved(target);
    fs::path temp;
    if (!writeTemp(target, bytes, temp, cannot, error)) return false;
    std::string why;
    if (renameOver(temp, target, why)) return true;
    removeFile(temp);
    error = cannot + why;
    return false;
}

NewFile file_write_new(const std::string& path, std::string_view bytes, std::string& error) {
    const std::string cannot = "cannot write " + path + ": ";
    const fs::path target = path_from_utf8(path);
    std::error_code ec;
    // An early look that saves writing the bytes for nothing. Another process may still take the
    // name after it, so renameNew decides again at the end.
    if (fs::exists(fs::symlink_status(target, ec))) return NewFile::Exists;
    fs::path temp;
    if (!writeTemp(target, bytes, temp, cannot, error)) return NewFile::Failed;
    std::string why;
    const NewFile done = renameNew(temp, target, why);
    // A successful renameNew has already used up the temporary name; otherwise it is still there.
    // On Exists error is left alone, so the caller must go by the return value.
    if (done != NewFile::Written) removeFile(temp);
    if (done == NewFile::Failed) error = cannot + why;
    return done;
}

bool process_alive(long pid) {
    // kill takes 0 and negative numbers as process groups, so they must not reach it.
    if (pid <= 0) return false;
#ifdef _WIN32
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    // A process handle becomes signalled when its process ends, so a wait of 0 that times out
    // means it still runs.
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    // Signal 0 is not delivered, it only tests the id; EPERM means the process exists but belongs
    // to someone else.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

int clean_stale_temps(const std::string& folder, const std::string& name) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(path_from_utf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        // .NAME.PID-N.tmp, as tempBeside makes them.
        const std::string f = path_to_utf8(it->path().filename());
        if (f.size() < 9 || f[0] != '.' || f.compare(f.size() - 4, 4, ".tmp") != 0) continue;
        const std::string_view rest(f.data() + 1, f.size() - 5);
        // Searched from the right, because the target's name may itself hold dots and dashes:
        // .run-1.sav.123-4.tmp splits into run-1.sav, 123 and 4.
        const auto dash = rest.rfind('-');
        const auto dot = rest.rfind('.', dash == std::string_view::npos ? 0 : dash);
        if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0) continue;
        const std::string_view target = rest.substr(0, dot),
                               pid = rest.substr(dot + 1, dash - dot - 1),
                               n = rest.substr(dash + 1);
        const auto digits = [](std::string_view d) {
            return !d.empty() && d.size() < 12 &&
                   d.find_first_not_of("0123456789") == std::string_view::npos;
        };
        if (!digits(pid) || !digits(n) || (!name.empty() && target != name)) continue;
        const long id = std::stol(std::string(pid));
        // This process's own files may belong to a write under way. An id since taken over by
        // another program counts as alive, so that file stays.
        if (id == ownPid() || process_alive(id)) continue;
        std::error_code e;
        if (!fs::is_regular_file(fs::symlink_status(it->path(), e))) continue;
        if (fs::remove(it->path(), e)) ++removed;
    }
    return removed;
}

// Asks without blocking, about every 10 ms until the deadline. The clock is looked at after an
// attempt, so a waitSeconds of 0 still tries once. A lock this object already holds is let go
// first, so after a failure it holds none.
bool FileLock::lock(const std::string& path, double waitSeconds) {
    unlock();
    const fs::path p = path_from_utf8(path);
#ifdef _WIN32
    const int fd = _wopen(p.c_str(), _O_RDWR | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    // O_CLOEXEC matters to the lock: a program started with a copy of the descriptor would keep it
    // held.
    const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
#endif
    if (fd < 0) return false;
#ifndef _WIN32
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        closeFile(fd);
        return false;
    }
#endif
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    for (;;) {
#if defined(_WIN32)
        OVERLAPPED at{};
        const bool got =
            LockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd)),
                       LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
#elif defined(__EMSCRIPTEN__)
        const bool got = true;
#else
        const bool got = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
#endif
        if (got) {
            fd_ = fd;
            return true;
        }
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    closeFile(fd);
    return false;
}

void FileLock::unlock() {
    if (fd_ < 0) return;
    closeFile(fd_);  // closing lets go of the lock
    fd_ = -1;
}

// The file must exist already, as nothing is created here. The members are set only after the
// checks pass, so a failed open leaves the object closed, with any earlier file let go.
bool FileInPlace::open(const std::string& path, std::string& error) {
    close();
    const fs::path p = path_from_utf8(path);
#ifdef _WIN32
    const int fd = _wopen(p.c_str(), _O_WRONLY | _O_BINARY);
    struct _stat64 st {};
    const bool regular = fd >= 0 && _fstat64(fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
#else
    const int fd = ::open(p.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
#endif
    if (!regular) {
        error = "cannot write " + path + ": " +
                (fd < 0 ? reason(errno) : std::string("it is not a regular file"));
        if (fd >= 0) closeFile(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    // writeAt keeps this length up to date by itself, which holds as long as nothing else changes
    // the file's length.
    size_ = static_cast<unsigned long long>(st.st_size);
    return true;
}

// Writes first and cuts afterwards, so the old tail goes only once the new bytes are in. With a
// size of 100, 10 bytes at offset 20 end at 30, and the file is cut to 30. Nothing is forced to
// the disk until sync is called.
bool FileInPlace::writeAt(unsigned long long offset, std::string_view bytes, std::string& error) {
    bool ok = fd_ >= 0;
#ifdef _WIN32
    ok = ok && _lseeki64(fd_, static_cast<long long>(offset), SEEK_SET) >= 0 &&
         writeAllNoSync(fd_, bytes);
    const unsigned long long end = offset + bytes.size();
    if (ok && end < size_) ok = _chsize_s(fd_, static_cast<long long>(end)) == 0;
#else
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    const unsigned long long end = offset + bytes.size();
    if (ok && end < size_) ok = ::ftruncate(fd_, static_cast<off_t>(end)) == 0;
#endif
    if (!ok) {
        error = "cannot write " + path_ + ": " + reason(fd_ < 0 ? EBADF : errno);
        return false;
    }
    size_ = end;
    return true;
}

bool FileInPlace::sync(std::string& error) {
    if (fd_ >= 0 && syncFile(fd_) == 0) return true;
    error = "cannot write " + path_ + ": " + reason(fd_ < 0 ? EBADF : errno);
    return false;
}

// path_ stays, so an error from a later call on the closed object still names the last file.
void FileInPlace::close() {
    if (fd_ >= 0) closeFile(fd_);
    fd_ = -1;
}

bool write_stdout(std::string_view text, std::string& error) {
    // Cleared so that a failure which sets no errno falls back to EIO and not to an old value.
    // ferror also brings up an error left by an earlier write to stdout.
    errno = 0;
    const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                    std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!ok) error = "cannot write to standard output: " + reason(errno ? errno : EIO);
    return ok;
}

}  // namespace rt
