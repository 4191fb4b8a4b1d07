// UTF-8 names through std::filesystem and the C runtime, whatever the system's code page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "runtime/paths.h"
#include "support/scratch.h"

namespace {

// Checks the conversions between UTF-8 strings and filesystem paths, the choice of folders for
// kept files, and how a path is shown. The first test goes through the real disk inside the
// scratch folder: it makes a directory and a file, then finds them again by listing and by stream.
// The others only compare values, and the folder choice reads its variables through a callback
// over a map, so no real environment variable has to be set.
TEST(Paths, Utf8NamesMakeFilesOfThatNameAndComeBackTheSame) {
    namespace fs = std::filesystem;
    const fs::path base = test::scratch_dir() / "paths";
    // A run that stopped halfway may have left files here, and the listing below expects to find a
    // single name.
    fs::remove_all(base);
    const std::string dir = rt::path_to_utf8(base) + "/Jeux vid\xC3\xA9o \xC3\xB1";
    const std::string file = dir + "/caf\xC3\xA9 \xC3\xB1.png";
    ASSERT_TRUE(fs::create_directories(rt::path_from_utf8(dir)));
    std::FILE* f = rt::fopen_utf8(file, "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    // The name on disk is the UTF-8 one, as a directory listing gives it back.
    std::string listed;
    for (const auto& e : fs::directory_iterator(rt::path_from_utf8(dir)))
        listed = rt::path_to_utf8(e.path().filename());
    EXPECT_EQ(listed, "caf\xC3\xA9 \xC3\xB1.png");
    EXPECT_TRUE(rt::path_from_utf8(file).filename().u8string() == u8"caf\u00e9 \u00f1.png");
    std::ifstream in(rt::path_from_utf8(file));
    EXPECT_EQ(in.get(), 'x');
    fs::remove_all(base);
}

TEST(Paths, TextThatIsNotUtf8StaysAsItIsWhereNamesAreBytes) {
#ifndef _WIN32
    // The bytes FF and FE never occur in UTF-8, so this name survives only if both conversions
    // pass them through.
    const std::string odd = "a\xFF\xFE/b";
    EXPECT_EQ(rt::path_to_utf8(rt::path_from_utf8(odd)), odd);
#endif
    EXPECT_EQ(rt::path_to_utf8(rt::path_from_utf8("")), "");
}

TEST(Paths, ThePlayersFilesGoWhereTheXdgBaseDirectoriesSay) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        rt::KeptFolders want;
    };
    // Where settings and state end up in different folders, older repeats the settings folder;
    // where they share one, or nothing usable is set, it is empty. The value "/s/" gives
    // /s/nightacre, with no doubled slash.
    const Case cases[] = {
        {{{"HOME", "/home/zo\xC3\xAB"}},
         {"/home/zo\xC3\xAB/.config/nightacre", "/home/zo\xC3\xAB/.local/state/nightacre",
          "/home/zo\xC3\xAB/.local/share/nightacre/runs", "/home/zo\xC3\xAB/.config/nightacre"}},
        {{{"HOME", "/h"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_STATE_HOME", "/s/"},
          {"XDG_DATA_HOME", "/d"}},
         {"/c/nightacre", "/s/nightacre", "/d/nightacre/runs", "/c/nightacre"}},
        // Relative values are ignored, as the rules say.
        {{{"HOME", "/h"}, {"XDG_STATE_HOME", "state"}, {"XDG_DATA_HOME", "./d"}},
         {"/h/.config/nightacre", "/h/.local/state/nightacre", "/h/.local/share/nightacre/runs",
          "/h/.config/nightacre"}},
        // One folder for all: nothing to move.
        {{{"XDG_CONFIG_HOME", "/a"}, {"XDG_STATE_HOME", "/a"}, {"XDG_DATA_HOME", "/a"}},
         {"/a/nightacre", "/a/nightacre", "/a/nightacre/runs", ""}},
        {{{"HOME", "relative"}}, {"", "", "", ""}},
        {{}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        const rt::KeptFolders f = rt::kept_folders_from([&](const char* name) {
            const auto it = c.env.find(name);
            // A variable missing from the map reads as an empty string, which stands for unset.
            return it == c.env.end() ? std::string() : it->second;
        });
        EXPECT_EQ(f.settings, c.want.settings);
        EXPECT_EQ(f.state, c.want.state);
        EXPECT_EQ(f.runs, c.want.runs);
        EXPECT_EQ(f.older, c.want.older);
    }
}

}  // namespace

TEST(Paths, AShownPathUsesThePlatformsSeparator) {
    // The backslash and slash that meet after AppData must come out as a single separator on
    // Windows.
    const std::string joined = "C:\\users\\Zo\xc3\xab\\AppData\\/nightacre/runs/a.replay";
#ifdef _WIN32
    EXPECT_EQ(rt::path_shown(joined), "C:\\users\\Zo\xc3\xab\\AppData\\nightacre\\runs\\a.replay");
#else
    EXPECT_EQ(rt::path_shown(joined), joined);  // a backslash is a letter of a Linux name
#endif
}
