// Whole runs of the game inside the test process, as a test or a tool makes them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/options.h"
#include "app/replay.h"
#include "app/runner.h"
#include "core/display_prefs.h"
#include "game/state.h"
#include "player/par_player.h"
#include "support/harness.h"

namespace {

// A farm morning with shots fired, sounds played and particles thrown: every
// kind of handle the world gives out.
constexpr const char* kBusyMorning =
    "nightacre-replay 1\nseed 7\nroom room_farm\n"
    "0 mouse 700 300\n5 key 50 down\n6 key 50 up\n10 button 1 down\n"
    "100 key 68 down\n160 key 68 up\n161 mouse 300 200\n200 button 1 up\n"
    "210 key 87 down\n230 key 87 up\n240 key 32 down\n241 key 32 up\n"
    "250 key 51 down\n251 key 51 up\n255 button 1 down\n330 button 1 up\nend 360\n";

std::string checksumOfRun(const app::Options& o) {
    testing::internal::CaptureStdout();
    const int rc = app::run(o, NA_TEST_BINARY);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << out;
    const auto at = out.find("checksum ");
    return at == std::string::npos ? out : out.substr(at + 9, 16);
}

TEST(Runs, TwoIdenticalRunsInOneProcessEndWithOneChecksum) {
    const std::string replay =
        testing::TempDir() + "nightacre_runs_busy." + std::to_string(getpid()) + ".replay";
    std::ofstream(replay, std::ios::binary) << kBusyMorning;
    setenv("NIGHTACRE_DATA_DIR", NA_TEST_ASSET_DIR, 1);
    app::Options o;
    o.headless = true;
    o.replay = replay;
    const std::string first = checksumOfRun(o);
    ASSERT_EQ(first.size(), 16u) << first;
    EXPECT_EQ(checksumOfRun(o), first);
    EXPECT_EQ(checksumOfRun(o), first);
    std::filesystem::remove(replay);
}

// "flash calm" changes the picture only: through a night in which the player
// is hit again and again, drawn as a window draws it, the state is the same
// either way at every step the player flashes (where a recording may end).
TEST(Runs, ACalmFlashLeavesTheChecksumAlone) {
    std::string err;
    const auto night = app::loadReplay(NA_SOURCE_DIR "/tests/golden/first_night.replay", err);
    ASSERT_TRUE(night) << err;
    std::vector<std::uint64_t> sums[2];
    for (bool calm : {false, true}) {
        displayPrefs.calmFlash = calm;
        test::Game g({.room = night->room, .seed = night->seed, .drawn = true});
        app::applyReplayStart(*night);
        std::size_t next = 0;
        while (rt::world_step_count() < night->endStep && sums[calm].size() < 200) {
            app::feedReplay(*night, next, rt::world_step_count(), rt::world_input);
            g.step();
            if (auto* p = test::find<par_player>(); p && p->invulnerable > 0)
                sums[calm].push_back(game::state_checksum());
        }
        EXPECT_EQ(sums[calm].size(), 200u) << "the player was hit too seldom to tell";
    }
    displayPrefs.calmFlash = false;
    EXPECT_EQ(sums[1], sums[0]);
}

}  // namespace
