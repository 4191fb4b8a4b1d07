// Settings kept between runs: the file's text, writing it safely, and what a
// run writes back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/settings.h"
#include "support/file_text.h"
#include "support/scratch.h"

namespace fs = std::filesystem;

namespace {

using test::slurp;
using test::spit;

// Gives each test its own folder, named after the running test, so tests in this fixture do not
// meet in one file. Inside a TEST_F body the bare name SettingsFile means this fixture, so the
// keeper under test has to be written app::SettingsFile.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            test::scratch_dir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an aborted run may have left, since TearDown does not run after a crash.
        // Removing a folder that does not exist is no error.
        fs::remove_all(dir_);
        // Neither dir_ nor "nested" is created here. Tests that put a file of their own at path_
        // must create the parent folder first; the others leave that to writeSettings.
        path_ = dir_ / "nested" / "settings.txt";
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_, path_;
};

// Line ends are mixed on purpose, CRLF and bare LF in one text, with a comment, a blank line and
// an unknown key, "colour". None of these may make the parse fail.
TEST(Settings, ParsesAFullFileAndKeepsDefaultsForWhatIsMissing) {
    app::Settings s;
    std::string err;
    ASSERT_TRUE(app::parseSettings(
        "nightacre-settings 1\r\n# kept by the game\n\nmusic 1.25\nwindow 1500 700\n"
        "colour blue\n",
        s, err))
        << err;
    // 1.25 is the top of the volume range and exact in binary, so comparing doubles with EXPECT_EQ
    // holds here.
    EXPECT_EQ(s.musicVolume, 1.25);
    EXPECT_EQ(s.effectsVolume, 0.75);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.windowWidth, 1500);
    EXPECT_EQ(s.windowHeight, 700);
    EXPECT_FALSE(s.calmFlash) << "off unless asked for";
    // As Windows Notepad saves it: a byte order mark and CRLF.
    ASSERT_TRUE(app::parseSettings("\xEF\xBB\xBFnightacre-settings 1\r\nflash calm\r\n", s, err))
        << err;
    EXPECT_TRUE(s.calmFlash);
}

TEST(Settings, CalmFlashIsReadAndWrittenBack) {
    app::Settings s;
    std::string err;
    ASSERT_TRUE(app::parseSettings("nightacre-settings 1\nflash calm\n", s, err)) << err;
    EXPECT_TRUE(s.calmFlash);
    app::Settings again;
    ASSERT_TRUE(app::parseSettings(app::formatSettings(s), again, err)) << err;
    EXPECT_EQ(again, s);
    // Parsed into the same s, which is calm by now: "flash full" has to switch the value off,
    // which a fresh Settings could not show.
    ASSERT_TRUE(app::parseSettings("nightacre-settings 1\nflash full\n", s, err)) << err;
    EXPECT_FALSE(s.calmFlash);
}

TEST(Settings, TheAssistsAreOffUnlessAskedForAndReadAndWrittenBack) {
    app::Settings s;
    EXPECT_EQ(s.assistSpeed, 100);
    EXPECT_FALSE(s.assistHearts);
    EXPECT_FALSE(s.assistInvincible);
    std::string err;
    ASSERT_TRUE(app::parseSettings(
        "nightacre-settings 1\nassist-speed 70\nassist-hearts 1\nassist-invincible 1\n", s, err))
        << err;
    EXPECT_EQ(s.assistSpeed, 70);
    EXPECT_TRUE(s.assistHearts);
    EXPECT_TRUE(s.assistInvincible);
    const std::string text = app::formatSettings(s);
    // The newline on both sides ties each match to a whole line, so "assist-speed 70" would not be
    // found inside "assist-speed 700".
    for (const char* line :
         {"\nassist-speed 70\n", "\nassist-hearts 1\n", "\nassist-invincible 1\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    app::Settings again;
    ASSERT_TRUE(app::parseSettings(text, again, err)) << err;
    EXPECT_EQ(again, s);
    // Every speed from 50 to 100 in steps of 10, and nothing else.
    for (int p = 40; p <= 110; p += 5) {
        // A fresh Settings for each speed, so a refused line must leave the default of 100 rather
        // than the last accepted value.
        app::Settings t;
        // Of the values tried, 50, 60, 70, 80, 90 and 100 are good. 75 lies in the range but fails
        // on 75 % 10 = 5; 40 and 110 are on a step but out of range.
        const bool good = p >= 50 && p <= 100 && p % 10 == 0;
        EXPECT_EQ(app::parseSettings(
                      "nightacre-settings 1\nassist-speed " + std::to_string(p) + "\n", t, err),
                  good)
            << p;
        EXPECT_EQ(t.assistSpeed, good ? p : 100) << p;
    }
    // A speed off its steps is written at the step below, within the reader's range.
    s.assistSpeed = 77;
    ASSERT_TRUE(app::parseSettings(app::formatSettings(s), again, err)) << err;
    EXPECT_EQ(again.assistSpeed, 70);
    // Rounding down to a step is not enough here: 20 is already a multiple of 10, so it is the
    // lower bound that lifts it to 50.
    s.assistSpeed = 20;
    ASSERT_TRUE(app::parseSettings(app::formatSettings(s), again, err)) << err;
    EXPECT_EQ(again.assistSpeed, 50);
}

// Without a header line of the known version nothing may be applied, not even a well-formed
// setting further down.
TEST(Settings, TextThatIsNoSettingsFileChangesNothing) {
    for (const char* text : {"", "music 0.5\n", "nightacre-settings 2\nmusic 0.5\n",
                             "\x01\x02\xff binary\n", "\xFF\xFEn\0i\0"}) {
        app::Settings s;
        // 0.3 differs from the 0.5 that two of the texts carry, so a body applied in spite of a
        // bad header would show.
        s.musicVolume = 0.3;
        std::string err;
        // Each text is a const char*, so it ends at its first NUL: of the last one only the bytes
        // FF, FE and "n" reach the parser.
        EXPECT_FALSE(app::parseSettings(text, s, err)) << text;
        EXPECT_NE(err.find("not a settings file"), std::string::npos) << text << " -> " << err;
        EXPECT_EQ(s.musicVolume, 0.3) << text;
    }
}

// A damaged line costs only its own setting: the others are taken.
TEST(Settings, ADamagedLineIsSaidWithItsLineAndTheRestIsTaken) {
    struct Case {
        const char* line;
        // Looked for as a part of the message, so a row may give only its beginning.
        const char* needs;
    };
    // Besides plain wrong words the rows hold numbers that are easy to let through: nan compares
    // false with both bounds, 99999999999 does not fit a 32-bit int, and "0.5 0.6" starts with a
    // valid volume.
    const Case cases[] = {
        {"music loud", "music needs a volume from 0 to 1.25"},
        {"music 1.3", "music needs a volume from 0 to 1.25"},
        {"effects -0.05", "effects needs a volume from 0 to 1.25"},
        {"effects nan", "effects needs a volume from 0 to 1.25"},
        {"music 0.5 0.6", "music needs"},
        {"fullscreen yes", "fullscreen needs 0 or 1"},
        {"flash off", "flash needs calm or full"},
        {"flash", "flash needs calm or full"},
        {"window 300 200", "window needs a width from 480 to 16384 and a height from 256 to 16384"},
        {"window 20000 17000", "window needs a width from 480 to 16384"},
        {"window 99999999999 700", "window needs"},
        {"window 1500", "window needs"},
        {"assist-speed 45", "assist-speed needs a game speed from 50 to 100 in steps of 10"},
        {"assist-speed 75", "assist-speed needs a game speed from 50 to 100 in steps of 10"},
        {"assist-speed fast", "assist-speed needs"},
        {"assist-hearts yes", "assist-hearts needs 0 or 1"},
        {"assist-invincible 2", "assist-invincible needs 0 or 1"},
    };
    for (const Case& c : cases) {
        app::Settings s;
        s.musicVolume = 0.3;
        std::string err;
        // The damaged line is the fourth: header, flash, a blank line that counts too, then
        // c.line. Good settings stand before and after it, so stopping at the damage would lose
        // effects 0.25.
        const std::string text =
            std::string("nightacre-settings 1\nflash calm\n\n") + c.line + "\neffects 0.25\n";
        // False does not mean that s is untouched: here the good lines are applied all the same,
        // unlike with a text that is no settings file.
        EXPECT_FALSE(app::parseSettings(text, s, err)) << c.line;
        EXPECT_NE(err.find(std::string("line 4: ") + c.needs), std::string::npos)
            << c.line << " -> " << err;
        EXPECT_TRUE(s.calmFlash) << c.line;
        EXPECT_EQ(s.effectsVolume, 0.25) << c.line;
        // A refused music line must not leave part of its value behind, such as the 0.5 of "music
        // 0.5 0.6".
        EXPECT_EQ(s.musicVolume, 0.3) << c.line;
    }
}

// What the game writes, its reader takes back: a window dragged beyond the
// bounds, volumes past the ends.
TEST(Settings, EveryValueIsWrittenWithinWhatTheReaderTakes) {
    app::Settings wild;
    wild.windowWidth = 20000;
    wild.windowHeight = 17000;
    wild.musicVolume = 1.2500000001;
    wild.effectsVolume = -0.0000001;
    app::Settings back;
    std::string err;
    ASSERT_TRUE(app::parseSettings(app::formatSettings(wild), back, err)) << err;
    EXPECT_EQ(back.windowWidth, 16384);
    EXPECT_EQ(back.windowHeight, 16384);
    EXPECT_EQ(back.musicVolume, 1.25);
    EXPECT_EQ(back.effectsVolume, 0);
    // Now the lower ends: 10 is raised to 480 and -4 to 256.
    wild.windowWidth = 10;
    wild.windowHeight = -4;
    ASSERT_TRUE(app::parseSettings(app::formatSettings(wild), back, err)) << err;
    EXPECT_EQ(back.windowWidth, 480);
    EXPECT_EQ(back.windowHeight, 256);
    // Goes through the field table, so a setting added there is checked as well: its key must
    // begin a line and be followed by a space.
    for (const app::SettingField& f : app::setting_fields())
        EXPECT_NE(app::formatSettings(wild).find(std::string("\n") + f.key + " "),
                  std::string::npos)
            << f.key;
}

TEST(Settings, VolumesComeBackExactlyAsTheyWereKept) {
    // Steps of 0.05 are not exact in binary: a kept 0.95 must read back as the
    // very number the buttons made, or the clamps at the ends would move.
    double v = 0.75;
    for (int i = 0; i < 10; ++i) {
        // v climbs from 0.8 to about 1.25 while effects falls from about 0.5 to 0.05. Rounding
        // errors add up on the way, and std::min keeps the last step from passing the top.
        v += 0.05;
        app::Settings s, back;
        s.musicVolume = std::min(v, 1.25);
        s.effectsVolume = 1.0 - v + 0.3;
        s.fullscreen = i % 2 == 0;
        std::string err;
        ASSERT_TRUE(app::parseSettings(app::formatSettings(s), back, err)) << err;
        // Compares exactly, with no tolerance: writing the doubles with too few digits would fail
        // here.
        EXPECT_EQ(back, s);
    }
}

TEST_F(SettingsFile, WritingCreatesTheFolderAndReplacesTheFileWhole) {
    app::Settings s;
    s.effectsVolume = 0.1;
    std::string err;
    ASSERT_TRUE(app::writeSettings(path_.string(), s, err)) << err;
    // The second write finds folder and file in place; reading back 0.2 shows that it replaced the
    // first file's 0.1.
    s.effectsVolume = 0.2;
    ASSERT_TRUE(app::writeSettings(path_.string(), s, err)) << err;
    app::Settings back;
    EXPECT_EQ(app::readSettings(path_.string(), back, err), app::SettingsRead::Loaded);
    EXPECT_EQ(back.effectsVolume, 0.2);
    for (const auto& e : fs::directory_iterator(path_.parent_path()))
        EXPECT_NE(e.path().extension(), ".tmp") << "no half-written file is left beside it";
}

TEST_F(SettingsFile, AFolderThatCannotBeWrittenIsAnErrorNotACrash) {
    fs::create_directories(dir_);
    // A regular file takes the name of the parent folder, so the folder cannot be created and the
    // write has to fail with a message.
    spit(dir_ / "nested", "a file where the folder should be");
    std::string err;
    EXPECT_FALSE(app::writeSettings(path_.string(), app::Settings{}, err));
    EXPECT_FALSE(err.empty());
    app::Settings s;
    // A path that leads through a regular file counts as a missing file, not as an unreadable one.
    EXPECT_EQ(app::readSettings(path_.string(), s, err), app::SettingsRead::Missing);
}

TEST_F(SettingsFile, AFolderInPlaceOfTheFileIsCalledAFolder) {
    // Makes settings.txt itself a folder. Reader and writer must both refuse it, with the same
    // message.
    fs::create_directories(path_);
    app::Settings s;
    std::string err;
    EXPECT_EQ(app::readSettings(path_.string(), s, err), app::SettingsRead::Unreadable);
    EXPECT_EQ(err, path_.string() + ": is a directory, not a file");
    EXPECT_FALSE(app::writeSettings(path_.string(), s, err));
    EXPECT_EQ(err, path_.string() + ": is a directory, not a file");
}

TEST_F(SettingsFile, TheKeeperWritesOnlyWhatChangedAfterTheChangesSettle) {
    fs::create_directories(path_.parent_path());
    spit(path_, "nightacre-settings 1\nmusic 0.5\nfullscreen 1\nwindow 1200 600\n");
    app::SettingsFile keeper(path_.string());
    app::Settings now = keeper.start();
    EXPECT_EQ(now.musicVolume, 0.5);
    EXPECT_EQ(now.windowWidth, 1200);
    now.fullscreen = false;  // a --windowed run: not the player's choice
    // The first observe sets the baseline: whatever differs from the file by then, here
    // fullscreen, is taken as given and not written. A keeper therefore needs start(), one
    // observe, and only then the player's changes.
    keeper.observe(now, 0);
    now.effectsVolume = 0.8;
    keeper.observe(now, 1.0);
    // Only 0.2 after the change, so nothing may be written yet. The file had no effects line,
    // which makes the bare key enough to look for.
    keeper.observe(now, 1.2);
    EXPECT_EQ(slurp(path_).find("effects"), std::string::npos) << "too soon after the change";
    now.windowWidth = 1300;  // a drag goes on
    keeper.observe(now, 1.4);
    keeper.observe(now, 1.5);
    // 0.6 after the last change, the window's at 1.4; by now both changes must be in the file.
    keeper.observe(now, 2.0);
    app::Settings back;
    std::string err;
    ASSERT_EQ(app::readSettings(path_.string(), back, err), app::SettingsRead::Loaded);
    EXPECT_EQ(back.musicVolume, 0.5);
    EXPECT_EQ(back.effectsVolume, 0.8);
    EXPECT_TRUE(back.fullscreen) << "kept as the file had it";
    EXPECT_EQ(back.windowWidth, 1300);
    // Width and height share one line, so writing the new width writes the height again,
    // unchanged.
    EXPECT_EQ(back.windowHeight, 600);
    now.musicVolume = 1.0;
    keeper.observe(now, 2.1);
    // The change was first seen at 2.1 and no later observe follows, so only flush can save it.
    keeper.flush();  // the run ends before the change settled
    ASSERT_EQ(app::readSettings(path_.string(), back, err), app::SettingsRead::Loaded);
    EXPECT_EQ(back.musicVolume, 1.0);
}

TEST_F(SettingsFile, ADamagedFileIsReportedOnceAndLeftAloneUntilSomethingChanges) {
    fs::create_directories(path_.parent_path());
    const std::string damaged = "nightacre-settings 1\nmusic 7\n";
    spit(path_, damaged);
    app::SettingsFile keeper(path_.string());
    ::testing::internal::CaptureStderr();
    app::Settings now = keeper.start();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("line 2"), std::string::npos) << said;
    EXPECT_NE(said.find(path_.string()), std::string::npos) << said;
    // The only setting in the file is the damaged one, so nothing but defaults remains.
    EXPECT_EQ(now, app::Settings{}) << "the defaults";
    keeper.observe(now, 0);
    keeper.observe(now, 5);
    keeper.flush();
    // Time passing and a flush without a change must leave the file as it was, byte for byte.
    EXPECT_EQ(slurp(path_), damaged);
    now.musicVolume = 0.8;
    keeper.observe(now, 6);
    keeper.flush();
    app::Settings back;
    std::string err;
    // Loaded, not merely readable: writing music 0.8 has replaced the damaged "music 7" line.
    EXPECT_EQ(app::readSettings(path_.string(), back, err), app::SettingsRead::Loaded) << err;
    EXPECT_EQ(back.musicVolume, 0.8);
}

// The game writes only what the player changed in it, into the file as it is
// then: an edit made while it runs, and lines it does not know, stay.
TEST_F(SettingsFile, AnEditMadeWhileTheGameRunsSurvivesItsWrites) {
    fs::create_directories(path_.parent_path());
    spit(path_, "nightacre-settings 1\nmusic 0.5\n# mine\nassist-speed 80\n");
    app::SettingsFile keeper(path_.string());
    app::Settings now = keeper.start();
    keeper.observe(now, 0);
    // Changes music and adds flash behind the keeper's back, after start() has read 0.5.
    spit(path_, "nightacre-settings 1\nmusic 0.1\n# mine\nassist-speed 80\nflash calm\n");
    now.windowWidth = 20000;  // dragged beyond what the reader takes
    keeper.observe(now, 1);
    keeper.observe(now, 2);
    // Music stays at the edited 0.1, not the 0.5 the keeper read. The file had no window line, so
    // one is added at the end, with the width cut from 20000 to 16384 and the default height of
    // 512.
    EXPECT_EQ(slurp(path_),
              "nightacre-settings 1\nmusic 0.1\n# mine\nassist-speed 80\nflash calm\n"
              "window 16384 512\n");
    app::Settings back;
    std::string err;
    EXPECT_EQ(app::readSettings(path_.string(), back, err), app::SettingsRead::Loaded) << err;
    EXPECT_TRUE(back.calmFlash);
}

// Two games beside each other, each changing its own setting again and again:
// every write reads the file again under its lock, so neither loses the other's.
TEST_F(SettingsFile, TwoGamesBesideEachOtherLoseNothing) {
    fs::create_directories(path_.parent_path());
    // Each thread has a keeper of its own, as two processes would; they share only the path.
    const auto game = [&](bool music) {
        app::SettingsFile keeper(path_.string());
        app::Settings now = keeper.start();
        keeper.observe(now, 0);
        for (int i = 1; i <= 100; ++i) {
            (music ? now.musicVolume : now.effectsVolume) = i / 100.0;
            keeper.observe(now, i);
            // Forces a write in every round instead of waiting for the change to settle, so the
            // two threads contend for the file up to 100 times each.
            keeper.flush();
        }
    };
    std::thread a(game, true), b(game, false);
    a.join();
    b.join();
    app::Settings back;
    std::string err;
    ASSERT_EQ(app::readSettings(path_.string(), back, err), app::SettingsRead::Loaded) << err;
    // Each thread ends on 100 / 100.0, exactly 1.0. A write made from an old copy of the file
    // could put back an earlier value of the other's setting.
    EXPECT_EQ(back.musicVolume, 1.0);
    EXPECT_EQ(back.effectsVolume, 1.0);
}

// A pipe at settings.txt (or a device) is neither waited on nor replaced.
TEST_F(SettingsFile, APipeInPlaceOfTheFileIsSaidAndLeftAlone) {
    fs::create_directories(path_.parent_path());
    // Opening a pipe for reading normally blocks until a writer comes, so a keeper that simply
    // opened the path would hang this test.
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    app::SettingsFile keeper(path_.string());
    ::testing::internal::CaptureStderr();
    app::Settings now = keeper.start();
    keeper.observe(now, 0);
    now.musicVolume = 0.2;
    keeper.observe(now, 1);
    keeper.flush();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(path_.string() + ": is not a regular file"), std::string::npos) << said;
    // Still a pipe after a change and a flush: a write that renamed a new file over the path would
    // have left a regular file here.
    EXPECT_EQ(fs::status(path_).type(), fs::file_type::fifo);
}

TEST(Settings, AKeeperWithoutAFileReadsAndWritesNothing) {
    app::SettingsFile keeper("");
    app::Settings now = keeper.start();
    // With no file to read, start() still hands back a usable Settings, equal to a default-built
    // one.
    EXPECT_EQ(now, app::Settings{});
    now.musicVolume = 0;
    keeper.observe(now, 0);
    keeper.observe(now, 10);
    keeper.flush();  // nothing to check but that nothing happens and nothing breaks
}

}  // namespace
