// The command line as a developer uses it: headless runs, checksums,
// recordings and replays, state dumps, and bad arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/file_text.h"
#include "support/scratch.h"

namespace {

using test::slurp;

// What one run of the game left behind. The code stays -1 when the process could not be started or
// did not exit normally, so it never equals an exit code a test expects.
struct Result {
    int code = -1;
    std::string out;  // stdout and stderr
};

// Runs the game through the shell and waits for it. The prefix stands before the binary, so it can
// set variables, wrap the game in timeout or change folder first. The arguments are shell text:
// callers quote their paths and may add a redirection. Because 2>&1 comes last, a ">/dev/full" in
// the arguments takes the error output along.
Result run(const std::string& args, const std::string& prefix = "") {
    Result r;
    std::string cmd = prefix + "'" + NA_TEST_BINARY + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    // pclose returns a wait status, not an exit code, so the code has to be unpacked from it.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Skips the 9 characters of "checksum " and takes the 16 digits after it. Without a checksum the
// result is empty, and two empty results compare equal, so a test should first make sure that one
// of its runs printed one.
std::string checksumOf(const Result& r) {
    auto pos = r.out.find("checksum ");
    return pos == std::string::npos ? "" : r.out.substr(pos + 9, 16);
}

// The same name leads to the same file, which the tests use to write a file and name it again
// later. The prefix is part of the contract: the overwrite test spells it out by hand.
std::string tmp(const std::string& name) {
    return test::scratch_path("nightacre_cli_" + name);
}

TEST(Cli, BadArgumentsGetUsageAndExitCode2) {
    // Covers an unknown option, options without their value, values that are no number, negative
    // or followed by stray letters, and two options that exclude each other.
    for (const char* args : {"--frobnicate", "--seed", "--seed x12", "--steps -3", "--steps 1e9x",
                             "--headless --windowed", "--room"}) {
        Result r = run(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << args;
    }
    // Here the value is well formed but names no room, so the message has to repeat the name.
    Result r = run("--headless --steps 1 --room room_nowhere");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("room_nowhere"), std::string::npos);
}

TEST(Cli, AValueMayFollowItsOptionAfterAnEqualsSign) {
    Result spaced = run("--headless --seed 3 --steps 30 --room room_farm");
    Result joined = run("--headless --seed=3 --steps=30 --room=room_farm");
    ASSERT_EQ(joined.code, 0) << joined.out;
    EXPECT_EQ(checksumOf(joined), checksumOf(spaced));
    // The file name holds an equals sign of its own, so only the first one may part the option
    // from its value.
    const std::string dump = tmp("joined=state.json");
    Result named = run("--headless --steps 1 --dump-state='" + dump + "'");
    ASSERT_EQ(named.code, 0) << named.out;
    EXPECT_TRUE(std::filesystem::exists(dump));
    struct Case {
        const char* args;
        const char* says;
    };
    // Each kind of mistake has its own message: an empty value, a wrong value, a value where none
    // is taken, and an unknown option, which is quoted whole.
    for (const Case& c : {Case{"--seed=", "--seed needs a value after '='"},
                          Case{"--seed=x", "--seed needs a whole number, not 'x'"},
                          Case{"--headless=1", "--headless takes no value"},
                          Case{"--frob=3", "unknown argument '--frob=3'"}}) {
        Result r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

TEST(Cli, HelpListsEveryOptionItTakes) {
    for (const char* args : {"--help", "-h"}) {
        Result r = run(args);
        ASSERT_EQ(r.code, 0) << args;
        for (const char* option : {"-h, --help", "--no-settings", "records", "--seed=3"})
            EXPECT_NE(r.out.find(option), std::string::npos) << option << "\n" << r.out;
    }
}

TEST(Cli, HeadlessRunsAreDeterministicPerSeed) {
    Result a = run("--headless --seed 7 --steps 120 --room room_farm");
    Result b = run("--headless --seed 7 --steps 120 --room room_farm");
    ASSERT_EQ(a.code, 0) << a.out;
    // Makes the comparison below mean something: two missing checksums would be equal too.
    ASSERT_EQ(checksumOf(a).size(), 16u) << a.out;
    EXPECT_EQ(checksumOf(a), checksumOf(b));
    // One step more must change the checksum, which shows that it follows the state of the game
    // and not just the seed and the room.
    Result c = run("--headless --seed 7 --steps 121 --room room_farm");
    EXPECT_NE(checksumOf(a), checksumOf(c));
}

TEST(Cli, AReplayOfARecordingGivesTheRecordedChecksum) {
    const std::string rec = tmp("rec.txt");
    std::string script = tmp("in.txt");
    {
        // The inner block closes the stream, so the whole file is on disk before the game opens
        // it. The other tests that write a replay this way rely on the same thing.
        std::ofstream f(script);
        // A replay is a header, the seed and the room, then events that start with their step, and
        // the step at which the run ends.
        f << "nightacre-replay 1\nseed 11\nroom room_farm\n0 mouse 480 300\n10 key 68 down\n"
             "40 key 68 up\n45 button 1 down\n50 button 1 up\nend 90\n";
    }
    Result first = run("--headless --replay '" + script + "'");
    ASSERT_EQ(first.code, 0) << first.out;
    // Replays and records at once. Recording must not disturb the run, and the new file, whose
    // text may differ from the script, must lead to the same end.
    Result again = run("--headless --replay '" + script + "' --record '" + rec + "'");
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(checksumOf(first), checksumOf(again));
    Result replayed = run("--headless --replay '" + rec + "'");
    ASSERT_EQ(replayed.code, 0) << replayed.out << slurp(rec);
    EXPECT_EQ(checksumOf(replayed), checksumOf(first)) << slurp(rec);
}

TEST(Cli, DamagedReplayNamesTheFileAndLine) {
    std::string bad = tmp("bad.txt");
    {
        std::ofstream f(bad);
        f << "nightacre-replay 1\nseed 3\n5 key 68 sideways\nend 10\n";
    }
    Result r = run("--headless --replay '" + bad + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find(bad + ":3"), std::string::npos) << r.out;
    Result missing = run("--headless --replay /nonexistent/replay.txt");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.out.find("/nonexistent/replay.txt"), std::string::npos);
}

TEST(Cli, DumpStateListsRoomStepGlobalsAndInstances) {
    std::string dump = tmp("dump.json");
    Result r = run("--headless --seed 1 --steps 5 --dump-state '" + dump + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    std::string j = slurp(dump);
    // No room was asked for, so this is also the room a plain start leads to.
    EXPECT_NE(j.find("\"room\": \"room_menu\""), std::string::npos) << j;
    EXPECT_NE(j.find("\"step\": 5"), std::string::npos);
    EXPECT_NE(j.find("\"volumeMusic\": 0.75"), std::string::npos);
    EXPECT_NE(j.find("\"object\": \"obj_gamecontroller\""), std::string::npos);
    EXPECT_NE(j.find("\"object\": \"obj_data\""), std::string::npos);
}

TEST(Cli, EscapeInTheMenuEndsTheRunAndStillDumps) {
    std::string script = tmp("esc.txt"), dump = tmp("esc.json");
    {
        std::ofstream f(script);
        // The key goes down in step 3, counted from 0, so four steps have run when the game ends,
        // and the dump says 4 although the replay would go on to 100.
        f << "nightacre-replay 1\nseed 1\n3 key 27 down\n4 key 27 up\nend 100\n";
    }
    Result r = run("--headless --replay '" + script + "' --dump-state '" + dump + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(slurp(dump).find("\"step\": 4"), std::string::npos) << slurp(dump);
}

// Moves on by one character after each match, so overlapping matches count as well: "aa" is found
// twice in "aaa".
int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

// Press and release carry the same step number. Code that looked only at the button's state once a
// step would find it up both times and miss the tap, so both a menu button and the gun are tried.
TEST(Cli, APressAndAReleaseInOneStepFireOnceAndPressAButton) {
    struct Case {
        const char* name;
        std::string replay;
        std::string expect;
        // The projectiles that must still be in the dump; the farm run ends five steps after the
        // tap, before the shot is gone.
        int shots;
    };
    const Case cases[] = {
        // START GAME stands at (480, 208): the tap turns to the letter.
        {"menu", "room room_menu\n1 mouse 480 214\n5 button 1 down\n5 button 1 up\nend 10\n",
         "\"room\": \"room_intro\"", 0},
        // The Revolver may fire 30 steps after the game starts; one shot, one round.
        {"farm", "room room_farm\n1 mouse 800 280\n40 button 1 down\n40 button 1 up\nend 45\n",
         "\"room\": \"room_farm\"", 1},
    };
    for (const Case& c : cases) {
        const std::string script = tmp(std::string("tap_") + c.name + ".replay"),
                          dump = tmp(std::string("tap_") + c.name + ".json");
        {
            std::ofstream f(script);
            f << "nightacre-replay 1\nseed 3\n" << c.replay;
        }
        Result r = run("--headless --replay '" + script + "' --dump-state '" + dump + "'");
        ASSERT_EQ(r.code, 0) << r.out;
        const std::string j = slurp(dump);
        EXPECT_NE(j.find(c.expect), std::string::npos) << c.name;
        EXPECT_EQ(occurrences(j, "\"object\": \"obj_shot_player\""), c.shots) << c.name;
        if (c.shots) {
            // The 99 at index 2 is the reserve of slot 2, the Revolver's. A tap that fired twice
            // would have left 98.
            EXPECT_NE(j.find("\"ammo\": [0, 1, 99, 25, 100]"), std::string::npos) << c.name;
        }
    }
}

TEST(Cli, ScreenshotWritesAPng) {
    std::string png = tmp("shot.png");
    // A picture left by an earlier run would pass the check below even if this run wrote nothing.
    std::filesystem::remove(png);
    Result r = run("--headless --steps 3 --screenshot '" + png + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    // The first 8 bytes are the signature that opens every PNG file; the picture itself is not
    // looked at.
    std::string head = slurp(png).substr(0, 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
}

// Puts the text in a scratch file, replacing what was there, and returns its path. Binary mode
// keeps carriage returns and other control bytes as given. The stream is a temporary that closes
// at the end of its statement, so the file is complete on return.
std::string write(const std::string& name, const std::string& text) {
    const std::string path = tmp(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Counts as occurrences does, overlaps included. Counting "\n" with it shows that a message is a
// single line.
int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(Cli, TheSetupRoomAsStartRoomRunsStartUpOnceAndGoesToTheMenu) {
    const std::string dump = tmp("setup.json"), plain = tmp("plain.json");
    Result r = run("--headless --seed 2 --room room_setup --steps 200 --dump-state '" + dump + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    // The same run with the default start serves as the measure: if passing through the setup room
    // did the start-up work twice, its dump would list more instances than this one.
    Result p = run("--headless --seed 2 --steps 200 --dump-state '" + plain + "'");
    ASSERT_EQ(p.code, 0) << p.out;
    const std::string j = slurp(dump);
    EXPECT_NE(j.find("\"room\": \"room_menu\""), std::string::npos);
    EXPECT_EQ(countOf(j, "\"object\": "), countOf(slurp(plain), "\"object\": "))
        << j.substr(0, 300);
    EXPECT_EQ(countOf(j, "\"object\": \"obj_gamecontroller\""), 1);
}

TEST(Cli, WithoutADisplayOneClearMessageAndExit1) {
    // env -u takes the variables away for this run alone, so the test gives the same result on a
    // machine with a display.
    Result r = run("--windowed --steps 5", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_EQ(countOf(r.out, "no display"), 1) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    EXPECT_EQ(countOf(r.out, "\n"), 1) << r.out;
    // A forgotten file name does not swallow the next option.
    const std::string cwd = std::filesystem::current_path().string();
    // Clears what an earlier run may have left, so that the last check speaks about this run. A
    // relative output name would land in the current folder.
    std::filesystem::remove(cwd + "/--headless");
    Result d = run("--dump-state --headless --steps 1");
    EXPECT_EQ(d.code, 2) << d.out;
    EXPECT_NE(d.out.find("--dump-state needs a value"), std::string::npos) << d.out;
    EXPECT_FALSE(std::filesystem::exists(cwd + "/--headless"));
}

// An output is a regular file, replaced whole, or the run's own standard output
// or error, or /dev/null; anything else is refused before the first step, and
// nothing ever waits on it (each run here would hang on a pipe without a reader).
TEST(Cli, AnOutputIsAFileOrAStandardStreamAndNothingElse) {
    const std::string fifo = tmp("out.fifo"), png = tmp("full.png");
    // mkfifo and create_symlink both fail on a name that exists, so leftovers from a broken-off
    // run go first.
    std::filesystem::remove(fifo);
    std::filesystem::remove(png);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The link's name ends in .png, so the refusal must come from the device it points to and not
    // from the name.
    std::filesystem::create_symlink("/dev/full", png);
    struct Case {
        std::string args;
        int code;
        const char* said;
    };
    const Case cases[] = {
        {"--record '" + fifo + "'", 2, "it is a pipe (FIFO), not a regular file"},
        {"--dump-state '" + fifo + "'", 2, "it is a pipe (FIFO)"},
        {"--dump-state /dev/full", 2, "cannot write /dev/full: it is a device"},
        {"--screenshot '" + png + "'", 2, "it is a device"},
        {"--dump-state /dev/null", 0, "checksum "},
        {"--record /dev/stdout", 0, "nightacre-replay 1\nseed 3\n"},
        {"--dump-state /dev/stderr", 0, "{\"room\": \"room_menu\""},
        // A full disk behind the standard output is an error, not silence (its
        // message goes there too: only the exit code says it).
        {"--dump-state /dev/stdout >/dev/full", 1, ""},
    };
    for (const Case& c : cases) {
        // Should the game wait on the pipe after all, timeout ends it after 60 seconds with a code
        // of its own, and the case fails instead of hanging the tests.
        Result r = run("--headless --seed 3 --steps 2 " + c.args, "timeout 60 ");
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.args << "\n" << r.out;
        if (c.code == 2) {
            // No checksum in the output shows that the run was refused at the start and not after
            // its steps.
            EXPECT_EQ(r.out.find("checksum "), std::string::npos) << r.out;
        }
    }
    // The pipe must still be a pipe: writing a new file and renaming it over the old name would
    // have replaced it.
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    std::filesystem::remove(fifo);
    std::filesystem::remove(png);
}

// A recording is never cut short: a run whose input passes what a replay may
// hold (here 4,000,000 events, 2,000 a step) stops before the step that would
// not fit, with exit 2, and its recording replays to its checksum.
TEST(Cli, ARecordingPastWhatAReplayHoldsStopsTheRunWhole) {
    std::string text = "nightacre-replay 1\nseed 4\nroom room_farm\n";
    // The lines come to about 61.8 million bytes; reserving 62 MiB at once spares the string from
    // growing and copying itself on the way.
    text.reserve(62 << 20);
    // At 2,000 events a step, steps 0 to 1999 hold 4,000,000 and the last 100 fall in step 2000,
    // which is where the run has to stop. Down and up alternate, so each event changes the key.
    const int events = 4'000'100;
    for (int i = 0; i < events; ++i)
        text += std::to_string(i / 2000) + (i % 2 == 0 ? " key 65 down\n" : " key 65 up\n");
    // 4,000,100 / 2000 is 2000, so the end is at step 2005, past the step where the run stops.
    text += "end " + std::to_string(events / 2000 + 5) + "\n";
    const std::string input = write("huge.replay", text), rec = tmp("huge_rec.replay");
    text.clear();
    Result r = run("--headless --replay '" + input + "' --record '" + rec + "'");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("--record: the run's input passed what a replay may hold"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("stopped at step 2000"), std::string::npos) << r.out;
    Result again = run("--headless --replay '" + rec + "'");
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(checksumOf(again), checksumOf(r));
    std::filesystem::remove(input);
    std::filesystem::remove(rec);
}

TEST(Cli, AFullDiskLeavesEveryOldOutputWhole) {
    const std::filesystem::path dir = tmp("full_disk");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string input = "nightacre-replay 1\nseed 6\nroom room_farm\n";
    // Two hundred different mouse positions make the recording long enough to hit the size limit:
    // these lines alone take 3,490 bytes.
    for (int i = 0; i < 200; ++i)
        input += std::to_string(i) + " mouse " + std::to_string(300 + i) + " 200\n";
    input += "end 200\n";
    const std::string rep = write("full_disk.replay", input);
    const std::string rec = (dir / "run.replay").string(), dump = (dir / "run.json").string(),
                      png = (dir / "run.png").string();
    // Each file starts with a text that names its own path, so a lost, emptied or swapped file
    // shows up in the comparison below.
    for (const std::string& f : {rec, dump, png}) std::ofstream(f, std::ios::binary) << "old " << f;
    // Files may grow to 2 KB here: every one of the three outputs is larger.
    Result r = run("--headless --replay '" + rep + "' --record '" + rec + "' --dump-state '" +
                       dump + "' --screenshot '" + png + "'",
                   "trap '' XFSZ; ulimit -f 4; ");
    // The empty trap is inherited by the game, so passing the size limit makes a write fail with
    // an error instead of killing the process. The game can then report the failure and exit with
    // 1.
    EXPECT_EQ(r.code, 1) << r.out;
    for (const std::string& f : {rec, dump, png}) {
        EXPECT_NE(r.out.find("cannot write " + f + ": File too large"), std::string::npos) << r.out;
        EXPECT_EQ(slurp(f), "old " + f);
    }
    // Three entries are the three old files; a fourth would be a half-written copy left in the
    // folder.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++files;
    EXPECT_EQ(files, 3) << "no temporary file left behind";
    std::filesystem::remove_all(dir);
}

TEST(Cli, AnOutputThatCannotBeWrittenStopsTheRunBeforeItsFirstStep) {
    // An existing folder can be found but not written as a file, while the /nonexistent paths lack
    // the folder to write in. Both must be noticed early.
    const std::string folder = std::filesystem::temp_directory_path().string();
    for (const std::string& args :
         {std::string("--record /nonexistent/run.replay"), "--dump-state '" + folder + "'",
          std::string("--screenshot /nonexistent/shot.png")}) {
        // Without the check this run would go on for weeks.
        Result r = run("--headless --steps 100000000 " + args);
        EXPECT_EQ(r.code, 2) << args << r.out;
        EXPECT_NE(r.out.find("cannot write "), std::string::npos) << args << r.out;
        EXPECT_EQ(r.out.find("checksum"), std::string::npos) << args << r.out;
    }
}

TEST(Cli, AFullStandardOutputIsAFailure) {
    for (const char* args : {"--help", "--version", "--headless --steps 1"}) {
        // Each write to /dev/full fails for lack of space. Output is often buffered, so the
        // failure may show only when it is flushed at the end, and the game must check that too.
        // The messages go the same way, which leaves the exit code as the only evidence.
        Result r = run(std::string(args) + " >/dev/full");
        EXPECT_EQ(r.code, 1) << args << r.out;
    }
}

TEST(Cli, InputsThatAreNoReplayFailFastAndABomIsAccepted) {
    const std::string fifo = tmp("fifo.replay");
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero never ends and the pipe has no writer, so the game must look at the kind of file
    // before it reads; reading first would go on or wait forever.
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
        Result r = run("--headless --replay '" + path + "'");
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(path + ": is not a regular file"), std::string::npos) << r.out;
    }
    std::filesystem::remove(fifo);
    // The lines end in CR LF, so the comparison covers that form of line end together with the
    // byte order mark.
    const std::string text = "nightacre-replay 1\r\nseed 9\r\n3 key 68 down\r\nend 20\r\n";
    Result plain = run("--headless --replay '" + write("plain.replay", text) + "'");
    Result bom = run("--headless --replay '" + write("bom.replay", "\xEF\xBB\xBF" + text) + "'");
    EXPECT_EQ(bom.code, 0) << bom.out;
    EXPECT_EQ(checksumOf(bom), checksumOf(plain)) << bom.out;
}

TEST(Cli, AScreenshotNeedsAStepAndABadVideoDriverIsNamed) {
    // With no step run there is no frame to save, so this is refused as a bad argument and no file
    // appears.
    Result none = run("--headless --steps 0 --screenshot '" + tmp("none.png") + "'");
    EXPECT_EQ(none.code, 2) << none.out;
    EXPECT_NE(none.out.find("at least one step"), std::string::npos) << none.out;
    EXPECT_FALSE(std::filesystem::exists(tmp("none.png")));
    Result bogus = run("--windowed --steps 1", "SDL_VIDEODRIVER=bogus ");
    EXPECT_EQ(bogus.code, 1) << bogus.out;
    EXPECT_NE(bogus.out.find("SDL_VIDEODRIVER='bogus'"), std::string::npos) << bogus.out;
    // The user chose the video driver, so the message must name that choice; advice about a
    // missing display would point to the wrong cause.
    EXPECT_EQ(bogus.out.find("DISPLAY"), std::string::npos) << bogus.out;
}

TEST(Cli, OutputsNeverOverwriteTheReplayOrEachOther) {
    const std::string text = "nightacre-replay 1\nseed 4\n2 key 68 down\nend 9\n";
    const std::string rep = write("same.replay", text);
    const std::string link = tmp("same_link.replay");
    std::filesystem::remove(link);
    std::filesystem::create_symlink(rep, link);
    const std::string dir = std::filesystem::path(rep).parent_path().string();
    // One file under different spellings: through "./", through a symbolic link, through "../",
    // and as two outputs of the same run. Comparing the paths as text would miss each of these.
    for (const std::string& args :
         {"--replay '" + rep + "' --record '" + dir + "/./" +
              std::filesystem::path(rep).filename().string() + "'",
          "--replay '" + rep + "' --dump-state '" + link + "'",
          "--replay '" + rep + "' --record '" + dir + "/../" +
              std::filesystem::path(dir).filename().string() + "/nightacre_cli_same.replay'",
          "--steps 1 --record '" + tmp("x.out") + "' --dump-state '" + dir +
              "/./nightacre_cli_x.out'"}) {
        Result r = run("--headless " + args);
        EXPECT_EQ(r.code, 2) << args << r.out;
        EXPECT_TRUE(r.out.find("overwrite") != std::string::npos ||
                    r.out.find("same file") != std::string::npos)
            << r.out;
    }
    // A message is not enough: the replay must still hold its text after the runs that named it as
    // an output.
    EXPECT_EQ(slurp(rep), text);
    std::filesystem::remove(link);
    // Neither output there yet, one named through "./": still one file.
    std::filesystem::remove(dir + "/nightacre_cli_new.txt");
    // The file does not exist yet, so there is nothing on disk to compare and the names themselves
    // must be resolved. The cd comes before the binary, so NA_TEST_BINARY has to be an absolute
    // path.
    Result fresh = run(
        "--headless --steps 1 --record ./nightacre_cli_new.txt --dump-state nightacre_cli_new.txt",
        "cd '" + dir + "' && ");
    EXPECT_EQ(fresh.code, 2) << fresh.out;
    EXPECT_NE(fresh.out.find("same file"), std::string::npos) << fresh.out;
    EXPECT_FALSE(std::filesystem::exists(dir + "/nightacre_cli_new.txt"));
}

TEST(Cli, ReplayRoomsAreTheGamesOwnAndSaidWithFileAndLine) {
    for (const std::string& room : {std::string("room_nowhere"), std::string("room_farm\x1b[2J"),
                                    std::string("room_farm\r"), std::string("\x01\x02")}) {
        // The line ends in CR LF, so for the name "room_farm\r" one carriage return is left after
        // the line end is taken off and must count as part of the name.
        const std::string rep =
            write("room.replay", "nightacre-replay 1\nseed 4\nroom " + room + "\r\nend 9\n");
        Result r = run("--headless --replay '" + rep + "'");
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(rep + ":3: no room named"), std::string::npos) << r.out;
        // The mistake is in the file and not on the command line, so the usage text would only
        // hide the message.
        EXPECT_EQ(r.out.find("usage:"), std::string::npos) << r.out;
        // Control bytes from the file must not reach the terminal as they are: an escape sequence
        // in a room name could clear the screen. Only line breaks may pass.
        for (char c : r.out)
            EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << r.out;
    }
    // The shell's printf turns \033 into a real escape byte, which the message must show as the
    // four characters \x1b.
    Result bad = run("--headless --room \"$(printf 'room_farm\\033')\"");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find("no room named 'room_farm\\x1b'"), std::string::npos) << bad.out;
}

TEST(Cli, ScreenshotsAreNamedAsPngs) {
    // The name alone decides here. The run is refused, so nothing may appear under that name.
    Result r = run("--headless --steps 1 --screenshot '" + tmp("shot.bmp") + "'");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(".png"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(tmp("shot.bmp")));
}

TEST(Cli, ARecordingEndsWithItsChecksumAndAReplayChecksIt) {
    const std::string rec = tmp("sum.replay");
    Result r = run("--headless --seed 5 --room room_farm --steps 50 --record '" + rec + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string text = slurp(rec);
    // The checksum line follows directly on the end line and holds the value the run printed.
    EXPECT_NE(text.find("end 50\nchecksum " + checksumOf(r) + "\n"), std::string::npos) << text;
    Result again = run("--headless --replay '" + rec + "'");
    EXPECT_EQ(again.code, 0) << again.out;
    std::string wrong = text;
    // The 9 skips "checksum " so that just the 16 digits are replaced; the events stay as
    // recorded.
    wrong.replace(wrong.find("checksum ") + 9, 16, "0123456789abcdef");
    // Goes through tmp like rec does, so this overwrites the recording itself.
    write("sum.replay", wrong);
    Result off = run("--headless --replay '" + rec + "'");
    // A mismatch has an exit code of its own, 3, apart from 2 for input that cannot be used. The
    // run still finishes and prints the checksum it really reached, as the check two lines down
    // shows.
    EXPECT_EQ(off.code, 3) << off.out;
    EXPECT_NE(off.out.find("0123456789abcdef"), std::string::npos) << off.out;
    EXPECT_EQ(checksumOf(off), checksumOf(r));
    // A replay cut short on purpose is not held to the recorded end.
    Result part = run("--headless --replay '" + rec + "' --steps 20");
    // The run stops at step 20 of 50, where the state cannot be expected to match the checksum for
    // step 50.
    EXPECT_EQ(part.code, 0) << part.out;
}

// The assists that change the game change the checksum, and a replay carries
// them: a recording made from one keeps its assist lines and replays to its
// own checksum. The game's speed is no replay line: it changes nothing.
TEST(Cli, AssistLinesChangeTheGameAndReplayToTheirChecksum) {
    const std::string head = "nightacre-replay 1\nseed 3\nroom room_farm\n";
    // Standing still 30 s into night 1: the aliens' shots find the player.
    const std::string night = "0 key 72 down\n1 key 72 up\nend 12600\n";
    write("plain.replay", head + night);
    write("hearts.replay", head + "assist-hearts 1\n" + night);
    // Cutting the text at "end" drops the two key 72 lines, so the assist line is the only event
    // in this replay.
    write("invincible.replay",
          head + "120 assist-invincible 1\n" + night.substr(night.find("end")));
    std::string sums[3];
    int i = 0;
    for (const char* name : {"plain.replay", "hearts.replay", "invincible.replay"}) {
        const std::string rec = tmp(std::string("again_") + name);
        Result r = run("--headless --replay '" + tmp(name) + "' --record '" + rec + "'");
        ASSERT_EQ(r.code, 0) << name << ": " << r.out;
        // The index has moved on after this line, which is why the second replay is compared with
        // sums[i - 1].
        sums[i++] = checksumOf(r);
        const std::string text = slurp(rec);
        if (std::string(name) == "hearts.replay") {
            // This assist has no step number and stands before the first event, so the recording
            // must keep it at the head.
            EXPECT_NE(text.find("\nassist-hearts 1\n0 key 72 down\n"), std::string::npos) << text;
        } else if (std::string(name) == "invincible.replay") {
            // This one is switched on during the run, so the recording must keep the step, 120.
            EXPECT_NE(text.find("\n120 assist-invincible 1\n"), std::string::npos) << text;
        }
        Result again = run("--headless --replay '" + rec + "'");
        EXPECT_EQ(again.code, 0) << name << ": " << again.out;
        EXPECT_EQ(checksumOf(again), sums[i - 1]) << name;
    }
    EXPECT_NE(sums[0], sums[1]);
    EXPECT_NE(sums[0], sums[2]);
    EXPECT_NE(sums[1], sums[2]);
}

// Starts the game, sends it a signal once it is well into its run, and waits.
Result runAndSignal(const std::string& args, int sig) {
    // Does not use run, because popen gives no process id to send the signal to. The output goes
    // to a file that is read once the game has ended.
    Result r;
    const std::string out = tmp("signal.out");
    const pid_t pid = fork();
    if (pid == 0) {
        // exec puts the game in the shell's place under the same process id. Without it the signal
        // could reach the shell and leave the game running.
        std::string cmd =
            std::string("exec '") + NA_TEST_BINARY + "' " + args + " >'" + out + "' 2>&1";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        // Reached only when the shell could not be started. _exit leaves at once, without running
        // the exit handlers the child copied from the test program.
        _exit(127);
    }
    // Signalled once the game catches the signal (its run has begun), and a little later.
    const std::string procStatus = "/proc/" + std::to_string(pid) + "/status";
    // Looks up to 600 times, 50 ms apart, so it waits about 30 seconds at most and then sends the
    // signal anyway.
    for (int i = 0; i < 600; ++i) {
        std::istringstream in(slurp(procStatus));
        std::string line;
        unsigned long long caught = 0;
        while (std::getline(in, line))
            if (line.rfind("SigCgt:", 0) == 0) caught = std::stoull(line.substr(7), nullptr, 16);
        // SigCgt is a hexadecimal mask in which signal n has bit n - 1: SIGTERM is 15, so its bit
        // is 0x4000, and SIGINT is 2, so its bit is 0x2. Before the bit is set the signal would
        // simply kill the process.
        if (caught & (1ull << (sig - 1))) break;
        usleep(50 * 1000);
    }
    usleep(300 * 1000);
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    return r;
}

TEST(Cli, ASignalEndsTheRunLikeItsLastStep) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const std::string rec = tmp("sig.replay"), dump = tmp("sig.json");
        // Old outputs go first, so that the files read below can only come from this run.
        std::filesystem::remove(rec);
        std::filesystem::remove(dump);
        Result r =
            runAndSignal("--headless --seed 8 --room room_farm --steps 100000000 --record '" + rec +
                             "' --dump-state '" + dump + "'",
                         sig);
        // 143 for SIGTERM and 130 for SIGINT. runAndSignal gives -1 for a process killed by the
        // signal, so this also shows that the game caught it and exited by itself.
        EXPECT_EQ(r.code, 128 + sig) << r.out;
        ASSERT_EQ(checksumOf(r).size(), 16u) << r.out;
        EXPECT_NE(r.out.find("stopped by signal"), std::string::npos) << r.out;
        // By the signal the night may have ended the game: any room will do.
        EXPECT_NE(slurp(dump).find("\"room\": \"room_"), std::string::npos);
        // The recording was closed at the step the signal stopped, so it replays as a complete
        // run.
        Result again = run("--headless --replay '" + rec + "'");
        EXPECT_EQ(again.code, 0) << again.out;
        EXPECT_EQ(checksumOf(again), checksumOf(r));
    }
}

}  // namespace

namespace {

// A strict JSON syntax check, enough to catch a dump that a parser would reject.
class JsonCheck {
  public:
    // Keeps a reference, so the text must outlive the checker.
    explicit JsonCheck(const std::string& s) : s_(s) {}
    // The text must be exactly one value with white space around it; anything left over after the
    // value fails.
    bool ok() {
        ws();
        if (!value()) return false;
        ws();
        return i_ == s_.size();
    }

  private:
    void ws() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    // Moves on only when the whole word matches. This also catches a number printed as "nan",
    // which starts like null but does not match it.
    bool lit(const char* t) {
        std::size_t n = std::strlen(t);
        if (s_.compare(i_, n, t) != 0) return false;
        i_ += n;
        return true;
    }
    bool str() {
        // At the end of the text s_[i_] reads as a null character, which matches no expected one,
        // so a cut-off dump fails here and in seq without a separate length check.
        if (s_[i_] != '"') return false;
        for (++i_; i_ < s_.size(); ++i_) {
            // Steps over the character after a backslash, so an escaped quote does not end the
            // string. Raw control characters below 0x20 fail, as JSON requires them to be escaped.
            if (s_[i_] == '\\')
                ++i_;
            else if (s_[i_] == '"')
                return ++i_, true;
            else if (static_cast<unsigned char>(s_[i_]) < 0x20)
                return false;
        }
        return false;
    }
    bool num() {
        // Takes any run of characters that occur in numbers and asks for at least one. "1.2.3"
        // would pass, but "inf" takes nothing and fails.
        std::size_t start = i_;
        while (i_ < s_.size() && std::strchr("+-0123456789.eE", s_[i_])) ++i_;
        return i_ > start;
    }
    // Reads an array, or an object when keyed is set, in which case a string and a colon must come
    // before each value. It calls value for the contents, and value calls it for nested ones.
    bool seq(char close, bool keyed) {
        ++i_;
        ws();
        // An empty pair of brackets is accepted only here. After a comma the loop asks for another
        // value, so "[1,]" fails on the closing bracket.
        if (s_[i_] == close) return ++i_, true;
        while (true) {
            ws();
            if (keyed) {
                if (!str()) return false;
                ws();
                if (s_[i_++] != ':') return false;
                ws();
            }
            if (!value()) return false;
            ws();
            if (s_[i_] == close) return ++i_, true;
            if (s_[i_++] != ',') return false;
        }
    }
    // The first character decides what must follow; whatever is no bracket, quote or t, f or n has
    // to be a number.
    bool value() {
        if (i_ >= s_.size()) return false;
        char c = s_[i_];
        if (c == '{') return seq('}', true);
        if (c == '[') return seq(']', false);
        if (c == '"') return str();
        if (c == 't') return lit("true");
        if (c == 'f') return lit("false");
        if (c == 'n') return lit("null");
        return num();
    }
    const std::string& s_;
    std::size_t i_ = 0;
};

TEST(Cli, DumpOfAFarmIsValidJson) {
    std::string dump = tmp("farm.json");
    Result r = run("--headless --seed 3 --steps 30 --room room_farm --dump-state '" + dump + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    std::string j = slurp(dump);
    // Searching for pieces of text would also succeed in a broken file, so the syntax is checked
    // before the names. A farm gives a fuller dump than the menu does.
    EXPECT_TRUE(JsonCheck(j).ok()) << j.substr(0, 400);
    EXPECT_NE(j.find("\"object\": \"par_player\""), std::string::npos);
    EXPECT_NE(j.find("\"bbox\": ["), std::string::npos);
}

}  // namespace
