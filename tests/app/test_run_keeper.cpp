// What a played run keeps of itself: a game watched again ends on the state it
// left, at any point after the game over, and a saved run replays in the game
// itself with its checksum.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/run_keeper.h"
#include "core/assists.h"
#include "core/run_memory.h"
#include "core/run_stats.h"
#include "game/game.h"
#include "game/state.h"
#include "runtime/platform.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "support/file_text.h"
#include "support/harness.h"

namespace {

using test::slurp;

// A window nobody looks at, drawn to as a real one is. Its first poll brings
// R let go; once it has shown `quietFrames` frames of the watch's last seconds
// (not of its progress), every poll brings a key press, which cuts them short.
class FakeWindow final : public rt::PlatformWindow {
  public:
    explicit FakeWindow(const app::RunKeeper& keeper) : keeper_(keeper) {}
    int quietFrames = 3;
    int shown = 0, presents = 0, polls = 0;
    void setFullscreen(bool) override {}
    bool fullscreen() const override { return false; }
    void setCursorVisible(bool) override {}
    bool pollEvents(std::vector<rt::InputEvent>& out) override {
        if (polls++ == 0) out.push_back({rt::InputEvent::Kind::Key, 82, false, 0, 0});
        if (shown >= quietFrames) out.push_back({rt::InputEvent::Kind::Key, 32, true, 0, 0});
        return true;
    }
    bool away() const override { return false; }
    void windowedSize(int& w, int& h) const override { w = 960, h = 512; }
    rt::GamepadState gamepad() const override { return {}; }
    bool lost() const override { return false; }
    rt::Renderer& renderer() override { return renderer_; }
    void present() override {
        ++presents;
        if (keeper_.watching() && !keeper_.unseen()) ++shown;
    }

  private:
    const app::RunKeeper& keeper_;
    test::DrawnNowhere renderer_;
};

constexpr std::uint64_t kSeed = 5;

class Kept : public testing::Test {
  protected:
    // Drawn, as a played game is: the watch plays it again unseen.
    Kept() : game_({.room = "room_farm", .seed = kSeed, .drawn = true}) {
        header_.seed = kSeed;
        header_.room = "room_farm";
        std::filesystem::remove_all(dir_);  // a new player's folders
        keeper_.begin({dir_.string(), dir_.string(), (dir_ / "runs").string(), ""}, true);
    }
    ~Kept() override { std::filesystem::remove_all(dir_); }

    void input(const rt::InputEvent& e) {
        keeper_.keep(rt::world_step_count(), e);
        rt::world_input(e);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            rt::world_step();
            keeper_.afterStep();
        }
    }
    // Walks a little, then stands in the field until the night's aliens end the game.
    void playToTheGameOver() {
        input({rt::InputEvent::Kind::Mouse, 0, false, 600, 250});
        input({rt::InputEvent::Kind::Key, 68, true, 0, 0});
        step(40);
        input({rt::InputEvent::Kind::Mouse, 0, false, 610.5, 260.25});
        input({rt::InputEvent::Kind::Mouse, 0, false, 620, 270});  // two moves in one step
        input({rt::InputEvent::Kind::Key, 68, false, 0, 0});
        for (int i = 0; i < 40000 && run_stats().ended == 0; ++i) step();
        ASSERT_EQ(run_stats().ended, 1) << "the game did not end";
    }
    static void restart() {
        rt::world_reset();
        std::string err;
        ASSERT_TRUE(game::setup(err)) << err;
        game::set_start_room(rt::room_find("room_farm"));
        rt::random_force_seed(true, kSeed);
        rt::world_start(0);
    }

    // One folder a test: ctest runs the cases side by side, each a process of its own.
    const std::filesystem::path dir_ =
        std::filesystem::path(testing::TempDir()) /
        (std::string("nightacre_kept_") +
         testing::UnitTest::GetInstance()->current_test_info()->name());
    test::Game game_;
    app::Replay header_;
    app::RunKeeper keeper_{header_};
};

// What a saved run gives the game itself: its exit code and what it printed.
int replayInTheGame(const std::string& file, std::string& out) {
    const std::string cmd =
        std::string("'") + NA_TEST_BINARY + "' --headless --replay '" + file + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whole (watch()), and a frame at a time as a browser's frames drive it, the
// unseen part in slices of no time at all (32 steps).
TEST_F(Kept, AGameWatchedAgainEndsOnTheStateItLeftAtEveryCutPoint) {
    playToTheGameOver();
    const long ahead = rt::world_step_count() - app::RunKeeper::kWatchSteps;
    for (int after : {0, 1, 45, 300}) {
        step(after);
        input({rt::InputEvent::Kind::Mouse, 0, false, 100.0 + after, 300});  // still to be taken
        const std::string before = game::state_dump_json();
        for (bool byFrames : {false, true}) {
            SCOPED_TRACE(std::to_string(after) + " steps after, " +
                         (byFrames ? "by frames" : "whole"));
            FakeWindow window(keeper_);
            run_memory().watchAsked = true;
            ASSERT_TRUE(keeper_.watchAsked());
            std::vector<rt::InputEvent> meanwhile;
            if (byFrames) {
                ASSERT_TRUE(keeper_.beginWatch(restart));
                int frames = 0;
                for (; keeper_.watchFrame(window, meanwhile, 0); ++frames)
                    if (!keeper_.unseen())
                        rt::platform_sleep(
                            keeper_.watchPacer().secondsUntilNext(rt::platform_seconds()));
                EXPECT_GT(frames, ahead / 32) << "the run-ahead took a frame a slice";
                EXPECT_TRUE(keeper_.endWatch(window, meanwhile));
            } else {
                EXPECT_TRUE(keeper_.watch(window, restart, meanwhile));
            }
            ASSERT_EQ(meanwhile.size(), 1u)
                << "the release is the game's, the press only cut the watch";
            EXPECT_FALSE(meanwhile[0].down);
            EXPECT_FALSE(keeper_.watchAsked());
            EXPECT_FALSE(keeper_.watching());
            EXPECT_EQ(window.shown, window.quietFrames + 1)
                << "the last seconds were shown, then cut";
            EXPECT_EQ(game::state_dump_json(), before);
        }
        step();  // the step to come takes its input as it would have
    }
}

TEST_F(Kept, ASavedRunReplaysInTheGameWithItsChecksum) {
    playToTheGameOver();
    step(10);
    // Links planted at the names the next saves would take lead nowhere: no
    // save is written through them, and none takes their name.
    namespace fs = std::filesystem;
    const fs::path runs = dir_ / "runs", target = dir_ / "planted.txt";
    fs::create_directories(runs);
    std::ofstream(target) << "not a run";
    for (int ahead = 0; ahead < 3; ++ahead) {
        const std::time_t t = std::time(nullptr) + ahead;
        char name[64];
        std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S.replay", std::localtime(&t));
        fs::create_symlink(target, runs / name);
    }
    std::string saved[2];
    for (std::string& said : saved) {
        run_memory().saveAsked = true;
        step();
        said = run_memory().saved;
        ASSERT_EQ(said.rfind("Saved to ", 0), 0u) << said;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(said.substr(9)))) << said;
    }
    EXPECT_NE(saved[0], saved[1]) << "two saves in one second are two files";
    std::ifstream planted(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(planted), {}), "not a run");
    const std::string file = saved[1].substr(9);
    EXPECT_EQ(std::filesystem::path(file).parent_path().filename(), "runs");
    std::string out;
    EXPECT_EQ(replayInTheGame(file, out), 0) << out;
    EXPECT_NE(out.find("checksum " + game::checksum_hex(game::state_checksum())), std::string::npos)
        << out;
}

TEST_F(Kept, TheFirstFarmsHintShowsOnceAndTheRecordsRememberIt) {
    step();
    EXPECT_TRUE(run_memory().hintShowing);
    EXPECT_NE(slurp(dir_ / "records.txt").find("\nfirst-farm-hint 1\n"), std::string::npos)
        << "remembered at once, before any game over";
    // The next run, and any game after this one, shows it no more.
    app::RunKeeper next{header_};
    next.begin({dir_.string(), dir_.string(), (dir_ / "runs").string(), ""}, false);
    EXPECT_FALSE(run_memory().hintShowing);
    next.afterStep();
    EXPECT_FALSE(run_memory().hintShowing);
    EXPECT_EQ(run_memory().records.firstFarmHint, 1);
}

// A game with an assist switched on in it keeps no record and says so; its
// run replays in the game with its assists, to its checksum.
TEST_F(Kept, AGameWithAssistsKeepsNoRecordAndItsRunReplaysWithThem) {
    const auto option = [](core::AssistOption o, bool on) {
        return rt::InputEvent{rt::InputEvent::Kind::Option, static_cast<int>(o), false,
                              on ? 1.0 : 0.0, 0};
    };
    input(option(core::AssistOption::invincible, true));
    step(600);
    EXPECT_TRUE(core::assists.invincible);
    input(option(core::AssistOption::invincible, false));
    playToTheGameOver();
    EXPECT_TRUE(run_stats().assisted.invincible) << "it was on in this game";
    EXPECT_TRUE(run_memory().beaten.empty());
    EXPECT_EQ(slurp(dir_ / "records.txt").find("best-day"), std::string::npos);
    run_memory().saveAsked = true;
    step();
    const std::string said = run_memory().saved;
    ASSERT_EQ(said.rfind("Saved to ", 0), 0u) << said;
    const std::string run = slurp(said.substr(9));
    EXPECT_NE(run.find(" assist-invincible 1\n"), std::string::npos) << run;
    EXPECT_NE(run.find(" assist-invincible 0\n"), std::string::npos) << run;
    std::string out;
    EXPECT_EQ(replayInTheGame(said.substr(9), out), 0) << out;
    EXPECT_NE(out.find("checksum " + game::checksum_hex(game::state_checksum())), std::string::npos)
        << out;
}

TEST_F(Kept, AnHourOfInputStaysWithinAFewMegabytes) {
    app::RunInput in;
    for (long s = 0; s < 216000; ++s) {
        in.keep(s, {rt::InputEvent::Kind::Mouse, 0, false, double(s % 960), 300});
        in.keep(s, {rt::InputEvent::Kind::Mouse, 0, false, double(s % 960) + 0.5, 301});
        if (s % 30 == 0) in.keep(s, {rt::InputEvent::Kind::Button, 1, s % 60 == 0, 0, 0});
    }
    EXPECT_EQ(in.size(), 216000u + 7200u);
    EXPECT_LT(in.bytes(), 8u << 20);
}

}  // namespace
