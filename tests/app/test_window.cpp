// The real executable in a real X window: Escape in the menu quits it cleanly,
// and a window destroyed from outside still ends the run as a run ends.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

TEST(Window, EscapeQuitsAndAWindowLostFromOutsideStillSaves) {
    for (const char* mode : {"escape", "close", "kill"}) {
        SCOPED_TRACE(mode);
        std::string script = std::string(NA_TEST_SOURCE_DIR) + "/app/window.sh";
        int status = std::system(("'" + script + "' " + mode + " '" + NA_TEST_BINARY + "'").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
