/*
 * Turns settings into lines of text and back, and keeps the player's changes in a file. One table,
 * kFields, holds a key, a reader and a writer for each setting, and the parsing, formatting,
 * saving and change detection all loop over it. SettingsFile first loads the file in start(), then
 * observe() compares the current settings with the last ones seen and flags the fields that
 * differ. Once no change has come for half a second, flush() writes just the flagged fields. Bad
 * input costs a setting its new value and puts a message on stderr, but does not stop the game.
 */
#include "app/settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/kept_file.h"
#include "core/assists.h"
#include "runtime/files.h"
#include "runtime/keyed_text.h"
#include "runtime/paths.h"
#include "runtime/platform.h"

namespace app {
namespace {

constexpr const char* kHeader = "nightacre-settings 1";
// The limits here are also spelled out in the "needs" texts of kFields, so change both together.
constexpr double kMaxVolume = 1.25;
constexpr int kMaxWindowSide = 16384;
constexpr double kWriteDelaySeconds = 0.5;

// The whole word must be used up, so "0.5x" fails. from_chars takes "inf" and "nan" for a double,
// hence the isfinite test. v may already be overwritten when this returns false, so callers pass a
// local.
bool number(const std::string& s, double& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

// "1.5" fails because parsing stops at the dot, and a value too large for int fails through ec.
bool number(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// Shortest text that reads back as the same double.
std::string shortest(double v) {
    // The longest shortest form of a double has 24 characters, so 32 are enough.
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

bool readVolume(const std::vector<std::string>& w, double& out) {
    double v = 0;
    if (w.size() != 1 || !number(w[0], v) || v < 0 || v > kMaxVolume) return false;
    out = v;
    return true;
}
std::string writeVolume(double v) {
    // NaN would pass through clamp unchanged, so non-finite values are replaced first. 1.3 is
    // written as 1.25, which readVolume accepts.
    return shortest(std::isfinite(v) ? std::clamp(v, 0.0, kMaxVolume) : 0.75);
}

// A choice of two words, the first for true.
bool readChoice(const std::vector<std::string>& w, const char* yes, const char* no, bool& out) {
    if (w.size() != 1 || (w[0] != yes && w[0] != no)) return false;
    out = w[0] == yes;
    return true;
}

// A field's position here is also its index in changed_ and in the changed argument of
// writeSettings. A reader must leave the settings alone when it returns false, so that a bad line
// keeps the earlier value, and a writer must give text its own reader accepts.
constexpr std::array<SettingField, 8> kFields = {{
    {"music", "a volume from 0 to 1.25",
     [](const std::vector<std::string>& w, Settings& s) { return readVolume(w, s.musicVolume); },
     [](const Settings& s) { return writeVolume(s.musicVolume); }},
    {"effects", "a volume from 0 to 1.25",
     [](const std::vector<std::string>& w, Settings& s) { return readVolume(w, s.effectsVolume); },
     [](const Settings& s) { return writeVolume(s.effectsVolume); }},
    {"fullscreen", "0 or 1",
     [](const std::vector<std::string>& w, Settings& s) {
         return readChoice(w, "1", "0", s.fullscreen);
     },
     [](const Settings& s) { return std::string(s.fullscreen ? "1" : "0"); }},
    {"window", "a width from 480 to 16384 and a height from 256 to 16384",
     [](const std::vector<std::string>& w, Settings& s) {
         int ww = 0, wh = 0;
         if (w.size() != 2 || !number(w[0], ww) || !number(w[1], wh) || ww < rt::kMinWindowWidth ||
             wh < rt::kMinWindowHeight || ww > kMaxWindowSide || wh > kMaxWindowSide)
             return false;
         // Stored only after both sides pass, so a bad height cannot leave a new width beside an
         // old height.
         s.windowWidth = ww;
         s.windowHeight = wh;
         return true;
     },
     [](const Settings& s) {
         // The window may be dragged larger than the reader takes: kept at its bounds.
         return std::to_string(std::clamp(s.windowWidth, rt::kMinWindowWidth, kMaxWindowSide)) +
                " " +
                std::to_string(std::clamp(s.windowHeight, rt::kMinWindowHeight, kMaxWindowSide));
     }},
    {"flash", "calm or full",
     [](const std::vector<std::string>& w, Settings& s) {
         return readChoice(w, "calm", "full", s.calmFlash);
     },
     [](const Settings& s) { return std::string(s.calmFlash ? "calm" : "full"); }},
    {"assist-speed", "a game speed from 50 to 100 in steps of 10",
     [](const std::vector<std::string>& w, Settings& s) {
         int p = 0;
         if (w.size() != 1 || !number(w[0], p) || p < core::kMinSpeedPercent ||
             p > core::kMaxSpeedPercent || p % core::kSpeedStep != 0)
             return false;
         s.assistSpeed = p;
         return true;
     },
     [](const Settings& s) {
         const int p = std::clamp(s.assistSpeed, core::kMinSpeedPercent, core::kMaxSpeedPercent);
         // Rounds down to a whole step, since the reader refuses anything between: with steps of
         // 10, 87 becomes 80.
         return std::to_string(p - p % core::kSpeedStep);
     }},
    {"assist-hearts", "0 or 1",
     [](const std::vector<std::string>& w, Settings& s) {
         return readChoice(w, "1", "0", s.assistHearts);
     },
     [](const Settings& s) { return std::string(s.assistHearts ? "1" : "0"); }},
    {"assist-invincible", "0 or 1",
     [](const std::vector<std::string>& w, Settings& s) {
         return readChoice(w, "1", "0", s.assistInvincible);
     },
     [](const Settings& s) { return std::string(s.assistInvincible ? "1" : "0"); }},
}};

// Every whole line of k into out; "line N: ..." for the others.
std::string takeLines(const rt::KeyedText& k, Settings& out) {
    std::string error;
    for (const rt::KeyedText::Entry& e : k.entries()) {
        for (const SettingField& f : kFields) {
            // The reader runs only when the key matches. A key that matches no field is passed
            // over without an error.
            if (e.key != f.key || f.read(e.words, out)) continue;
            error += (error.empty() ? "" : "; ") + std::string("line ") + std::to_string(e.line) +
                     ": " + f.key + " needs " + f.needs;
        }
    }
    return error;
}

}  // namespace

std::span<const SettingField> setting_fields() {
    return kFields;
}

// False has two meanings: with a wrong first line out is untouched, while with bad lines the good
// ones have still been stored in out.
bool parseSettings(const std::string& text, Settings& out, std::string& error) {
    const std::optional<rt::KeyedText> k = rt::KeyedText::parse(text, kHeader);
    if (!k) {
        error = "not a settings file: its first line is not '" + std::string(kHeader) + "'";
        return false;
    }
    error = takeLines(*k, out);
    return error.empty();
}

std::string formatSettings(const Settings& s) {
    std::string text = std::string(kHeader) + "\n";
    for (const SettingField& f : kFields)
        text.append(f.key).append(" ").append(f.write(s)).append("\n");
    return text;
}

SettingsRead readSettings(const std::string& path, Settings& out, std::string& error) {
    std::error_code ec;
    // With ec given, exists returns false instead of throwing, so a path that cannot be checked
    // also counts as Missing.
    if (!std::filesystem::exists(rt::path_from_utf8(path), ec)) return SettingsRead::Missing;
    std::string text;
    if (!rt::file_read(path, rt::kMaxSettingsBytes, text, error)) return SettingsRead::Unreadable;
    if (parseSettings(text, out, error)) return SettingsRead::Loaded;
    // Depends on the exact opening words of the message in parseSettings, and must be tested
    // before the path is put in front of it.
    const bool noSettingsFile = error.rfind("not a settings file", 0) == 0;
    error = path + ": " + error;
    return noSettingsFile ? SettingsRead::Unreadable : SettingsRead::Damaged;
}

// An empty changed writes every field; otherwise fields beyond its end count as unchanged.
bool writeSettings(const std::string& path, const Settings& s, std::string& error,
                   const std::vector<bool>& changed) {
    return update_kept_file(
        path, kHeader, rt::kMaxSettingsBytes,
        [&](rt::KeyedText& k) {
            for (std::size_t i = 0; i < kFields.size(); ++i)
                if (changed.empty() || (i < changed.size() && changed[i]))
                    k.set(kFields[i].key, kFields[i].write(s));
            return true;
        },
        error);
}

// An empty path turns off both reading and writing, while observe still tracks changes.
SettingsFile::SettingsFile(std::string path)
    : path_(std::move(path)), changed_(kFields.size(), false) {}

// After a damaged file kept_ holds the lines that were good and defaults for the rest.
const Settings& SettingsFile::start() {
    if (!path_.empty()) {
        std::string err;
        switch (readSettings(path_, kept_, err)) {
            case SettingsRead::Loaded:
            case SettingsRead::Missing:
                break;
            case SettingsRead::Damaged:
                std::cerr << "nightacre: ignoring part of the settings: " << err
                          << "; those keep their defaults\n";
                break;
            case SettingsRead::Unreadable:
                std::cerr << "nightacre: ignoring the settings: " << err
                          << "; using the defaults\n";
                break;
        }
    }
    // An unwritable folder is said now, once, rather than when the first change is lost.
    std::error_code ec;
    const std::filesystem::path folder = rt::path_from_utf8(path_).parent_path();
    // A folder that does not exist is not reported here. Setting writeFailed_ silences the later
    // message in flush, but writes are still tried.
    if (std::string err; !path_.empty() && std::filesystem::is_directory(folder, ec) &&
                         !rt::file_check_output(path_, err)) {
        std::cerr << "nightacre: settings will not be kept: " << err << "\n";
        writeFailed_ = true;
    }
    return kept_;
}

// The first call only records a starting point and flags nothing.
void SettingsFile::observe(const Settings& now, double seconds) {
    if (!seenAny_) {
        rebase(now);
        return;
    }
    if (!(now == seen_)) {
        // Compares the written text, so a difference that clamping removes does not count: window
        // widths 17000 and 18000 both give 16384.
        for (std::size_t i = 0; i < kFields.size(); ++i)
            if (kFields[i].write(now) != kFields[i].write(seen_)) changed_[i] = true;
        seen_ = now;
        // Each change restarts the wait: changes at 10.0 and 10.3 seconds lead to one write, at
        // 10.8 or the first call after it.
        lastChange_ = seconds;
    }
    if (seconds - lastChange_ >= kWriteDelaySeconds) flush();
}

// Differences between the old seen_ and now set no flags, so they alone cause no write.
void SettingsFile::rebase(const Settings& now) {
    seen_ = now;
    seenAny_ = true;
}

// Can be called directly to write without the wait; with nothing flagged it returns at once.
void SettingsFile::flush() {
    if (path_.empty() || std::none_of(changed_.begin(), changed_.end(), [](bool c) { return c; }))
        return;
    std::string err;
    const bool ok = writeSettings(path_, seen_, err, changed_);
    // Cleared after a failure too; otherwise observe would repeat the failing write on every call
    // once the delay has passed.
    std::fill(changed_.begin(), changed_.end(), false);
    if (!ok && !writeFailed_) {
        // Said once; the game goes on, and later changes try again.
        writeFailed_ = true;
        std::cerr << "nightacre: settings not kept: " << err << "\n";
    }
}

}  // namespace app
