#include "app/settings.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>
#include <vector>

#include "runtime/files.h"
#include "runtime/paths.h"
#include "runtime/platform.h"

namespace app {
namespace {

constexpr const char* kHeader = "nightacre-settings 1";
constexpr double kMaxVolume = 1.25;
constexpr int kMaxWindowSide = 16384;
constexpr double kWriteDelaySeconds = 0.5;

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool number(const std::string& s, double& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

bool number(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string shortest(double v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

}  // namespace

bool parseSettings(const std::string& text, Settings& out, std::string& error) {
    Settings s = out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(n) + ": " + why;
            return false;
        };
        std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (!header) {
            if (line != kHeader) return fail(std::string("expected '") + kHeader + "'");
            header = true;
            continue;
        }
        const std::string& key = w[0];
        if (key == "music" || key == "effects") {
            double v = 0;
            if (w.size() != 2 || !number(w[1], v) || v < 0 || v > kMaxVolume)
                return fail(key + " needs a volume from 0 to 1.25");
            (key == "music" ? s.musicVolume : s.effectsVolume) = v;
        } else if (key == "fullscreen") {
            if (w.size() != 2 || (w[1] != "0" && w[1] != "1"))
                return fail("fullscreen needs 0 or 1");
            s.fullscreen = w[1] == "1";
        } else if (key == "flash") {
            if (w.size() != 2 || (w[1] != "calm" && w[1] != "full"))
                return fail("flash needs calm or full");
            s.calmFlash = w[1] == "calm";
        } else if (key == "window") {
            int ww = 0, wh = 0;
            if (w.size() != 3 || !number(w[1], ww) || !number(w[2], wh) ||
                ww < rt::kMinWindowWidth || wh < rt::kMinWindowHeight || ww > kMaxWindowSide ||
                wh > kMaxWindowSide)
                return fail("window needs a width and a height of at least 480 and 256");
            s.windowWidth = ww;
            s.windowHeight = wh;
        }
    }
    if (!header) {
        error = "empty, expected '" + std::string(kHeader) + "'";
        return false;
    }
    out = s;
    return true;
}

std::string formatSettings(const Settings& s) {
    return std::string(kHeader) + "\nmusic " + shortest(s.musicVolume) + "\neffects " +
           shortest(s.effectsVolume) + "\nfullscreen " + (s.fullscreen ? "1" : "0") + "\nwindow " +
           std::to_string(s.windowWidth) + " " + std::to_string(s.windowHeight) + "\nflash " +
           (s.calmFlash ? "calm" : "full") + "\n";
}

SettingsRead readSettings(const std::string& path, Settings& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(rt::path_from_utf8(path), ec)) return SettingsRead::Missing;
    std::string text;
    if (!rt::file_read(path, rt::kMaxSettingsBytes, text, error)) return SettingsRead::Damaged;
    if (parseSettings(text, out, error)) return SettingsRead::Loaded;
    error = path + ": " + error;
    return SettingsRead::Damaged;
}

bool writeSettings(const std::string& path, const Settings& s, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = rt::path_from_utf8(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    return rt::file_write(path, formatSettings(s), error);
}

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

const Settings& SettingsFile::start() {
    if (!path_.empty()) {
        std::string err;
        Settings s;
        switch (readSettings(path_, s, err)) {
            case SettingsRead::Loaded:
                kept_ = s;
                break;
            case SettingsRead::Missing:
                break;
            case SettingsRead::Damaged:
                std::cerr << "nightacre: ignoring the settings: " << err
                          << "; using the defaults\n";
                break;
        }
    }
    written_ = kept_;
    // An unwritable folder is said now, once, rather than when the first change is lost.
    std::error_code ec;
    const std::filesystem::path folder = rt::path_from_utf8(path_).parent_path();
    if (std::string err; !path_.empty() && std::filesystem::is_directory(folder, ec) &&
                         !rt::file_check_output(path_, err)) {
        std::cerr << "nightacre: settings will not be kept: " << err << "\n";
        writeFailed_ = true;
    }
    return kept_;
}

void SettingsFile::observe(const Settings& now, double seconds) {
    if (!seenAny_) {
        seen_ = now;
        seenAny_ = true;
        return;
    }
    if (!(now == seen_)) {
        if (now.musicVolume != seen_.musicVolume) kept_.musicVolume = now.musicVolume;
        if (now.effectsVolume != seen_.effectsVolume) kept_.effectsVolume = now.effectsVolume;
        if (now.fullscreen != seen_.fullscreen) kept_.fullscreen = now.fullscreen;
        if (now.windowWidth != seen_.windowWidth || now.windowHeight != seen_.windowHeight) {
            kept_.windowWidth = now.windowWidth;
            kept_.windowHeight = now.windowHeight;
        }
        seen_ = now;
        lastChange_ = seconds;
    }
    if (!(kept_ == written_) && seconds - lastChange_ >= kWriteDelaySeconds) flush();
}

void SettingsFile::flush() {
    if (path_.empty() || kept_ == written_) return;
    written_ = kept_;
    std::string err;
    if (!writeSettings(path_, kept_, err) && !writeFailed_) {
        // Said once; the game goes on, and later changes try again.
        writeFailed_ = true;
        std::cerr << "nightacre: settings not kept: " << err << "\n";
    }
}

}  // namespace app
