// The player's small text files, edited line by line: what the game does not
// change stays as it was written.
#include <gtest/gtest.h>

#include <string>

#include "runtime/keyed_text.h"

namespace {

// Checks rt::KeyedText by parsing small texts under a required header line and comparing the text,
// entries and lookups that come back. Edits go through set, and text then shows what happened to
// the lines around them.
TEST(KeyedText, ReadsWhatEditorsWriteAndGivesItBackAsItWas) {
    for (const std::string& text :
         {std::string("h 1\nmusic 0.5\n"), std::string("\xEF\xBB\xBFh 1\r\nmusic 0.5\r\n"),
          std::string("# mine\n\nh 1\n  music   0.5  \n# note\n\n")}) {
        auto k = rt::KeyedText::parse(text, "h 1");
        ASSERT_TRUE(k) << text;
        EXPECT_EQ(k->text(), text);
        ASSERT_EQ(k->entries().size(), 1u) << text;
        EXPECT_EQ(k->entries()[0].key, "music");
        EXPECT_EQ(k->entries()[0].words, std::vector<std::string>{"0.5"});
        EXPECT_EQ(k->find("music"), std::vector<std::string>{"0.5"});
        EXPECT_FALSE(k->find("effects"));
    }
    // The header has to be present, has to match, and has to come before any key.
    for (const char* text : {"", "\n# only notes\n", "h 2\nmusic 1\n", "music 1\nh 1\n"})
        EXPECT_FALSE(rt::KeyedText::parse(text, "h 1")) << text;
}

TEST(KeyedText, ASetChangesItsKeysLineAndNoOther) {
    auto k =
        rt::KeyedText::parse("h 1\r\nmusic 0.5\r\n# keep\r\nnewer 3\r\nmusic 0.7\r\n\r\n", "h 1");
    ASSERT_TRUE(k);
    k->set("music", "0.1");
    k->set("window", "960 512");
    EXPECT_EQ(k->text(), "h 1\r\nmusic 0.1\r\n# keep\r\nnewer 3\r\nwindow 960 512\r\n\r\n");
    EXPECT_EQ(k->entries().back().line, 5);
    rt::KeyedText fresh("h 1");
    fresh.set("a", "1");
    EXPECT_EQ(fresh.text(), "h 1\na 1\n");
}

}  // namespace
