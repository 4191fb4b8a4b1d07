// A played run journaled as it goes: cut anywhere (a crash, a power cut) it
// continues to the state of its last whole step, it follows the run through
// the menu, the game over ends it, one game at a time keeps it, and the
// records another game kept meanwhile stay.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/replay.h"
#include "app/run_keeper.h"
#include "app/runner.h"
#include "core/registry.h"
#include "core/run_memory.h"
#include "core/run_stats.h"
#include "game/game.h"
#include "game/state.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "support/file_text.h"
#include "support/harness.h"
#include "support/scratch.h"

namespace fs = std::filesystem;

namespace {

using test::slurp;
using test::spit;

constexpr std::uint64_t kSeed = 11;
using Kind = rt::InputEvent::Kind;

// The step a journal cut after `part` continues at, read without the game's
// parser: its 'end' when that line came whole, else the step of the last whole
// event line (whose step may have lost events, and is not played).
long wholeStep(const std::string& part) {
    long step = 0;
    std::istringstream in(part.substr(0, part.rfind('\n') + 1));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("end ", 0) == 0) return std::stol(line.substr(4));
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') step = std::stol(line);
    }
    return step;
}

class Journal : public testing::Test {
  protected:
    Journal() : game_({.room = "room_farm", .seed = kSeed}) {
        header_.seed = kSeed;
        header_.room = "room_farm";
    }
    ~Journal() override { fs::remove_all(base_); }

    rt::KeptFolders folders(const std::string& name) const {
        const std::string d = (base_ / name).string();
        return {d, d, d + "/runs", ""};
    }
    void input(app::RunKeeper& k, const rt::InputEvent& e) {
        k.keep(rt::world_step_count(), e);
        rt::world_input(e);
    }
    void step(app::RunKeeper& k, int n = 1) {
        for (int i = 0; i < n; ++i) {
            rt::world_step();
            k.afterStep();
        }
    }
    // About the field: walking, aiming, firing, changing weapons.
    void play(app::RunKeeper& k, int steps) {
        for (int s = 0; s < steps; ++s) {
            if (s % 7 == 0)
                input(k, {Kind::Mouse, 0, false, 300.0 + (s * 13) % 500, 150.5 + (s * 7) % 300});
            if (s % 90 == 10) input(k, {Kind::Key, 68, true, 0, 0});
            if (s % 90 == 50) input(k, {Kind::Key, 68, false, 0, 0});
            if (s % 90 == 55) input(k, {Kind::Key, 83, true, 0, 0});
            if (s % 90 == 80) input(k, {Kind::Key, 83, false, 0, 0});
            if (s % 40 == 20) input(k, {Kind::Button, 1, true, 0, 0});
            if (s % 40 == 30) input(k, {Kind::Button, 1, false, 0, 0});
            if (s % 200 == 150) input(k, {Kind::Key, 50, true, 0, 0});
            if (s % 200 == 152) input(k, {Kind::Key, 50, false, 0, 0});
            step(k);
        }
    }
    // As the session starts a continued run: its header becomes the run's.
    std::function<void(const app::Replay&)> restart() {
        return [this](const app::Replay& r) {
            header_.seed = r.seed;
            header_.room = r.room;
            header_.musicVolume = r.musicVolume;
            header_.effectsVolume = r.effectsVolume;
            rt::world_reset();
            std::string err;
            ASSERT_TRUE(game::setup(err)) << err;
            game::set_start_room(rt::room_find(r.room));
            rt::random_force_seed(true, r.seed);
            app::applyReplayAssists(r);
            rt::world_start(0);
            app::applyReplayStart(r);
        };
    }
    // The state of a run at `step` with nothing else from its journal.
    std::string stateAt(const app::Replay& run, long step) {
        restart()(run);
        std::size_t next = 0;
        while (rt::world_step_count() < step) {
            app::feedReplay(run, next, rt::world_step_count(), rt::world_input);
            rt::world_step();
        }
        return game::state_dump_json();
    }
    static std::optional<app::Replay> parsed(const fs::path& p, std::string& note) {
        std::string err;
        auto r = app::parseJournal(slurp(p), p.string(), note, err);
        EXPECT_TRUE(r) << err;
        return r;
    }

    const fs::path base_ = test::scratch_dir() / "journal";
    test::Game game_;
    app::Replay header_;
};

// Continued whole (resume()) and a frame at a time, by turns.
TEST_F(Journal, CutAnywhereItContinuesToTheStateOfItsLastWholeStep) {
    std::string text;
    {
        app::RunKeeper played(header_);
        played.begin(folders("played"), true);
        play(played, 900);
        played.finish();
        text = slurp(base_ / "played" / "journal.replay");
    }
    std::string note;
    const auto full = parsed(base_ / "played" / "journal.replay", note);
    ASSERT_TRUE(full);
    EXPECT_EQ(note, "");
    EXPECT_EQ(full->endStep, 900);
    EXPECT_TRUE(full->checksum);
    ASSERT_GT(full->events.size(), 200u);

    const std::size_t body = text.find("\n0 ") + 1, end = text.find("\nend ") + 1;
    std::vector<std::size_t> cuts = {
        text.size(), text.size() - 1, end, end + 3, text.find("checksum") + 4, body, body + 5};
    std::mt19937 rng(3);
    for (int i = 0; i < 16; ++i)
        cuts.push_back(std::uniform_int_distribution<std::size_t>(body, end)(rng));
    int run = 0;
    for (std::size_t cut : cuts) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut) + " of " + std::to_string(text.size()));
        const std::string part = text.substr(0, cut);
        const fs::path dir = base_ / ("cut" + std::to_string(run++));
        spit(dir / "journal.replay", part);
        app::RunKeeper keeper(header_);
        keeper.begin(folders(dir.filename().string()), true);
        ASSERT_TRUE(keeper.canContinue());
        std::vector<rt::InputEvent> meanwhile;
        bool open = false;
        std::string err;
        ::testing::internal::CaptureStderr();
        if (run % 2) {
            ASSERT_TRUE(keeper.resume(nullptr, restart(), meanwhile, open, err)) << err;
        } else {  // a frame at a time, as a browser's frames drive it, 32 steps a slice
            ASSERT_TRUE(keeper.beginResume(restart(), err)) << err;
            while (keeper.resumeFrame(nullptr, meanwhile, 0)) {
            }
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        const long want = wholeStep(part);
        ASSERT_EQ(rt::world_step_count(), want);
        // Said once, with the file and its line, when anything was left out.
        if (cut == text.size()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(said.find("nightacre: " + (dir / "journal.replay").string() + ":"), 0u)
                << said;
            EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        }
        // From here it is whole again, and goes on as the run goes on.
        std::string again;
        const auto rewritten = parsed(dir / "journal.replay", again);
        ASSERT_TRUE(rewritten);
        EXPECT_EQ(again, "");
        EXPECT_EQ(rewritten->endStep, want);
        EXPECT_EQ(rewritten->checksum, game::state_checksum());
        const std::string resumed = game::state_dump_json();
        EXPECT_EQ(stateAt(*full, want), resumed);
    }
    // Not even its header whole: nothing to continue, and said so.
    spit(base_ / "header" / "journal.replay", text.substr(0, 12));
    app::RunKeeper keeper(header_);
    keeper.begin(folders("header"), true);
    std::vector<rt::InputEvent> meanwhile;
    bool open = false;
    std::string err;
    EXPECT_FALSE(keeper.resume(nullptr, restart(), meanwhile, open, err));
    EXPECT_NE(err.find("cannot be continued"), std::string::npos) << err;
    EXPECT_FALSE(keeper.canContinue());
}

// A power cut: the disk kept the file's length but not all of its last writes.
TEST_F(Journal, ZerosWhereTheLastWritesWereAreAsACut) {
    std::string text;
    {
        app::RunKeeper played(header_);
        played.begin(folders("played"), true);
        play(played, 400);
        played.finish();
        text = slurp(base_ / "played" / "journal.replay");
    }
    // One line in the middle is zeros, the lines after it as they were written.
    const std::size_t from = text.rfind('\n', text.size() / 2) + 1, to = text.find('\n', from);
    std::string damaged = text;
    std::fill(damaged.begin() + static_cast<long>(from), damaged.begin() + static_cast<long>(to),
              '\0');
    spit(base_ / "zeros" / "journal.replay", damaged);
    app::RunKeeper keeper(header_);
    keeper.begin(folders("zeros"), true);
    std::vector<rt::InputEvent> meanwhile;
    bool open = false;
    std::string err, note;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(keeper.resume(nullptr, restart(), meanwhile, open, err)) << err;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("\\x00"), std::string::npos) << said;
    const auto full = app::parseJournal(text, "j", note, err);
    ASSERT_TRUE(full) << err;
    const long want = wholeStep(text.substr(0, from));
    EXPECT_EQ(rt::world_step_count(), want);
    const std::string resumed = game::state_dump_json();
    EXPECT_EQ(stateAt(*full, want), resumed);
}

TEST_F(Journal, ItFollowsTheRunThroughTheMenuAndTheGameOverEndsIt) {
    app::RunKeeper keeper(header_);
    keeper.begin(folders("life"), true);
    const fs::path journal = base_ / "life" / "journal.replay";
    EXPECT_FALSE(keeper.canContinue()) << "nothing journaled yet";
    play(keeper, 300);
    ASSERT_TRUE(fs::exists(journal)) << "written from the run's first step in the field";
    EXPECT_FALSE(keeper.canContinue()) << "the run is in the field";

    // Escape goes to the menu, and the run is not thrown away.
    const long left = rt::world_step_count();
    const std::string before = game::state_dump_json();
    input(keeper, {Kind::Key, 27, true, 0, 0});
    step(keeper);
    input(keeper, {Kind::Key, 27, false, 0, 0});
    step(keeper, 30);
    ASSERT_EQ(rt::room, core::kRoomMenu);
    std::string note;
    auto r = parsed(journal, note);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->endStep, left) << "its end is its last step in the field";
    ASSERT_TRUE(keeper.canContinue());
    std::vector<rt::InputEvent> meanwhile;
    bool open = false;
    std::string err;
    ASSERT_TRUE(keeper.resume(nullptr, restart(), meanwhile, open, err)) << err;
    EXPECT_EQ(rt::world_step_count(), left);
    EXPECT_EQ(game::state_dump_json(), before);
    EXPECT_FALSE(keeper.canContinue());

    // Another game beat a record meanwhile, and a newer game keeps a line of its own.
    spit(base_ / "life" / "records.txt", "nightacre-records 1\nbest-day 50\nfirst-farm 1\n");
    for (int i = 0; i < 40000 && run_stats().ended == 0; ++i) step(keeper);
    ASSERT_EQ(run_stats().ended, 1) << "the game did not end";
    EXPECT_FALSE(fs::exists(journal)) << "the game over ends the journal";
    EXPECT_FALSE(keeper.canContinue());
    // Day 1, no money, no kills: it beat nothing, and the file is as the other game left it.
    const RunMemory& m = run_memory();
    EXPECT_TRUE(m.beaten.empty()) << m.beaten.front();
    EXPECT_EQ(slurp(base_ / "life" / "records.txt"),
              "nightacre-records 1\nbest-day 50\nfirst-farm 1\n");
    EXPECT_EQ(m.records.bestDay, 50);
}

TEST_F(Journal, OneGameAtATimeKeepsIt) {
    app::RunKeeper first(header_);
    first.begin(folders("two"), true);
    play(first, 120);
    first.finish();
    const fs::path journal = base_ / "two" / "journal.replay";
    const std::string kept = slurp(journal);
    app::RunKeeper second(header_);
    ::testing::internal::CaptureStderr();
    second.begin(folders("two"), true);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(
        said.find("the run is not journaled: another game keeps its run in " + journal.string()),
        std::string::npos)
        << said;
    EXPECT_FALSE(second.canContinue()) << "the first game's run is its own";
    play(second, 120);
    second.finish();
    EXPECT_EQ(slurp(journal), kept);
}

// Older games kept the records and the saved runs in the settings folder:
// they move once to the state and data folders, merged where one is there
// already; and what writers killed mid-write left goes.
TEST_F(Journal, OlderFilesMoveOnceAndNothingIsLost) {
    const fs::path old = base_ / "config", state = base_ / "state", data = base_ / "data";
    spit(old / "records.txt", "nightacre-records 1\nbest-day 4\nmost-kills 90\n");
    spit(state / "records.txt", "nightacre-records 1\nbest-day 9\nmost-kills 3\n");
    spit(old / "runs" / "2024-01-02_10-00-00.replay", "first");
    spit(old / "runs" / "2024-01-02_10-00-01.replay", "second");
    spit(data / "runs" / "2024-01-02_10-00-01.replay", "another, already there");
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string stale = ".settings.txt." + std::to_string(child) + "-0.tmp";
    spit(old / stale, "half a file");
    const rt::KeptFolders f{old.string(), state.string(), (data / "runs").string(), old.string()};
    ::testing::internal::CaptureStderr();
    {
        app::RunKeeper keeper(header_);
        keeper.begin(f, true);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("moved from " + old.string() + " the records to " +
                        (state / "records.txt").string() + ", 2 saved runs to " +
                        (data / "runs").string()),
              std::string::npos)
        << said;
    EXPECT_EQ(slurp(state / "records.txt"), "nightacre-records 1\nbest-day 9\nmost-kills 90\n");
    EXPECT_EQ(slurp(data / "runs" / "2024-01-02_10-00-00.replay"), "first");
    EXPECT_EQ(slurp(data / "runs" / "2024-01-02_10-00-01.replay"), "another, already there");
    EXPECT_EQ(slurp(data / "runs" / "2024-01-02_10-00-01-2.replay"), "second");
    EXPECT_FALSE(fs::exists(old / "records.txt"));
    EXPECT_FALSE(fs::exists(old / "runs"));
    EXPECT_FALSE(fs::exists(old / stale));
    ::testing::internal::CaptureStderr();
    {
        app::RunKeeper keeper(header_);
        keeper.begin(f, true);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said once";
}

}  // namespace
