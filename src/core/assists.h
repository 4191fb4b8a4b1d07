#pragma once
// What a player may ask to make the game easier, chosen in the menu and kept in
// the settings; all off by default. The speed only paces the frame loop (the
// same steps, fewer of them a second), so it changes nothing in the game and a
// recording replays alike at any speed. The extra hearts and invincibility
// change the game: a recording carries them (its assist lines), a run applies
// them as input (rt::InputEvent::Kind::Option), and headless runs and replays
// start with them off.
namespace core {

struct Assists {
    int speedPercent = 100;    // 50 to 100, in steps of 10
    bool extraHearts = false;  // three hearts more: nine
    bool invincible = false;   // a hit costs no heart
    bool any() const { return speedPercent != 100 || extraHearts || invincible; }
    bool operator==(const Assists&) const = default;
};

inline constexpr int kMinSpeedPercent = 50, kMaxSpeedPercent = 100, kSpeedStep = 10;
inline constexpr double kExtraHearts = 3;

// The assists in force, read by the player's object as a farm starts (the
// hearts) and as a shot hits (invincibility), and by the frame loop (the speed).
inline Assists assists;

// The game-changing ones as option events: their codes, and the option event
// handler the world calls as the event applies (before its step's Begin Step).
enum class AssistOption { hearts = 1, invincible = 2 };
void assists_apply(int option, double value);

}  // namespace core
