#pragma once
// The player's small text files (settings, records): a header line, then one
// "key value..." a line. Read line by line, and written back by changing only
// the lines of the keys that changed, so what another game or the player
// wrote meanwhile (other keys, a newer game's keys, comments, the order) stays.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class KeyedText {
  public:
    struct Entry {
        std::string key;
        std::vector<std::string> words;  // after the key
        int line = 0;                    // from 1, for messages
    };

    // nullopt when the first line that is not blank or a comment is not
    // `header`. A UTF-8 byte order mark and CRLF line ends are accepted and kept.
    static std::optional<KeyedText> parse(std::string_view text, std::string_view header);
    explicit KeyedText(std::string_view header);

    // The key lines in file order; blank lines and comments are left out.
    std::vector<Entry> entries() const;
    // The words after the last line of `key`, or nullopt.
    std::optional<std::vector<std::string>> find(std::string_view key) const;
    // Makes "key value" the line of `key`: its first line is replaced and any
    // later one dropped, or the line is added at the end.
    void set(std::string_view key, std::string_view value);
    std::string text() const;

  private:
    KeyedText() = default;
    std::vector<std::string> lines_;  // without line ends
    std::size_t header_ = 0;          // the header's line
    bool bom_ = false, crlf_ = false;
};

// Blank-separated words of a line.
std::vector<std::string> split_words(std::string_view line);

}  // namespace rt
