/*
 * Parses JSON in one recursive pass into an ordered list of (path, text) pairs, and compares two
 * such lists. The parser moves a single cursor through the text; a failing step writes its message
 * and offset to the caller's error string and returns false, which unwinds the recursion. The diff
 * flattens both texts, indexes each by path, then walks the first list for changed and lost paths
 * and the second for added ones.
 */
#include "support/dump_diff.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>

namespace test {
namespace {

// The empty path is the root, so a top-level key gets no leading dot: "" and "step" give "step",
// "globals" and "playercash" give "globals.playercash".
std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// Only as much JSON as the dumps use: objects, arrays, strings, numbers, literals.
class Flattener {
  public:
    // Keeps a view and a reference, so the text and the error string must outlive the parser.
    Flattener(std::string_view s, std::string& error) : s_(s), error_(error) {}

    bool run(FlatDump& out) {
        if (!value("", out)) return false;
        ws();
        return i_ == s_.size() || fail("text after the end");
    }

  private:
    bool fail(const char* what) {
        error_ = std::string(what) + " at offset " + std::to_string(i_);
        return false;
    }
    void ws() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    // A miss still skips the whitespace but sets no error, so callers can probe for a character
    // and choose the message themselves.
    bool eat(char c) {
        ws();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    // The string's JSON text, quotes and escapes as written.
    bool string(std::string& raw) {
        ws();
        if (i_ >= s_.size() || s_[i_] != '"') return fail("expected a string");
        const std::size_t start = i_++;
        while (i_ < s_.size() && s_[i_] != '"') i_ += s_[i_] == '\\' ? 2 : 1;
        // An escape moves two characters, so \" does not end the string. A backslash as the last
        // character carries i_ one past the size, hence >= here.
        if (i_ >= s_.size()) return fail("unterminated string");
        ++i_;
        raw.assign(s_.substr(start, i_ - start));
        return true;
    }

    bool value(const std::string& path, FlatDump& out) {
        ws();
        if (i_ >= s_.size()) return fail("unexpected end");
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            // An empty object or array adds no pair to the list.
            if (eat('}')) return true;
            do {
                std::string key;
                if (!string(key)) return false;
                if (!eat(':')) return fail("expected ':'");
                // string() has made sure of both quotes, so the key has at least two characters to
                // strip; escapes inside it stay as written.
                if (!value(join(path, key.substr(1, key.size() - 2)), out)) return false;
            } while (eat(','));
            return eat('}') || fail("expected ',' or '}'");
        }
        if (c == '[') {
            ++i_;
            if (eat(']')) return true;
            int n = 0;
            do {
                // Elements of "instances" are named by their content instead of their index, so an
                // instance that changes place in the array is still compared with itself.
                // Elsewhere the third element of "ammo" becomes "ammo[2]".
                const bool ok = path == "instances"
                                    ? instance(out)
                                    : value(path + "[" + std::to_string(n) + "]", out);
                if (!ok) return false;
                ++n;
            } while (eat(','));
            return eat(']') || fail("expected ',' or ']'");
        }
        std::string text;
        if (c == '"') {
            if (!string(text)) return false;
        } else {
            // A number or literal is kept as its text up to whitespace, a comma or a closing
            // bracket, so 1 and 1.0 count as different values.
            const std::size_t start = i_;
            while (i_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[i_])) &&
                   s_[i_] != ',' && s_[i_] != ']' && s_[i_] != '}')
                ++i_;
            // Reached when a delimiter stands where a value should, as after the comma in [1,].
            if (i_ == start) return fail("expected a value");
            text.assign(s_.substr(start, i_ - start));
        }
        out.emplace_back(path, std::move(text));
        return true;
    }

    // An instance is named by its object and id, and its vars sit beside x and y.
    bool instance(FlatDump& out) {
        const std::size_t at = i_;
        FlatDump own;
        // The name is known only once the whole object is read, so its values are first collected
        // under the empty path and prefixed afterwards.
        if (!value("", own)) return false;
        std::string object, id;
        for (const auto& [p, v] : own) {
            if (p == "object") object = v.size() >= 2 ? v.substr(1, v.size() - 2) : v;
            if (p == "id") id = v;
        }
        if (object.empty() || id.empty()) {
            // Rewinds so that the reported offset is where the instance starts, not where it ends.
            i_ = at;
            return fail("an instance without object or id");
        }
        const std::string key = object + " " + id + ": ";
        for (auto& [p, v] : own) {
            if (p == "object" || p == "id") continue;
            // For par_player with id 100008, "vars.ammo[2]" becomes "par_player 100008: ammo[2]"
            // and "x" becomes "par_player 100008: x".
            const std::string_view sub =
                p.rfind("vars.", 0) == 0 ? std::string_view(p).substr(5) : p;
            out.emplace_back(key + std::string(sub), std::move(v));
        }
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::string& error_;
};

// "par_player 100008" for a path of that instance; empty for globals, room and step.
std::string instanceOf(const std::string& path) {
    const std::size_t colon = path.find(": ");
    return colon == std::string::npos ? std::string() : path.substr(0, colon);
}

}  // namespace

std::optional<FlatDump> flattenDump(std::string_view json, std::string& error) {
    FlatDump out;
    if (!Flattener(json, error).run(out)) return std::nullopt;
    return out;
}

std::string diffDumps(std::string_view before, std::string_view after, int maxLines) {
    std::string err;
    const auto a = flattenDump(before, err);
    if (!a) return "  (the first dump cannot be read: " + err + ")\n";
    const auto b = flattenDump(after, err);
    if (!b) return "  (the second dump cannot be read: " + err + ")\n";

    // The maps point at the values inside a and b, which stay unchanged until the function
    // returns. If a path occurs twice, its last value is the one looked up.
    std::unordered_map<std::string, const std::string*> inA, inB;
    std::set<std::string> instancesA, instancesB;
    for (const auto& [p, v] : *a) {
        inA[p] = &v;
        if (std::string i = instanceOf(p); !i.empty()) instancesA.insert(i);
    }
    for (const auto& [p, v] : *b) {
        inB[p] = &v;
        if (std::string i = instanceOf(p); !i.empty()) instancesB.insert(i);
    }

    std::vector<std::string> lines;
    // Instances already reported, so that one with many values gives a single line, placed where
    // its first value stands.
    std::set<std::string> told;
    for (const auto& [p, v] : *a) {
        const std::string i = instanceOf(p);
        if (!i.empty() && !instancesB.count(i)) {
            if (told.insert(i).second) lines.push_back("  - " + i + " (gone)");
            continue;
        }
        auto it = inB.find(p);
        if (it == inB.end())
            lines.push_back("  " + p + ": " + v + " -> (none)");
        else if (*it->second != v)
            lines.push_back("  " + p + ": " + v + " -> " + *it->second);
    }
    for (const auto& [p, v] : *b) {
        const std::string i = instanceOf(p);
        if (!i.empty() && !instancesA.count(i)) {
            if (told.insert(i).second) lines.push_back("  + " + i + " (new)");
            continue;
        }
        // Paths present on both sides were compared in the first loop, so only the added ones are
        // left.
        if (!inA.count(p)) lines.push_back("  " + p + ": (none) -> " + v);
    }

    std::string out;
    // With 75 differences and maxLines 60, this prints 60 lines and then "... and 15 more".
    const int shown = std::min<int>(maxLines, static_cast<int>(lines.size()));
    for (int k = 0; k < shown; ++k) out += lines[k] + "\n";
    if (static_cast<int>(lines.size()) > shown)
        out += "  ... and " + std::to_string(lines.size() - shown) + " more\n";
    return out;
}

}  // namespace test
