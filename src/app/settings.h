#pragma once
// The player's settings, kept between runs in a small text file:
//
//   nightacre-settings 1
//   music 0.75
//   effects 0.75
//   fullscreen 1
//   window 960 512
//   flash calm
//
// Every line after the header is optional; unknown names are skipped, so an
// older game reads a newer file.
#include <string>

namespace app {

struct Settings {
    double musicVolume = 0.75, effectsVolume = 0.75;
    bool fullscreen = true;
    int windowWidth = 960, windowHeight = 512;  // the window when not full screen
    bool calmFlash = false;                     // "flash calm": a gentler hit flash
    bool operator==(const Settings&) const = default;
};

// False with "line N: ..." when the text is damaged; out is then untouched.
bool parseSettings(const std::string& text, Settings& out, std::string& error);
std::string formatSettings(const Settings& s);

enum class SettingsRead { Loaded, Missing, Damaged };
SettingsRead readSettings(const std::string& path, Settings& out, std::string& error);
// Writes beside the file and renames over it, so a crash leaves the old file or
// the new one, never half of one. Creates the folder.
bool writeSettings(const std::string& path, const Settings& s, std::string& error);

// Follows what the player changes during a run and writes it back, a little
// after the last change (a dragged window edge is one change) and at the end.
// Only what changed is written over the file's values, so a --windowed run
// does not make the window the kept choice.
class SettingsFile {
  public:
    // path "": nothing is read or written.
    explicit SettingsFile(std::string path);
    // The settings to start with: the file's, or the defaults (a damaged file
    // is reported on stderr, once, and left alone until something changes).
    const Settings& start();
    // The state now; call every frame. `seconds` is a monotonic clock.
    void observe(const Settings& now, double seconds);
    void flush();  // writes what is pending

  private:
    std::string path_;
    Settings kept_, written_, seen_;
    bool seenAny_ = false, writeFailed_ = false;
    double lastChange_ = 0;
};

}  // namespace app
