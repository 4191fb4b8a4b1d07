// The golden replays in this folder, each against its committed trace and the
// real game binary; and the machinery that says where a changed run went wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay.h"
#include "golden/golden.h"
#include "support/dump_diff.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

using test::slurp;

const fs::path kDir = fs::path(NA_TEST_SOURCE_DIR) / "golden";

// tools/update-golden sets this to write the traces instead of checking them.
bool updating() {
    // Only the exact value 1 switches writing on; unset, empty or 0 leaves the tests checking.
    const char* v = std::getenv("NA_GOLDEN_UPDATE");
    return v && std::string(v) == "1";
}

// The stem becomes part of a parameterized test's name, where GoogleTest accepts only letters,
// digits and underscores.
bool goodName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

std::vector<std::string> stemsWith(const char* ext) {
    std::vector<std::string> out;
    // With an error code a missing folder gives an empty list instead of an exception, and
    // FilesArePaired then fails on that empty list.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kDir, ec))
        if (e.path().extension() == ext) out.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting keeps the test list the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> replayNames() {
    std::vector<std::string> out;
    for (const std::string& s : stemsWith(".replay"))
        if (goodName(s)) out.push_back(s);  // the others fail in FilesArePaired
    return out;
}

// A replay that cannot be read marks the test as failed but does not stop it: the caller goes on
// with a default Replay.
app::Replay load(const std::string& stem) {
    std::string err;
    auto r = app::loadReplay((kDir / (stem + ".replay")).string(), err);
    if (!r) ADD_FAILURE() << err;
    return r ? *r : app::Replay{};
}

TEST(GoldenFiles, FilesArePairedAndNamedForTheTestList) {
    const auto replays = stemsWith(".replay");
    EXPECT_FALSE(replays.empty()) << "no replays in " << kDir;
    for (const std::string& s : replays) {
        EXPECT_TRUE(goodName(s)) << s << ".replay: name it with letters, digits and '_' only";
        // While updating, a new replay may lack its trace, because MatchesItsTraceAndTheGame is
        // the test that writes it.
        if (!updating()) {
            EXPECT_TRUE(fs::exists(kDir / (s + ".trace")))
                << s << ".replay has no trace: write it with tools/update-golden " << s;
        }
    }
    // Tests are made from the .replay files alone, so a trace left without its replay would
    // otherwise go unnoticed.
    for (const std::string& s : stemsWith(".trace"))
        EXPECT_TRUE(fs::exists(kDir / (s + ".replay"))) << s << ".trace has no replay beside it";
}

class Golden : public ::testing::TestWithParam<std::string> {};

// Runs once for each well-named replay. The points come from a golden_trace child and the final
// checksum from the game binary, so neither run inherits state from tests that ran earlier in this
// process.
TEST_P(Golden, MatchesItsTraceAndTheGame) {
    const std::string stem = GetParam();
    const fs::path replayPath = kDir / (stem + ".replay"), tracePath = kDir / (stem + ".trace");
    std::string err;
    const auto played = golden::traceOf(replayPath.string(), err);
    ASSERT_TRUE(played) << err;
    const golden::Trace& actual = *played;

    // The game binary must end where the playback does, or the trace checks a
    // different game from the one that ships.
    const std::string binary = golden::gameChecksum(replayPath.string(), err);
    // Does not stop the test, so the comparison below can still tell at which step the run went
    // wrong. gameChecksum returns an empty string on failure, which never equals a point's
    // checksum, and err then says why.
    EXPECT_EQ(binary, actual.back().checksum)
        << stem << ".replay: the game binary and this test's playback disagree at the end (step "
        << actual.back().step << ")\n"
        << err;

    if (updating()) {
        // Asserted again, this time to stop: opening the stream below truncates the file, so a
        // disagreement has to end the test before the old trace is lost.
        ASSERT_EQ(binary, actual.back().checksum) << "not writing a trace the game does not give";
        std::ofstream(tracePath, std::ios::binary) << golden::formatTrace(actual, stem + ".replay");
        std::cout << "wrote " << tracePath.string() << " (" << actual.size() << " points, checksum "
                  << actual.back().checksum << ")\n";
        return;
    }
    ASSERT_TRUE(fs::exists(tracePath))
        << stem << ".replay has no trace: tools/update-golden " << stem;
    const auto expected = golden::parseTrace(slurp(tracePath), tracePath.string(), err);
    ASSERT_TRUE(expected) << err;
    // The failure text is built only on a mismatch, since explain starts the game binary once or
    // twice to write its dumps.
    if (auto at = golden::firstMismatch(*expected, actual))
        ADD_FAILURE() << golden::explain(replayPath.string(), *expected, actual, *at,
                                         NA_GOLDEN_FAILURES);
}

// Headless, the draw events skip their painting and keep only what they change
// in the game; a window paints. Both must play the same game, or a run recorded
// in a window would not replay headless, nor a watched run end where it was.
TEST_P(Golden, ADrawnRunIsTheSameGameAsAnUnseenOne) {
    const std::string stem = GetParam();
    const fs::path tracePath = kDir / (stem + ".trace");
    // While updating, the file on disk may still be the old trace, so comparing with it would say
    // nothing about this build.
    if (updating() || !fs::exists(tracePath)) GTEST_SKIP() << "no trace to compare with";
    std::string err;
    const auto expected = golden::parseTrace(slurp(tracePath), tracePath.string(), err);
    ASSERT_TRUE(expected) << err;
    // Played inside the test process, unlike the trace in the test above, and with drawing on. The
    // committed trace comes from a headless run, so a mismatch means that painting changed the
    // game or that the game itself has changed.
    const golden::Trace drawn = golden::play(load(stem), true);
    // The index may be one past the end of either trace, hence the size checks: the trace that has
    // run out is shown as "(ended)".
    if (auto at = golden::firstMismatch(*expected, drawn))
        ADD_FAILURE() << stem << ": drawn, the run leaves its trace at point " << *at << ": "
                      << (*at < drawn.size() ? golden::formatPoint(drawn[*at]) : "(ended)")
                      << " instead of "
                      << (*at < expected->size() ? golden::formatPoint((*expected)[*at])
                                                 : "(ended)");
}

// The generator returns the stem itself as the test's name, so one replay can be picked with a
// test filter.
INSTANTIATE_TEST_SUITE_P(Replays, Golden, ::testing::ValuesIn(replayNames()),
                         [](const auto& info) { return info.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Golden);  // FilesArePaired fails an empty folder

// ---- The machinery, on the short menu replay ------------------------------

class GoldenReport : public ::testing::Test {
  protected:
    // Runs once for the whole suite, because each trace costs a child process. If the trace cannot
    // be made, an empty one is stored, so the pointer is set either way. The tests share both
    // objects and change only their own copies.
    static void SetUpTestSuite() {
        replay = new app::Replay(load("menu_credits_farm"));
        std::string err;
        auto t = golden::traceOf((kDir / "menu_credits_farm.replay").string(), err);
        if (!t) ADD_FAILURE() << err;
        trace = new golden::Trace(t ? *t : golden::Trace{});
    }
    static void TearDownTestSuite() {
        delete replay;
        delete trace;
    }
    // Sets `dumps` as well as returning the text, so a test must call this before it looks for
    // dump files. The process id keeps test processes that run side by side out of each other's
    // folder.
    std::string report(const golden::Trace& expected, std::size_t at) {
        dumps = fs::temp_directory_path() / ("nightacre_golden_" + std::to_string(::getpid()));
        return golden::explain((kDir / "menu_credits_farm.replay").string(), expected, *trace, at,
                               dumps.string());
    }
    // A test that never called report has an empty path here, and remove_all then finds nothing to
    // remove.
    void TearDown() override { fs::remove_all(dumps); }

    static inline app::Replay* replay = nullptr;
    static inline golden::Trace* trace = nullptr;
    fs::path dumps;
};

TEST_F(GoldenReport, ThePlaybackTakesAPointEverySecondAndAtTheEnd) {
    // The replay ends at 720, on the farm, having gone through the credits and letters.
    ASSERT_EQ(replay->endStep, 720);
    // 720 / 60 + 1 is 13: the point at step 0 and twelve after it. The end falls on a multiple of
    // kEvery, so it adds no point of its own.
    ASSERT_EQ(trace->size(), 720u / golden::kEvery + 1);
    for (std::size_t i = 0; i < trace->size(); ++i)
        EXPECT_EQ((*trace)[i].step, long(i) * golden::kEvery);
    std::vector<std::string> rooms;
    // Only neighbouring points with the same room are merged, which is why room_menu can appear
    // twice, before and after the credits.
    for (const auto& p : *trace)
        if (rooms.empty() || rooms.back() != p.room) rooms.push_back(p.room);
    EXPECT_EQ(rooms, (std::vector<std::string>{"room_menu", "room_credits", "room_menu",
                                               "room_intro", "room_intro1", "room_farm"}));
}

TEST_F(GoldenReport, AChangedPointNamesTheReplayTheStepAndWhatChanged) {
    golden::Trace expected = *trace;
    // Swaps the first digit for another valid one, so that the checksum differs whatever the
    // replay gives.
    expected[5].checksum[0] = expected[5].checksum[0] == '0' ? '1' : '0';
    // Index 5 is step 300 and the last match, index 4, is step 240; the report and the dump names
    // below use these two steps.
    ASSERT_EQ(golden::firstMismatch(expected, *trace), 5u);
    const std::string r = report(expected, 5);
    EXPECT_NE(r.find("menu_credits_farm.replay: the state has changed by step 300 (it still "
                     "matched at step 240)"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("expected " + golden::formatPoint(expected[5])), std::string::npos) << r;
    EXPECT_NE(r.find("got      " + golden::formatPoint((*trace)[5])), std::string::npos) << r;
    // Both dumps are the game's own and readable, and their difference is shown.
    for (const char* f : {"menu_credits_farm.step240.json", "menu_credits_farm.step300.json"}) {
        std::string err;
        EXPECT_TRUE(test::flattenDump(slurp(dumps / f), err)) << f << ": " << err;
    }
    // Four spaces: two from diffDumps and two that explain puts before each of its lines.
    EXPECT_NE(r.find("\n    step: 240 -> 300\n"), std::string::npos) << r;
    EXPECT_NE(r.find("tools/update-golden menu_credits_farm"), std::string::npos) << r;
}

TEST_F(GoldenReport, EveryFieldOfAPointCountsAndTheStartHasOneDump) {
    for (int field = 0; field < 3; ++field) {
        // Each pass starts from a fresh copy, so exactly one field is changed and it alone must
        // cause the mismatch.
        golden::Trace expected = *trace;
        if (field == 0) expected[0].room = "room_setup";
        if (field == 1) expected[0].instances += 1;
        if (field == 2) expected[0].checksum = "0000000000000000";
        EXPECT_EQ(golden::firstMismatch(expected, *trace), 0u) << field;
    }
    golden::Trace expected = *trace;
    expected[0].room = "room_setup";
    // With index 0 there is no earlier match, so the report says "the very start" and asks for a
    // single dump.
    const std::string r = report(expected, 0);
    EXPECT_NE(r.find("has changed by step 0, the very start"), std::string::npos) << r;
    EXPECT_TRUE(fs::exists(dumps / "menu_credits_farm.step0.json")) << r;
    EXPECT_EQ(golden::firstMismatch(*trace, *trace), std::nullopt);
}

TEST_F(GoldenReport, ARunThatEndsEarlierOrLaterThanItsTraceIsCaught) {
    golden::Trace longer = *trace;
    // The extra point has index 13, one past the real run's last. explain then takes its branch
    // for a run that ended early and dumps only step 720, since the run has no later point.
    longer.push_back({780, "room_farm", 9, "0123456789abcdef"});
    ASSERT_EQ(golden::firstMismatch(longer, *trace), trace->size());
    std::string r = report(longer, trace->size());
    EXPECT_NE(r.find("the run ends at step 720 but the trace goes on to step 780"),
              std::string::npos)
        << r;
    EXPECT_TRUE(fs::exists(dumps / "menu_credits_farm.step720.json")) << r;

    // Without its last point the expected trace ends at step 660 and the mismatch is index 12,
    // which only the actual run has. This reaches explain's remaining branch.
    golden::Trace shorter(trace->begin(), trace->end() - 1);
    ASSERT_EQ(golden::firstMismatch(shorter, *trace), shorter.size());
    r = report(shorter, shorter.size());
    EXPECT_NE(r.find("the run goes on to step 720 past the trace's last step 660"),
              std::string::npos)
        << r;
}

TEST(GoldenTrace, RoundTripsAndADamagedTraceNamesTheLine) {
    const golden::Trace t = {{0, "room_menu", 13, "0123456789abcdef"},
                             {60, "room_farm", 9, "fedcba9876543210"}};
    std::string err;
    const auto back = golden::parseTrace(golden::formatTrace(t, "x.replay"), "x.trace", err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(*back, t);

    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // clang-format off
    const Case cases[] = {
        {"", 1, "no points"},
        {"# only a comment\n", 1, "no points"},
        {"0 room_menu 13\n", 1, "expected 'STEP ROOM INSTANCES CHECKSUM'"},
        {"0 room_menu 13 0123456789abcdef extra\n", 1, "expected"},
        {"x room_menu 13 0123456789abcdef\n", 1, "step 'x'"},
        {"-60 room_menu 13 0123456789abcdef\n", 1, "step '-60'"},
        {"0 room_menu many 0123456789abcdef\n", 1, "instance count 'many'"},
        {"0 room_menu 13 0123456789ABCDEF\n", 1, "not 16 hex digits"},
        {"0 room_menu 13 0123456789abcde\n", 1, "not 16 hex digits"},
        {"# header\n60 room_menu 13 0123456789abcdef\n60 room_menu 13 0123456789abcdef\n", 3, "steps must go up"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(golden::parseTrace(c.text, "bad.trace", err));
        // rfind with position 0 can only match at the very start, so this checks that the message
        // begins with the file and line.
        EXPECT_EQ(err.rfind("bad.trace:" + std::to_string(c.line) + ": ", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

// ---- Dump differences ----------------------------------------------------

TEST(DumpDiff, NamesEachChangedValueAndEachInstanceThatCameOrWent) {
    // The two dumps differ in chosen places: a string with a comma inside it, fractions, single
    // array elements, a variable that is new, and a shot whose id changed from 100020 to 100021
    // while everything else about it stayed the same.
    const std::string before =
        R"({"room": "room_farm", "step": 60, "globals": {"playercash": 5, "name": "a, b"},
 "instances": [
{"object": "par_player", "id": 100008, "x": 480, "y": 300, "bbox": [470, 280, 490, 301], "vars": {"ammo": [0, 1, 100], "gunEquipped": 2}},
{"object": "obj_shot_player", "id": 100020, "x": 10, "y": 20, "vars": {"damage": 1}}]}
)";
    const std::string after =
        R"({"room": "room_farm", "step": 120, "globals": {"playercash": 5, "name": "a, c"},
 "instances": [
{"object": "par_player", "id": 100008, "x": 483.5, "y": 300, "bbox": [473.5, 280, 493.5, 301], "vars": {"ammo": [0, 1, 99], "gunEquipped": 2, "extra": -1}},
{"object": "obj_shot_player", "id": 100021, "x": 10, "y": 20, "vars": {"damage": 1}}]}
)";
    // Instances are matched by id, so the shot counts as one gone and one new. What exists only in
    // the second dump, such as extra, comes after the changes and removals. Unchanged values such
    // as y and playercash are left out.
    EXPECT_EQ(test::diffDumps(before, after),
              "  step: 60 -> 120\n"
              "  globals.name: \"a, b\" -> \"a, c\"\n"
              "  par_player 100008: x: 480 -> 483.5\n"
              "  par_player 100008: bbox[0]: 470 -> 473.5\n"
              "  par_player 100008: bbox[2]: 490 -> 493.5\n"
              "  par_player 100008: ammo[2]: 100 -> 99\n"
              "  - obj_shot_player 100020 (gone)\n"
              "  par_player 100008: extra: (none) -> -1\n"
              "  + obj_shot_player 100021 (new)\n");
    EXPECT_EQ(test::diffDumps(before, before), "");
    // The full list has nine lines; a limit of 2 keeps the first two and counts the other seven.
    EXPECT_EQ(test::diffDumps(before, after, 2),
              "  step: 60 -> 120\n  globals.name: \"a, b\" -> \"a, c\"\n  ... and 7 more\n");
}

TEST(DumpDiff, ADamagedDumpSaysSoInsteadOfShowingNoDifference) {
    std::string err;
    // In order: empty text, a missing value, a missing colon, an unclosed array, an unclosed
    // string, a second object after the first, and an instance with neither object nor id.
    for (const char* bad : {"", "{\"step\": ", "{\"step\" 1}", "[1, 2", "{\"s\": \"open}", "{} {}",
                            "{\"instances\": [{\"x\": 1}]}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(test::flattenDump(bad, err));
        // The other side is a readable, empty dump, so the message can only come from the damaged
        // one.
        EXPECT_NE(test::diffDumps(bad, "{}").find("cannot be read"), std::string::npos);
    }
}

}  // namespace
