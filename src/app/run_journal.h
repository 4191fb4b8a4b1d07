#pragma once
// A played run's input, written to a file in the state folder as it is played,
// so that a quit, a crash or a power cut costs at most its last second. The
// file is a replay like any other: the run's header, its events, and an
// 'end N' (with the checksum of step N when the game had it at hand) for the
// last step it stood in the field, which the game moves on as the run goes.
// One game at a time keeps it, under its lock.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/replay.h"
#include "runtime/files.h"

namespace app {

class RunJournal {
  public:
    // Takes the journal's lock for as long as this game runs. False when
    // another game holds it (or its folder cannot be made): nothing here then
    // touches the file.
    bool begin(const std::string& path);
    bool usable() const { return lock_.held(); }
    const std::string& path() const { return path_; }
    // A journal is there (left by an earlier game, or by this one).
    bool exists() const;
    // What of the journal is whole (see parseJournal); `note` says what was not.
    std::optional<Replay> load(std::string& note, std::string& error) const;

    // Writes it anew, aside and renamed: the header, `events` (each before
    // `step`), and its end at `step`; appends follow.
    bool start(const Replay& header, const std::vector<ReplayEvent>& events, long step,
               std::optional<std::uint64_t> checksum, std::string& error);
    bool writing() const { return file_.isOpen(); }
    // Adds `events` (each before `step`) and moves the end to `step`: one
    // write over the old end, which a crash cuts at worst mid-line.
    bool append(const std::vector<ReplayEvent>& events, long step,
                std::optional<std::uint64_t> checksum, std::string& error);
    bool sync(std::string& error);  // to the disk
    // The run's game is over: nothing to continue, the file goes.
    void end();

  private:
    std::string path_;
    rt::FileLock lock_;
    rt::FileInPlace file_;
    unsigned long long endAt_ = 0;  // where the 'end' line starts
};

}  // namespace app
