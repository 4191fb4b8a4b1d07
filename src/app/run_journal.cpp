/*
 * Keeps a replay on disk that a successful write leaves closed by an 'end' line. start() writes
 * the whole file and remembers where that line begins; append() writes over it with more events
 * and a new end. begin() comes first, as start(), exists() and end() leave the file alone without
 * its lock.
 */
#include "app/run_journal.h"

#include <filesystem>
#include <system_error>

#include "app/kept_file.h"
#include "runtime/paths.h"

namespace app {

bool RunJournal::begin(const std::string& path) {
    path_ = path;
    std::error_code ec;
    std::filesystem::create_directories(rt::path_from_utf8(path).parent_path(), ec);
    return lock_.lock(lock_path_for(path), 0);
}

bool RunJournal::exists() const {
    std::error_code ec;
    return usable() && std::filesystem::exists(rt::path_from_utf8(path_), ec);
}

std::optional<Replay> RunJournal::load(std::string& note, std::string& error) const {
    std::string text;
    if (!rt::file_read(path_, rt::kMaxReplayBytes, text, error)) return std::nullopt;
    return parseJournal(text, path_, note, error);
}

bool RunJournal::start(const Replay& header, const std::vector<ReplayEvent>& events, long step,
                       std::optional<std::uint64_t> checksum, std::string& error) {
    // The write below renames a new file into place; a handle left open would still point at the
    // old one.
    file_.close();
    if (!usable()) return false;
    std::string text = formatReplayHeader(header);
    for (const ReplayEvent& e : events) appendReplayEvent(text, e);
    endAt_ = text.size();
    text += formatReplayEnd(static_cast<int>(step), checksum);
    return rt::file_write(path_, text, error) && file_.open(path_, error);
}

bool RunJournal::append(const std::vector<ReplayEvent>& events, long step,
                        std::optional<std::uint64_t> checksum, std::string& error) {
    if (!file_.isOpen()) return false;
    std::string text;
    for (const ReplayEvent& e : events) appendReplayEvent(text, e);
    const std::size_t eventBytes = text.size();
    text += formatReplayEnd(static_cast<int>(step), checksum);
    if (!file_.writeAt(endAt_, text, error)) return false;
    // Moves past the events only, and only once written: from 200, 30 bytes of events put the next
    // append at 230.
    endAt_ += eventBytes;
    return true;
}

bool RunJournal::sync(std::string& error) {
    // No open file counts as success.
    return !file_.isOpen() || file_.sync(error);
}

void RunJournal::end() {
    file_.close();
    if (!usable()) return;
    std::error_code ec;
    std::filesystem::remove(rt::path_from_utf8(path_), ec);
}

}  // namespace app
