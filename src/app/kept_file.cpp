#include "app/kept_file.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "runtime/files.h"
#include "runtime/paths.h"

namespace app {
namespace {
constexpr double kLockWaitSeconds = 2;  // another game holds it for a moment only
}

std::string lock_path_for(const std::string& path) {
    const std::filesystem::path p = rt::path_from_utf8(path);
    std::filesystem::path name = ".";
    name += p.filename();
    name += ".lock";
    return rt::path_to_utf8(p.parent_path() / name);
}

bool update_kept_file(const std::string& path, std::string_view header, std::size_t maxBytes,
                      const std::function<bool(rt::KeyedText&)>& change, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path target = rt::path_from_utf8(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Without the lock (a folder without locks, a game that hangs holding it) the
    // merge still keeps all but a write made in the same moment.
    rt::FileLock lock;
    lock.lock(lock_path_for(path), kLockWaitSeconds);
    std::string text;
    if (fs::exists(fs::symlink_status(target, ec)) && !rt::file_read(path, maxBytes, text, error))
        return false;
    std::optional<rt::KeyedText> kept = rt::KeyedText::parse(text, header);
    const bool damaged = !kept && !text.empty();
    if (!kept) kept.emplace(header);
    if (!change(*kept)) return true;
    if (damaged) {
        const std::string aside = path + ".damaged";
        if (!rt::file_write(aside, text, error)) return false;
        std::cerr << "nightacre: " << path
                  << " is not a file of the game's (its first line is not '" << header
                  << "'); it is kept as " << aside << " and begun afresh\n";
    }
    return rt::file_write(path, kept->text(), error);
}

}  // namespace app
