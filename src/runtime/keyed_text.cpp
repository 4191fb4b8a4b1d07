/*
 * Splits a text into lines and keeps them all, notes included, so that text() can put the file
 * back together around the few lines set() touched. Keys are not indexed: entries() splits the
 * lines below the header afresh on each call, and find() searches that result. A line is a note or
 * has at least one word, and both tests rest on isBlank().
 */
#include "runtime/keyed_text.h"

#include "runtime/strings.h"

namespace rt {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A line that holds no key: blank, or a comment.
bool isNote(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    return i == line.size() || line[i] == '#';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

}  // namespace

std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i == line.size()) break;
        std::size_t j = i;
        while (j < line.size() && !isBlank(line[j])) ++j;
        out.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

KeyedText::KeyedText(std::string_view header) : lines_{std::string(header)} {}

std::optional<KeyedText> KeyedText::parse(std::string_view text, std::string_view header) {
    KeyedText k;
    const std::string_view body = without_bom(text);
    // A shorter body means a mark was cut off; text() puts it back.
    k.bom_ = body.size() != text.size();
    std::size_t pos = 0;
    bool found = false;
    while (pos < body.size()) {
        std::size_t nl = body.find('\n', pos);
        if (nl == std::string_view::npos) nl = body.size();
        std::string_view line = body.substr(pos, nl - pos);
        pos = nl + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            // One such line is enough: text() then ends every line with CRLF.
            k.crlf_ = true;
        }
        if (!found && !isNote(line)) {
            if (trimmed(line) != header) return std::nullopt;
            found = true;
            // Taken before the line is stored, so it is the header's own index: two comments above
            // it give 2.
            k.header_ = k.lines_.size();
        }
        k.lines_.emplace_back(line);
    }
    if (!found) return std::nullopt;
    return k;
}

std::vector<KeyedText::Entry> KeyedText::entries() const {
    std::vector<Entry> out;
    for (std::size_t i = header_ + 1; i < lines_.size(); ++i) {
        if (isNote(lines_[i])) continue;
        std::vector<std::string> w = split_words(lines_[i]);
        Entry e;
        // Never empty here, since isNote() has already passed over the blank lines.
        e.key = std::move(w.front());
        e.words.assign(std::make_move_iterator(w.begin() + 1), std::make_move_iterator(w.end()));
        e.line = static_cast<int>(i) + 1;
        out.push_back(std::move(e));
    }
    return out;
}

std::optional<std::vector<std::string>> KeyedText::find(std::string_view key) const {
    std::optional<std::vector<std::string>> found;
    // There is no early exit, so the last match wins: "a 1" followed by "a 2" gives 2.
    for (Entry& e : entries())
        if (e.key == key) found = std::move(e.words);
    return found;
}

void KeyedText::set(std::string_view key, std::string_view value) {
    const std::string line = std::string(key) + " " + std::string(value);
    bool placed = false;
    for (std::size_t i = header_ + 1; i < lines_.size();) {
        const std::vector<std::string> w =
            isNote(lines_[i]) ? std::vector<std::string>() : split_words(lines_[i]);
        // Notes come here with no words, so a comment is never taken for a key's line.
        if (w.empty() || w.front() != key) {
            ++i;
        } else if (!placed) {
            lines_[i++] = line;
            placed = true;
        } else {
            // The index stays put, because the erase moves the following line into this slot.
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (!placed) {
        // Before the blank lines that end the file, so it keeps its shape.
        std::size_t at = lines_.size();
        while (at > header_ + 1 && trimmed(lines_[at - 1]).empty()) --at;
        // With a header, "a 1" and two blank lines, the walk stops at 2 and the new line goes
        // right after "a 1". It never climbs above the header, and a closing comment stops it too.
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
    }
}

std::string KeyedText::text() const {
    std::string s = bom_ ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : lines_) s.append(line).append(crlf_ ? "\r\n" : "\n");
    return s;
}

}  // namespace rt
