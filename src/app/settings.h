#pragma once
// The player's settings, kept between runs in a small text file:
//
//   nightacre-settings 1
//   music 0.75
//   effects 0.75
//   fullscreen 1
//   window 960 512
//   flash calm
//   assist-speed 70
//   assist-hearts 1
//   assist-invincible 0
//
// Every line after the header is optional; unknown names are skipped, so an
// older game reads a newer file, and kept as they are when the game writes.
#include <span>
#include <string>
#include <vector>

namespace app {

struct Settings {
    double musicVolume = 0.75, effectsVolume = 0.75;
    bool fullscreen = true;
    int windowWidth = 960, windowHeight = 512;  // the window when not full screen
    bool calmFlash = false;                     // "flash calm": a gentler hit flash
    // The assists (core/assists.h): the game's speed in percent, 50 to 100 in
    // steps of 10, three more hearts, invincibility.
    int assistSpeed = 100;
    bool assistHearts = false, assistInvincible = false;
    bool operator==(const Settings&) const = default;
};

// One row per setting: a new setting is one row (and its member above).
struct SettingField {
    const char* key;
    const char* needs;  // what the value must be, as messages say it
    // The words after the key into s; false leaves s as it was.
    bool (*read)(const std::vector<std::string>& words, Settings& s);
    // The value as a line gives it, always one that `read` takes back.
    std::string (*write)(const Settings& s);
};
std::span<const SettingField> setting_fields();

// Takes every whole line of text into out. False with "line N: ..." for each
// line that is not (that setting keeps its value), or when the text is not a
// settings file at all (out is then untouched).
bool parseSettings(const std::string& text, Settings& out, std::string& error);
std::string formatSettings(const Settings& s);

// Damaged: some lines were not taken (said in error); Unreadable: none was.
enum class SettingsRead { Loaded, Missing, Damaged, Unreadable };
SettingsRead readSettings(const std::string& path, Settings& out, std::string& error);
// Writes the settings whose `changed` entry is true (all of them when empty)
// into the file as it is now, under its lock; its other lines stay. Writes
// beside the file and renames over it. Creates the folder.
bool writeSettings(const std::string& path, const Settings& s, std::string& error,
                   const std::vector<bool>& changed = {});

// Follows what the player changes during a run and writes it back, a little
// after the last change (a dragged window edge is one change) and at the end.
// Only what changed is written, into the file as it is then, so a --windowed
// run does not make the window the kept choice, and an edit of the file or
// another game's change meanwhile stays.
class SettingsFile {
  public:
    // path "": nothing is read or written.
    explicit SettingsFile(std::string path);
    // The settings to start with: the file's, or the defaults (a damaged line
    // is reported on stderr, once, and left alone until its setting changes).
    const Settings& start();
    // The state now; call every frame. `seconds` is a monotonic clock.
    void observe(const Settings& now, double seconds);
    // Takes `now` as it is without counting it as the player's change (a run
    // continued from its journal brings its own volumes).
    void rebase(const Settings& now);
    void flush();  // writes what is pending

  private:
    std::string path_;
    Settings kept_, seen_;
    std::vector<bool> changed_;
    bool seenAny_ = false, writeFailed_ = false;
    double lastChange_ = 0;
};

}  // namespace app
