// Replay files: what a good file gives, what a damaged one says, and the round trip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "app/replay.h"
#include "core/assists.h"

namespace {

using app::Replay;
using app::ReplayEvent;
using Kind = ReplayEvent::Kind;

// Builds an expected key event. The fields a key doesn't use stay 0, because the tests compare
// whole events and the parser has to leave the same zeros there.
ReplayEvent key(int step, int code, bool down) {
    return {step, Kind::Key, code, down, 0, 0};
}
// A move carries only a position, so code is 0 and down is false.
ReplayEvent mouse(int step, double x, double y) {
    return {step, Kind::Mouse, 0, false, x, y};
}
ReplayEvent button(int step, int b, bool down) {
    return {step, Kind::Button, b, down, 0, 0};
}
// An option keeps its new state in x, as 1 or 0, and down stays false for on and off alike. The
// code is the enum's number, so "40 assist-invincible 1" becomes code invincible with x 1.
ReplayEvent option(int step, core::AssistOption o, bool on) {
    return {step, Kind::Option, static_cast<int>(o), false, on ? 1.0 : 0.0, 0};
}

TEST(Replay, ParsesAFileWithEveryKindOfItem) {
    // Besides one item of each kind, the text mixes in blank lines, a comment longer than the
    // field limit, runs of spaces and a tab between fields. Two events share step 10 and two share
    // step 80, which is allowed: only a step lower than the one before is an error.
    const std::string text =
        "nightacre-replay 1\n"
        "# recorded on the farm, by hand, with a comment of many more words than any item has\n"
        "seed 7\n"
        "room room_farm\n"
        "\n"
        "0 mouse 480 300\n"
        "10 key 68 down\n"
        "10   key\t65 down\n"
        "70 key 68 up\n"
        "75 button 1 down\n"
        "80 button 3 up\n"
        "80 mouse -12.5 0.25\n"
        "end 600\n"
        "# nothing but comments after the end\n";
    std::string err;
    const auto r = app::parseReplay(text, "farm.replay", err);
    ASSERT_TRUE(r) << err;
    EXPECT_EQ(r->seed, 7u);
    EXPECT_EQ(r->room, "room_farm");
    EXPECT_EQ(r->endStep, 600);
    // Order matters here: the vectors compare element by element, so events of the same step must
    // come out in the order of their lines.
    const std::vector<ReplayEvent> expected = {
        mouse(0, 480, 300),  key(10, 68, true),    key(10, 65, true),     key(70, 68, false),
        button(75, 1, true), button(80, 3, false), mouse(80, -12.5, 0.25)};
    EXPECT_EQ(r->events, expected);
}

// The assists that change the game: how the run started, and each change
// chosen in the menu as it applied, each the world's option event.
TEST(Replay, AssistLinesStartTheRunAndChangeItAtTheirSteps) {
    const std::string text =
        "nightacre-replay 1\n"
        "seed 7\n"
        "assist-hearts 1\n"
        "assist-invincible 0\n"
        "0 mouse 480 300\n"
        "40 assist-invincible 1\n"
        "90 assist-hearts 0\n"
        "end 600\n";
    // The parser returns an empty result on failure and puts the reason in err, hence the message
    // streamed after each assertion.
    std::string err;
    const auto r = app::parseReplay(text, "assists.replay", err);
    ASSERT_TRUE(r) << err;
    EXPECT_EQ(r->assistHearts, true);
    EXPECT_EQ(r->assistInvincible, false);
    // The two assist lines above the first event set the starting fields and must not turn up here
    // as events. Only the lines that begin with a step do.
    const std::vector<ReplayEvent> expected = {mouse(0, 480, 300),
                                               option(40, core::AssistOption::invincible, true),
                                               option(90, core::AssistOption::hearts, false)};
    EXPECT_EQ(r->events, expected);
    // Takes one event to the world's input form and back. The step isn't part of the input, so it
    // has to be given again, 40 here, for the two events to be equal.
    const rt::InputEvent e = app::replayInput(r->events[1]);
    EXPECT_EQ(e.kind, rt::InputEvent::Kind::Option);
    EXPECT_EQ(e.code, static_cast<int>(core::AssistOption::invincible));
    EXPECT_EQ(e.x, 1);
    EXPECT_EQ(app::replayEvent(40, e), r->events[1]);
    // The exact text is compared, which fixes the order of the lines: seed, then the assists, then
    // the events by step, then end. Volumes and a room that were not given leave no line.
    EXPECT_EQ(app::formatReplay(*r),
              "nightacre-replay 1\nseed 7\nassist-hearts 1\nassist-invincible 0\n"
              "0 mouse 480 300\n40 assist-invincible 1\n90 assist-hearts 0\nend 600\n");
    // Without them the run starts with every assist off.
    const auto plain = app::parseReplay("nightacre-replay 1\nseed 7\nend 1\n", "p", err);
    ASSERT_TRUE(plain) << err;
    EXPECT_FALSE(plain->assistHearts);
    EXPECT_FALSE(plain->assistInvincible);
}

// A carriage return is dropped only at the end of a line; inside one it stays part of the word, as
// a damaged case below shows. The last line, "end 5", also has to be read without any line ending
// after it.
TEST(Replay, WindowsLineEndingsAndNoRoomAreFine) {
    std::string err;
    const auto r =
        app::parseReplay("nightacre-replay 1\r\nseed 0\r\n5 key 32 down\r\nend 5", "a", err);
    ASSERT_TRUE(r) << err;
    EXPECT_EQ(r->room, "");
    EXPECT_EQ(r->events, std::vector<ReplayEvent>{key(5, 32, true)});
    EXPECT_EQ(r->endStep, 5);
}

TEST(Replay, DamagedFilesNameTheLineAndWhatIsWrong) {
    const std::string h = "nightacre-replay 1\n";
    const std::string hs = h + "seed 7\n";
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"empty file", "", 1, "empty"},
        {"only comments", "# nothing\n\n", 2, "empty"},
        {"other format", "replay 1\nseed 7\nend 1\n", 1, "not a replay file"},
        {"newer version", "nightacre-replay 2\nseed 7\nend 1\n", 1, "version '2'"},
        {"header with junk", "nightacre-replay 1 extra\nseed 7\nend 1\n", 1, "extra fields"},
        {"header only", h, 1, "missing 'seed N'"},
        {"events before seed", h + "0 key 1 down\nend 1\n", 2, "expected 'seed N'"},
        {"seed not a number", h + "seed x\nend 1\n", 2, "seed 'x' is not a whole number"},
        {"seed negative", h + "seed -1\nend 1\n", 2, "seed '-1'"},
        {"seed too big", h + "seed 18446744073709551616\nend 1\n", 2, "out of range"},
        {"seed with junk", h + "seed 7x\nend 1\n", 2, "not a whole number"},
        {"seed without value", h + "seed\nend 1\n", 2, "missing fields"},
        {"second seed", hs + "seed 8\nend 1\n", 3, "second 'seed'"},
        {"room after events", hs + "0 key 1 down\nroom room_farm\nend 1\n", 4, "'room'"},
        {"two rooms", hs + "room room_menu\nroom room_farm\nend 1\n", 4, "'room'"},
        {"room without name", hs + "room\nend 1\n", 3, "missing fields"},
        {"room name with space", hs + "room room farm\nend 1\n", 3, "extra fields"},
        {"unknown word", hs + "jump 5\nend 9\n", 3, "unknown item 'jump'"},
        {"unknown event", hs + "5 jump\nend 9\n", 3, "unknown event 'jump'"},
        {"step alone", hs + "5\nend 9\n", 3, "missing event"},
        {"key missing state", hs + "5 key 68\nend 9\n", 3, "missing fields"},
        {"key extra field", hs + "5 key 68 down now\nend 9\n", 3, "extra fields"},
        {"key code 256", hs + "5 key 256 down\nend 9\n", 3, "0..255"},
        {"key code negative", hs + "5 key -1 down\nend 9\n", 3, "key code '-1'"},
        {"key code letter", hs + "5 key D down\nend 9\n", 3, "key code 'D' is not a whole number"},
        {"key code fraction", hs + "5 key 6.5 down\nend 9\n", 3, "not a whole number"},
        {"key state", hs + "5 key 68 pressed\nend 9\n", 3, "'down' or 'up'"},
        {"button 4", hs + "5 button 4 down\nend 9\n", 3, "not 1, 2 or 3"},
        {"button 0", hs + "5 button 0 up\nend 9\n", 3, "not 1, 2 or 3"},
        {"button 01", hs + "5 button 01 up\nend 9\n", 3, "not 1, 2 or 3"},
        {"button state", hs + "5 button 1 held\nend 9\n", 3, "'down' or 'up'"},
        {"mouse word", hs + "5 mouse x 3\nend 9\n", 3, "'x' is not a number"},
        {"mouse junk", hs + "5 mouse 3 4px\nend 9\n", 3, "'4px' is not a number"},
        {"mouse missing y", hs + "5 mouse 3\nend 9\n", 3, "missing fields"},
        {"mouse nan", hs + "5 mouse nan 3\nend 9\n", 3, "out of range"},
        {"mouse inf", hs + "5 mouse 3 inf\nend 9\n", 3, "out of range"},
        {"mouse huge", hs + "5 mouse 1e400 3\nend 9\n", 3, "out of range"},
        {"mouse far away", hs + "5 mouse 1e9 3\nend 9\n", 3, "out of range"},
        {"descending steps", hs + "10 key 1 down\n# a comment\n5 key 1 up\nend 20\n", 5,
         "step 5 comes after step 10"},
        {"step too big", hs + "99999999999 key 1 down\nend 9\n", 3, "out of range"},
        {"step negative", hs + "-5 key 1 down\nend 9\n", 3, "step '-5' is out of range"},
        {"step with plus", hs + "+5 key 1 down\nend 9\n", 3, "not a whole number"},
        {"step with junk", hs + "10x key 1 down\nend 20\n", 3, "step '10x' is not a whole number"},
        {"no end", hs + "0 key 1 down\n\n", 4, "missing 'end N'"},
        {"end before last event", hs + "10 key 1 down\nend 3\n", 4, "before the last event"},
        {"end negative", hs + "end -1\n", 3, "out of range"},
        {"end too big", hs + "end 4294967296\n", 3, "out of range"},
        {"end not a number", hs + "end soon\n", 3, "not a whole number"},
        {"end without value", hs + "end\n", 3, "missing fields"},
        {"item after end", hs + "end 5\n6 key 1 down\n", 4,
         "nothing but 'checksum' may follow 'end'"},
        {"second end", hs + "end 5\nend 6\n", 4, "may follow 'end'"},
        {"binary junk", hs + std::string("\x01\xff\x00\x7f", 4) + "\nend 1\n", 3,
         "'\\x01\\xff\\x00\\x7f'"},
        {"binary file", std::string("\x89PNG\r\n\x1a\n\0\0", 10), 1, "not a replay file"},
        {"carriage return inside", hs + "5 key\r68 down\nend 9\n", 3, "unknown event 'key\\x0d68'"},
        {"music after events", hs + "0 key 1 down\nmusic 0.5\nend 1\n", 4,
         "'music' must come once"},
        {"two effects", hs + "effects 0.5\neffects 0.3\nend 1\n", 4, "'effects' must come once"},
        {"music too loud", hs + "music 1.5\nend 1\n", 3, "'1.5' is not a number from 0 to 1.25"},
        {"effects negative", hs + "effects -0.1\nend 1\n", 3, "from 0 to 1.25"},
        {"music nan", hs + "music nan\nend 1\n", 3, "from 0 to 1.25"},
        {"music without value", hs + "music\nend 1\n", 3, "missing fields"},
        {"far too many fields", hs + "5 key 1 down a b c d e f g h i j k\nend 9\n", 3,
         "too many fields"},
        {"an assist neither on nor off", hs + "assist-hearts 2\nend 1\n", 3,
         "assist-hearts is 0 or 1, not '2'"},
        {"an assist twice", hs + "assist-invincible 1\nassist-invincible 1\nend 1\n", 4,
         "'assist-invincible' must come once"},
        {"an assist's start after events", hs + "0 key 1 down\nassist-hearts 1\nend 1\n", 4,
         "'assist-hearts' must come once, before the first event"},
        {"an assist without a value", hs + "assist-hearts\nend 1\n", 3, "missing fields"},
        {"an assist event without a value", hs + "5 assist-invincible\nend 9\n", 3,
         "missing fields"},
        {"an assist event on", hs + "5 assist-invincible on\nend 9\n", 3, "0 or 1, not 'on'"},
        {"the speed is no replay line", hs + "assist-speed 50\nend 1\n", 3,
         "unknown item 'assist-speed'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a message left by the case before can't satisfy the checks.
        std::string err;
        const auto r = app::parseReplay(c.text, "bad.replay", err);
        // A case that parses after all ends the whole test here, while a wrong message only fails
        // its own case and lets the loop go on. The trace above names the case in both.
        ASSERT_FALSE(r);
        const std::string prefix = "bad.replay:" + std::to_string(c.line) + ": ";
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // err begins with the prefix.
        EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST(Replay, LongJunkIsShortenedInTheMessage) {
    std::string err;
    // The unknown word is 5000 letters long, yet the whole message, with file name and line
    // number, must stay under 100 characters.
    EXPECT_FALSE(app::parseReplay(
        "nightacre-replay 1\nseed 1\n" + std::string(5000, 'z') + "\nend 1\n", "f", err));
    EXPECT_LT(err.size(), 100u) << err;
}

TEST(Replay, FormatThenParseGivesTheSameReplay) {
    Replay r;
    // The largest seed the parser takes; one more is the "seed too big" case above.
    r.seed = std::numeric_limits<std::uint64_t>::max();
    r.room = "room_farm";
    r.musicVolume = 0.8500000000000001;  // 0.75 stepped up twice
    r.effectsVolume = 0;
    // The last event below falls on this same step. An end equal to the last event's step is
    // valid, and only a smaller one is refused.
    r.endStep = 2147483647;
    // Values at the edges of their ranges, and coordinates such as 1.0 / 3 that come back equal
    // only if they are written with enough digits to restore the exact double.
    r.events = {mouse(0, 480, 300),
                mouse(0, 0.1, 1.0 / 3),
                key(0, 0, true),
                key(3, 255, false),
                button(3, 2, true),
                mouse(9, -123.456789012345, 1e-7),
                option(9, core::AssistOption::invincible, true),
                button(2147483647, 3, false)};
    // The two differ so that a mix-up between them would show.
    r.assistHearts = true;
    r.assistInvincible = false;
    const std::string text = app::formatReplay(r);
    std::string err;
    const auto back = app::parseReplay(text, "x", err);
    ASSERT_TRUE(back) << err << "\n" << text;
    EXPECT_EQ(*back, r);

    // An empty room must leave out its line altogether, since "room" without a name is an error to
    // the parser.
    Replay plain;  // no room, no events
    const auto plainBack = app::parseReplay(app::formatReplay(plain), "x", err);
    ASSERT_TRUE(plainBack) << err;
    EXPECT_EQ(*plainBack, plain);
}

TEST(Replay, LoadReadsAFileAndReportsOneThatCannotBeRead) {
    // The process number in the name keeps test processes running side by side from writing to the
    // same file.
    const std::string path =
        testing::TempDir() + "nightacre_test." + std::to_string(getpid()) + ".replay";
    {
        // The inner block closes the stream, which writes its buffer out before loadReplay opens
        // the file.
        std::ofstream out(path, std::ios::binary);
        out << "nightacre-replay 1\nseed 9\n4 key 87 down\nend 8\n";
    }
    std::string err;
    const auto r = app::loadReplay(path, err);
    ASSERT_TRUE(r) << err;
    EXPECT_EQ(r->seed, 9u);
    {
        // Opening for output empties the file first, so this text replaces the good one. Its third
        // line lacks "down" or "up".
        std::ofstream out(path, std::ios::binary);
        out << "nightacre-replay 1\nseed 9\n4 key 87\n";
    }
    EXPECT_FALSE(app::loadReplay(path, err));
    EXPECT_EQ(err.rfind(path + ":3: ", 0), 0u) << err;
    std::remove(path.c_str());

    // The file is gone now. With no line to name, the message starts with the path, a colon and a
    // space, which the ":3: " message still in err from the last call would not match.
    EXPECT_FALSE(app::loadReplay(path, err));
    EXPECT_EQ(err.rfind(path + ": ", 0), 0u) << err;
    // A directory is tried on its own because on Linux it can be opened for reading and fails only
    // once it is read.
    EXPECT_FALSE(app::loadReplay(testing::TempDir(), err));
    EXPECT_NE(err.find("directory"), std::string::npos) << err;
}

}  // namespace
