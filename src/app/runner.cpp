// One run of the game: set-up, the frame loop (windowed or headless), and what
// is written when it ends (recording, screenshot, state dump, checksum).
#include "app/runner.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "app/pacer.h"
#include "app/pad_input.h"
#include "app/replay.h"
#include "app/run_keeper.h"
#include "app/settings.h"
#include "core/assists.h"
#include "core/display_prefs.h"
#include "core/globals.h"
#include "core/registry.h"
#include "core/run_memory.h"
#include "game/game.h"
#include "game/obj_gamecontroller.h"
#include "game/state.h"
#include "player/player.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/files.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"
#include "ui/assist_panel.h"
#include "ui/continue_button.h"
#include "ui/hud.h"
#include "ui/obj_button.h"

namespace app {
namespace {

constexpr int kMaxCatchUpSteps = 4;          // after a stall, catch up a little instead of racing
constexpr double kAllAtOnce = 1e9;           // seconds of unseen work: no look at the window
constexpr double kPausedPollSeconds = 0.05;  // how soon a return to the window is seen
constexpr double kPausedRepaintSeconds = 0.25;

constexpr int kKeyPause = 80, kKeyEscape = 27;
// In rooms without a player the arrows and Tab move the pointer from button to
// button as a pad's d-pad does, and Enter or Space clicks, as its A does.
constexpr int kKeyTab = 9, kKeyEnter = 13, kKeySpace = 32, kKeyLeft = 37, kKeyUp = 38,
              kKeyRight = 39, kKeyDown = 40;
// A recording's events, less room for its header and end, within what a replay may hold.
constexpr std::size_t kRecordedEventBytes = rt::kMaxReplayBytes - 1024;

// Only played runs keep anything (settings, records, the journal, saved runs):
// headless runs and replays must not depend on a file.
rt::KeptFolders keptFolders(const Options& o) {
    if (o.headless || !o.replay.empty() || o.noSettings) return {};
    return rt::kept_folders();
}

std::string settingsPath(const rt::KeptFolders& f) {
    return f.settings.empty() ? std::string() : rt::path_join(f.settings, "settings.txt");
}

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void onStopSignal(int sig) {
    gStopSignal = sig;
}

// While a run is on, Ctrl+C, a kill and a closed terminal end it like its last
// step: the recording, dump and checksum are still written.
class StopSignals {
  public:
    StopSignals() {
        gStopSignal = 0;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
#ifdef _WIN32
            old_[i] = std::signal(kSignals[i], onStopSignal);
#else
            struct sigaction sa {};
            sa.sa_handler = onStopSignal;
            sigemptyset(&sa.sa_mask);
            sigaction(kSignals[i], &sa, &old_[i]);
#endif
        }
    }
    ~StopSignals() {
        release();
    }
    // The signals do what they did before: a run that will not start ends at
    // once by them, even while its message box waits for the player.
    void release() {
        if (released_) return;
        released_ = true;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
#ifdef _WIN32
            std::signal(kSignals[i], old_[i]);
#else
            sigaction(kSignals[i], &old_[i], nullptr);
#endif
        }
    }
    static int caught() {
        return gStopSignal;
    }

  private:
    bool released_ = false;
#ifdef _WIN32
    // The C runtime's signals there: Ctrl+C and a termination request.
    static constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};
    std::array<void (*)(int), 2> old_{};
#else
    static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> old_{};
#endif
};

class Session {
  public:
    Session(const Options& o, Driver* driver)
        : o_(o), driver_(driver), folders_(keptFolders(o)), settings_(settingsPath(folders_)) {}

    // Returned by start() when the window's frames are to follow.
    static constexpr int kFramesFollow = -1;

    // Everything before the first frame: checks, assets, the room, the window.
    // A headless run runs to its end here. Returns kFramesFollow or the exit code.
    int start(const char* argv0) {
        // Found now, not when a long run ends and its recording has nowhere to go.
        for (const std::string* out : {&o_.record, &o_.screenshot, &o_.dumpState}) {
            std::string err;
            if (out->empty()) continue;
            if (!rt::file_check_output(*out, err)) {
                std::cerr << "nightacre: " << err << "\n";
                return 2;
            }
            // What an earlier run killed while writing it left beside it.
            const std::filesystem::path p = rt::path_from_utf8(*out);
            rt::clean_stale_temps(rt::path_to_utf8(p.has_parent_path() ? p.parent_path() : "."),
                                  rt::path_to_utf8(p.filename()));
        }
        if (o_.resume) {
            const std::string journal = folders_.state.empty()
                                            ? std::string()
                                            : rt::path_join(folders_.state, "journal.replay");
            std::error_code ec;
            if (journal.empty() || !std::filesystem::exists(rt::path_from_utf8(journal), ec)) {
                std::cerr << "nightacre: --continue: there is no run to continue"
                          << (journal.empty() ? " (no state folder: HOME is not set)"
                                              : " (" + journal + " does not exist)")
                          << "\n";
                return 2;
            }
        }
        if (!o_.replay.empty()) {
            std::string err;
            auto r = loadReplay(o_.replay, err);
            if (!r) {
                std::cerr << "nightacre: damaged replay: " << err << "\n";
                return 2;
            }
            replay_ = std::move(*r);
        }
        std::string err;
        // A missing display is said first and alone, before anything else starts.
        if (!o_.headless && !rt::platform_init_video(err))
            return cannotStart(err + "; run with --headless to play without one");
        assetDir_ = rt::assets_find_dir(argv0, err);
        if (assetDir_.empty() || !rt::assets_load(assetDir_, err)) return cannotStart(err);
        if (o_.headless) {
            rt::audio_init_headless();
        } else if (!rt::audio_init_device()) {
            // The mixer has said why, once; the game runs silent.
        }
        if (!rt::audio_load_sounds(assetDir_, err)) return cannotStart(err);
        if (!game::setup(err)) return cannotStart(err);
        const std::string roomName = replay_ ? replay_->room : o_.room;
        if (!roomName.empty()) {
            int r = rt::room_find(roomName);
            if (r < 0) {  // the option and the replay parser allow only the game's rooms
                std::cerr << "nightacre: the game has no room " << rt::printable(roomName) << "\n";
                return 1;
            }
            startRoom_ = startRoomOf(roomName);
            recorded_.room = roomName;
        }
        game::set_start_room(startRoom_);
        if (replay_) {
            rt::random_force_seed(true, replay_->seed);
        } else if (o_.seed) {
            rt::random_force_seed(true, *o_.seed);
        } else {
            rt::random_force_seed(false, 0);
        }
        if (replay_) endStep_ = replay_->endStep;
        if (o_.steps) endStep_ = *o_.steps;
        if (o_.headless && endStep_ < 0) endStep_ = 60;
        if (!o_.screenshot.empty() && endStep_ == 0) {
            // Each step draws the frame; a run of none has nothing to show.
            std::cerr << "nightacre: --screenshot needs a run of at least one step\n";
            return 2;
        }

        if (o_.headless) {
            const int rc = runHeadless(err);
            return rc != 0 ? rc : conclude();
        }
        const int rc = openWindow(err);
        return rc != 0 ? rc : kFramesFollow;
    }

    // After the last frame: what is kept, written and said, and the exit code.
    int end() {
        closeWindow();
        return conclude();
    }

    // One pass of the frame loop: input, the steps due, the picture. False once
    // the run is over (the window closed, the game ended, the last step).
    bool frame() {
        // A continue or a watch under way goes on first, and finishes at once on
        // a signal: the run then stands where it is to end.
        if (keeper_.resuming()) {
            const double work = StopSignals::caught() ? kAllAtOnce : rt::platform_unseen_work();
            if (!keeper_.resumeFrame(window_, meanwhile_, work)) resumed();
            return true;
        }
        if (keeper_.watching()) {
            // The last seconds again, a frame at a time, then back to where they were
            // asked (endWatch finishes the way back).
            const double work = keeper_.unseen() ? rt::platform_unseen_work() : 0;
            if (!StopSignals::caught() && keeper_.watchFrame(*window_, meanwhile_, work))
                return waitForNext();
            open_ = keeper_.endWatch(*window_, meanwhile_) && open_;
            windowLost_ = window_->lost();  // the display may go during the watch too
            for (rt::InputEvent& e : meanwhile_) takeLive(e);
            meanwhile_.clear();
            pacer_.start(rt::platform_seconds());
            return true;
        }
        if (!open_ || done() || cannotContinue_) return false;
        std::vector<rt::InputEvent>& events = frameEvents_;
        events.clear();
        open_ = window_->pollEvents(events);
        windowLost_ = window_->lost();
        for (rt::InputEvent& e : events) {
            if (replay_) continue;  // a replay drives the game; the window only shows it
            takeLive(e);
        }
        // Away from the window the world stands still; a replay plays on.
        setPaused(!replay_ && window_->away(), pacer_);
        settings_.observe(currentSettings(), rt::platform_seconds());
        if (continueAsked_) {
            continueAsked_ = false;
            beginContinue();
            return true;
        }
        if (paused_) {
            keepPausedPicture();
            return true;
        }
        if (!replay_) {
            events.clear();
            const PadScene scene = pad_scene(continueOffered(), assistsOffered());
            pad_.update(withMenuKeys(window_->gamepad()), scene, events);
            menuTapped_.clear();
            for (const rt::InputEvent& e : events) live(e);  // the pad's Back goes on too
            window_->holdPointer(scene.hasPlayer && !rt::world_paused() && !held_);
        }
        if (held_) {
            keepPausedPicture();
            return true;
        }
        pacer_.setRate(stepsPerSecond());
        int due = pacer_.due(rt::platform_seconds());
        for (int k = 0; k < due && !done(); ++k) {
            feedReplay();
            if (recordFull_) break;
            rt::world_step();
            if (replay_) continue;
            keeper_.afterStep();
            if (keeper_.watchAsked()) {
                // What the player does meanwhile but press reaches the game after it.
                meanwhile_.clear();
                keeper_.beginWatch([this] { restart(); });
                break;
            }
        }
        if (due > 0) {
            if (continueOffered()) draw_continue_button();
            if (assistsOffered()) draw_assist_panel();
            presentOnTime();
        }
        return waitForNext();
    }

  private:
    // Without the display's pace, a picture is shown half a step after its
    // step was due rather than when its work ends: that work varies by a few
    // milliseconds from frame to frame, and the gaps between pictures with it.
    void presentOnTime() {
        if (!window_->presentWaitsForDisplay()) {
            const double wait =
                pacer_.secondsUntilNext(rt::platform_seconds()) - pacer_.stepSeconds() / 2;
            if (wait > 0) rt::platform_sleep(wait);
        }
        window_->present();
    }

    bool waitForNext() {
        if (keeper_.unseen()) return true;  // nothing to show at its time
        const FramePacer& pacer = keeper_.watching() ? keeper_.watchPacer() : pacer_;
        const double wait = pacer.secondsUntilNext(rt::platform_seconds());
        if (wait > 0) rt::platform_sleep(wait);
        return true;
    }

    // The end of every run that started: the outputs, then the exit code.
    int conclude() {
        int rc = finish();
        if (rc != 0) return rc;
        if (driverFailed_) return 1;
        if (StopSignals::caught()) {
            std::cerr << "nightacre: stopped by signal " << StopSignals::caught() << " at step "
                      << endedAt_ << "\n";
            return kExitSignalBase + StopSignals::caught();
        }
        if (windowLost_) {
            std::cerr << "nightacre: the window or its display went away; the run ended at step "
                      << endedAt_ << "\n";
            return kExitWindowLost;
        }
        if (recordFull_) {
            std::cerr << "nightacre: --record: the run's input passed what a replay may hold ("
                      << rt::byte_size_text(rt::kMaxReplayBytes) << ", " << RunInput::kMaxEvents
                      << " events); the run stopped at step " << endedAt_ << ", and " << o_.record
                      << " holds it whole up to there\n";
            return 2;
        }
        if (cannotContinue_) return 2;
        // Only a replay that ran to its own end can be held to its checksum.
        const bool toItsEnd = replay_ && endedByItself_ && endStep_ == replay_->endStep;
        if (toItsEnd && replay_->checksum && *replay_->checksum != checksum_) {
            std::cerr << "nightacre: " << o_.replay << " was recorded ending with checksum "
                      << game::checksum_hex(*replay_->checksum) << "; this run ended with "
                      << game::checksum_hex(checksum_) << "\n";
            return kExitReplayMismatch;
        }
        return 0;
    }

    // Said on stderr, and in a message box for a player who has no terminal to read it in.
    int cannotStart(const std::string& why) {
        std::cerr << "nightacre: " << why << "\n";
        if (o_.headless) return 1;
        // One clause a line reads better in a box than one long line.
        std::string text = why;
        if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
            text[0] = static_cast<char>(text[0] - 'a' + 'A');
        for (std::size_t at = 0; (at = text.find("; ", at)) != std::string::npos;)
            text.replace(at, 2, ";\n");
        signals_.release();
        rt::platform_show_fatal_error(text);
        return 1;
    }

    void feedReplay() {
        if (!replay_) return;
        app::feedReplay(*replay_, replayPos_, rt::world_step_count(),
                        [this](const rt::InputEvent& e) { input(e); });
    }

    void input(const rt::InputEvent& e) {
        if (recordFull_) return;  // the run ends before this step
        if (keepInput_) {
            const long step = rt::world_step_count();
            keeper_.keep(step, e);
            // A recording is never cut short, and never more than a replay may
            // hold: past that, the run stops before this step, which the
            // recording's end leaves unplayed.
            if (!o_.record.empty()) {
                recordBytes_ += formatReplayEvent(replayEvent(static_cast<int>(step), e)).size();
                recordFull_ = !keeper_.inputComplete() || recordBytes_ > kRecordedEventBytes;
                if (recordFull_) return;
            }
        }
        rt::world_input(e);
    }

    // The room a run named by `name` starts in after start-up, or -1 for the menu.
    static int startRoomOf(const std::string& name) {
        const int r = name.empty() ? -1 : rt::room_find(name);
        // The setup room is where start-up always begins; sending it there again
        // would repeat start-up every step.
        return r == rt::room_find("room_setup") ? -1 : r;
    }

    // How the run began, again: the same seed, room and kept volumes.
    void restart() {
        rt::world_reset();
        std::string err;
        game::setup(err);  // it went well once: the rooms come back as they were
        game::set_start_room(startRoom_);
        rt::random_force_seed(true, recorded_.seed);
        applyReplayAssists(recorded_);  // the run's option events set them again as they came
        rt::world_start(0);
        if (recorded_.musicVolume) global.volumeMusic = *recorded_.musicVolume;
        if (recorded_.effectsVolume) global.volumeSFX = *recorded_.effectsVolume;
    }

    // An event from the window: mouse positions turn from canvas into room pixels.
    void takeLive(rt::InputEvent& e) {
        if (e.kind == rt::InputEvent::Kind::Mouse) {
            pad_.mouseMoved();
            rt::world_canvas_to_room(e.x, e.y, e.x, e.y);
        }
        live(e);
    }

    // Keyboard, mouse and pad may hold the same key or button; the game sees it
    // go down with the first and up with the last.
    void live(const rt::InputEvent& e) {
        if (e.kind != rt::InputEvent::Kind::Mouse) {
            int& n = holders_[{static_cast<int>(e.kind), e.code}];
            if (e.down ? n++ > 0 : (n == 0 || --n > 0)) return;
        } else {
            mouseX_ = e.x;
            mouseY_ = e.y;
        }
        if (held_ && !takenWhileHeld(e)) return;
        if (continueOffered() && e.kind == rt::InputEvent::Kind::Button && e.down &&
            e.code == rt::mb_left && continue_button_at(mouseX_, mouseY_)) {
            continueAsked_ = true;  // the run in the menu gives way to the journaled one
            return;
        }
        if (takenByAssists(e) || takenAsMenuKey(e) || takenByHint(e)) return;
        input(e);
    }

    // The menu's assists; a replay shows only what it plays.
    bool assistsOffered() const { return !replay_ && rt::room == core::kRoomMenu; }

    // A click on an assist button: the left one steps the speed down (to 50 %,
    // then round to 100 %), the right one up, either button switches the others.
    // The speed paces the frame loop alone; the others change the game, so they
    // reach it as option events, recorded like any input.
    bool takenByAssists(const rt::InputEvent& e) {
        if (!assistsOffered() || e.kind != rt::InputEvent::Kind::Button || !e.down ||
            (e.code != rt::mb_left && e.code != rt::mb_right))
            return false;
        core::Assists& a = core::assists;
        switch (assist_button_at(mouseX_, mouseY_)) {
            case AssistButton::none:
                return false;
            case AssistButton::speed: {
                constexpr int span =
                    core::kMaxSpeedPercent - core::kMinSpeedPercent + core::kSpeedStep;
                const int step = e.code == rt::mb_left ? -core::kSpeedStep : core::kSpeedStep;
                a.speedPercent = core::kMinSpeedPercent +
                                 (a.speedPercent - core::kMinSpeedPercent + step + span) % span;
                break;
            }
            case AssistButton::hearts:
                input({rt::InputEvent::Kind::Option, static_cast<int>(core::AssistOption::hearts),
                       false, a.extraHearts ? 0.0 : 1.0, 0});
                break;
            case AssistButton::invincible:
                input({rt::InputEvent::Kind::Option,
                       static_cast<int>(core::AssistOption::invincible), false,
                       a.invincible ? 0.0 : 1.0, 0});
                break;
        }
        assist_click_heard();
        return true;
    }

    // The keys that stand for a pad in the rooms without a player, held here
    // and given to the pad's mapping each frame; the game never sees them.
    bool takenAsMenuKey(const rt::InputEvent& e) {
        if (replay_ || e.kind != rt::InputEvent::Kind::Key) return false;
        switch (e.code) {
            case kKeyTab:
            case kKeyEnter:
            case kKeySpace:
            case kKeyLeft:
            case kKeyUp:
            case kKeyRight:
            case kKeyDown:
                break;
            default:
                return false;
        }
        if (e.down && rt::instance_exists(player_object())) return false;  // the field's own keys
        if (e.down) {
            menuKeys_.insert(e.code);
            menuTapped_.insert(e.code);  // held for the next frame, even if let go before it
        } else if (menuKeys_.erase(e.code) == 0) {
            return false;  // pressed in the field: released there too
        }
        return true;
    }
    rt::GamepadState withMenuKeys(rt::GamepadState pad) const {
        const auto held = [&](int k) { return menuKeys_.count(k) > 0 || menuTapped_.count(k) > 0; };
        if (menuKeys_.empty() && menuTapped_.empty()) return pad;
        pad.connected = true;  // the pad's mapping reads its A only from a connected pad
        pad.dpadLeft = pad.dpadLeft || held(kKeyLeft);
        pad.dpadRight = pad.dpadRight || held(kKeyRight);
        pad.dpadUp = pad.dpadUp || held(kKeyUp);
        pad.dpadDown = pad.dpadDown || held(kKeyDown) || held(kKeyTab);
        pad.a = pad.a || held(kKeyEnter) || held(kKeySpace);
        return pad;
    }

    // H, or a click on it, puts the first farm's hint away; the click is no shot.
    bool takenByHint(const rt::InputEvent& e) {
        if (replay_ || !e.down || !first_farm_hint_shown()) return false;
        const bool key = e.kind == rt::InputEvent::Kind::Key && e.code == kKeyHideHint;
        const bool click =
            e.kind == rt::InputEvent::Kind::Button && first_farm_hint_at(mouseX_, mouseY_);
        if (!key && !click) return false;
        run_memory().hintShowing = false;
        return true;
    }

    // The farm at the game's speed assist: the same steps, fewer a second.
    double stepsPerSecond() const {
        const double base = rt::room_speed > 0 ? rt::room_speed : 60;
        if (replay_ || rt::room != core::kRoomFarm) return base;
        return base * core::assists.speedPercent / 100.0;
    }

    // A continued run waits in the field as the P pause does: P, a click or the
    // pad's Back goes on (and is not also a shot or a throw), Escape goes to the
    // menu; other presses wait, and so do their releases.
    bool takenWhileHeld(const rt::InputEvent& e) {
        const std::pair<int, int> key{static_cast<int>(e.kind), e.code};
        if (e.kind == rt::InputEvent::Kind::Mouse) return true;
        if (!e.down) return swallowed_.erase(key) == 0;
        const bool goOn = e.kind == rt::InputEvent::Kind::Button
                              ? e.code == rt::mb_left || e.code == rt::mb_right
                              : e.code == kKeyPause;
        if (goOn || e.code != kKeyEscape || e.kind != rt::InputEvent::Kind::Key) {
            swallowed_.insert(key);
            if (goOn) hold(false);
            return false;
        }
        hold(false);
        return true;
    }

    void hold(bool on) {
        held_ = on;
        rt::audio_set_paused(on || paused_ || rt::world_paused());
        if (!on) return;
        swallowed_.clear();
        draw_paused_overlay({"Paused", "P: go on", "Escape: to the menu"});
        window_->present();
        pausedShown_ = rt::platform_seconds();
    }

    // The menu offers a run whose journal waits; a replay shows only what it plays.
    bool continueOffered() const {
        return !replay_ && rt::room == core::kRoomMenu && keeper_.canContinue();
    }

    // The journaled run takes this one's place: the frames that follow play it
    // again unseen, and leave it waiting in the field.
    bool beginContinue() {
        meanwhile_.clear();
        std::string why;
        if (keeper_.beginResume([this](const Replay& r) { restartAs(r); }, why)) return true;
        std::cerr << "nightacre: " << why << "\n";
        return false;
    }

    void resumed() {
        open_ = keeper_.windowOpen() && open_;
        windowLost_ = window_->lost();
        // What was held down belonged to the run that gave way.
        std::vector<rt::InputEvent> up;
        holders_.clear();
        pad_.release(up);
        for (auto it = meanwhile_.rbegin(); it != meanwhile_.rend(); ++it)
            if (it->kind == rt::InputEvent::Kind::Mouse) {
                rt::InputEvent m = *it;
                rt::world_canvas_to_room(m.x, m.y, m.x, m.y);
                input(m);
                break;
            }
        meanwhile_.clear();
        settings_.rebase(currentSettings());
        hold(true);
        pacer_.start(rt::platform_seconds());
    }

    // The journaled run's start in place of this run's: its seed, room and volumes.
    void restartAs(const Replay& r) {
        recorded_.seed = r.seed;
        recorded_.room = r.room;
        recorded_.musicVolume = r.musicVolume;
        recorded_.effectsVolume = r.effectsVolume;
        recorded_.assistHearts = r.assistHearts;
        recorded_.assistInvincible = r.assistInvincible;
        startRoom_ = startRoomOf(r.room);
        restart();
    }

    void setPaused(bool paused, FramePacer& pacer) {
        if (paused == paused_) return;
        paused_ = paused;
        rt::audio_set_paused(paused || held_ ||
                             rt::world_paused());  // back from away, the P pause holds
        if (paused) {
            std::vector<rt::InputEvent> up;
            pad_.release(up);
            for (const rt::InputEvent& e : up) live(e);
            // A pause already on the screen (P's, or a continued run's wait)
            // says more than "Paused" and stays up for the player's return.
            if (!held_ && !pause_overlay_up()) draw_paused_overlay();
            pausedShown_ = -1e9;
            keeper_.syncJournal();  // the player may not come back
        } else {
            pacer.start(rt::platform_seconds());  // no catching up on the time away
        }
    }

    // The picture is kept up a few times a second, for a window uncovered or resized meanwhile.
    void keepPausedPicture() {
        const double now = rt::platform_seconds();
        if (now - pausedShown_ >= kPausedRepaintSeconds) {
            window_->present();
            pausedShown_ = now;
        }
        rt::platform_sleep(kPausedPollSeconds);
    }

    Settings currentSettings() const {
        Settings s;
        s.musicVolume = global.volumeMusic;
        s.effectsVolume = global.volumeSFX;
        s.fullscreen = window_->fullscreen();
        window_->windowedSize(s.windowWidth, s.windowHeight);
        s.calmFlash = displayPrefs.calmFlash;
        s.assistSpeed = core::assists.speedPercent;
        s.assistHearts = core::assists.extraHearts;
        s.assistInvincible = core::assists.invincible;
        return s;
    }

    // Before the world starts (a farm takes its hearts as it begins): the kept
    // assists when played, a replay's own when replayed, else none. The ones
    // that change the game go into the recording's header.
    void startAssists(const Settings* kept) {
        core::assists = {};
        if (replay_) {
            applyReplayAssists(*replay_);
            recorded_.assistHearts = replay_->assistHearts;
            recorded_.assistInvincible = replay_->assistInvincible;
        } else if (kept) {
            core::assists.speedPercent = kept->assistSpeed;
            core::assists.extraHearts = kept->assistHearts;
            core::assists.invincible = kept->assistInvincible;
            if (kept->assistHearts) recorded_.assistHearts = true;
            if (kept->assistInvincible) recorded_.assistInvincible = true;
        }
    }

    // After the data object has set its start values: what the run takes from
    // outside its input, the kept volumes when played, a replay's own when
    // replayed. The volumes enter the checksum, so a recording carries them.
    void startValues(const Settings* kept) {
        if (kept) {
            global.volumeMusic = kept->musicVolume;
            global.volumeSFX = kept->effectsVolume;
        }
        if (replay_) applyReplayStart(*replay_);
        if (kept || (replay_ && (replay_->musicVolume || replay_->effectsVolume))) {
            recorded_.musicVolume = global.volumeMusic;
            recorded_.effectsVolume = global.volumeSFX;
        }
    }

    bool done() const {
        return rt::game_ended() || (endStep_ >= 0 && rt::world_step_count() >= endStep_) ||
               StopSignals::caught() || driverFailed_ || recordFull_;
    }

    void driverStep() {
        if (!driver_) return;
        driverEvents_.clear();
        driver_->input(driverEvents_);
        for (const rt::InputEvent& e : driverEvents_) input(e);
    }

    void driverCheck() {
        std::string why;
        if (driver_ && !driver_->check(why)) {
            std::cerr << "nightacre: step " << rt::world_step_count() << ": " << why << "\n";
            driverFailed_ = true;
        }
    }

    int runHeadless(std::string& err) {
        Renderer* surface = nullptr;
        if (!o_.screenshot.empty()) {
            surface = rt::platform_create_surface_renderer(960, 512, err);
            if (!surface) {
                std::cerr << "nightacre: " << err << "\n";
                return 1;
            }
            rt::world_set_renderer(surface);
        }
        surface_.reset(surface);
        startAssists(nullptr);
        rt::world_start(0);
        startValues(nullptr);
        recorded_.seed = rt::random_get_seed();
        while (!done()) {
            feedReplay();
            driverStep();
            if (recordFull_) break;
            rt::world_step();
            driverCheck();
        }
        return 0;
    }

    int openWindow(std::string& err) {
        const Settings& kept = settings_.start();
        // Only a played run draws to the player's liking; a replay keeps the defaults.
        displayPrefs.calmFlash = kept.calmFlash;
        rt::WindowOptions wo;
        wo.fullscreen = !o_.windowed && kept.fullscreen;
        wo.width = kept.windowWidth;
        wo.height = kept.windowHeight;
        wo.iconPath = assetDir_ + "/icon.png";
        window_ = rt::platform_create_window(wo, err);
        if (!window_) return cannotStart(err);
        rt::world_set_window(window_);
        rt::world_set_renderer(&window_->renderer());
        startAssists(replay_ ? nullptr : &kept);
        rt::world_start(0);
        startValues(&kept);
        recorded_.seed = rt::random_get_seed();
        // A played run keeps its input for the game-over screen, its journal and its records.
        keepInput_ = keepInput_ || !replay_;
        keeper_.begin(folders_, !replay_);
        if (o_.resume && !beginContinue()) cannotContinue_ = true;
        pacer_.start(rt::platform_seconds());
        return 0;
    }

    void closeWindow() {
        keeper_.finish();
        rt::audio_set_paused(false);
        if (window_) settings_.observe(currentSettings(), rt::platform_seconds());
        settings_.flush();
    }

    int finish() {
        int rc = 0;
        checksum_ = game::state_checksum();
        endedAt_ = rt::world_step_count();
        endedByItself_ = rt::game_ended() || (endStep_ >= 0 && endedAt_ >= endStep_);
        if (!o_.record.empty()) {
            std::string err;
            if (!rt::file_write(o_.record,
                                formatReplay(keeper_.recording(rt::world_step_count(), checksum_)),
                                err)) {
                std::cerr << "nightacre: " << err << "\n";
                rc = 1;
            }
        }
        if (!o_.screenshot.empty() && windowLost_) {
            // Said, and left to the window-lost exit code.
            std::cerr << "nightacre: the window is gone; no frame to write to " << o_.screenshot
                      << "\n";
        } else if (!o_.screenshot.empty()) {
            int w = 0, h = 0;
            std::vector<std::uint32_t> px;
            std::string err;
            if (!rt::world_renderer()->readPixels(w, h, px)) {
                std::cerr << "nightacre: no frame to write to " << o_.screenshot << "\n";
                rc = 1;
            } else if (!rt::platform_write_png(o_.screenshot, w, h, px, err)) {
                std::cerr << "nightacre: " << err << "\n";
                rc = 1;
            }
        }
        if (std::string err;
            !o_.dumpState.empty() && !rt::file_write(o_.dumpState, game::state_dump_json(), err)) {
            std::cerr << "nightacre: " << err << "\n";
            rc = 1;
        }
        if (std::string err;
            o_.headless &&
            !rt::write_stdout("checksum " + game::checksum_hex(checksum_) + "\n", err)) {
            std::cerr << "nightacre: " << err << "\n";
            rc = 1;
        }
        rt::world_reset();
        rt::world_set_renderer(nullptr);
        rt::world_set_window(nullptr);
        surface_.reset();
        if (window_) rt::platform_destroy_window(window_);
        window_ = nullptr;
        rt::audio_shutdown();
        rt::platform_quit();
        return rc;
    }

    using Renderer = rt::Renderer;
    const Options& o_;
    std::string assetDir_;
    Driver* driver_;
    std::vector<rt::InputEvent> driverEvents_;
    bool driverFailed_ = false;
    bool windowLost_ = false;
    std::uint64_t checksum_ = 0;
    long endedAt_ = 0;
    bool endedByItself_ = false;
    StopSignals signals_;
    std::optional<Replay> replay_;
    std::size_t replayPos_ = 0;
    Replay recorded_;  // the recording's header: seed, room
    bool keepInput_ = !o_.record.empty();
    bool recordFull_ = false;      // the recording could keep no more: the run stopped
    std::size_t recordBytes_ = 0;  // its events' lines so far
    rt::KeptFolders folders_;
    RunKeeper keeper_{recorded_};
    bool continueAsked_ = false, cannotContinue_ = false;
    bool held_ = false;                        // a continued run waits in the field for the player
    std::set<std::pair<int, int>> swallowed_;  // presses the wait took, their releases too
    double mouseX_ = -1, mouseY_ = -1;         // where the player's mouse is, room pixels
    int startRoom_ = -1;
    long endStep_ = -1;
    std::unique_ptr<Renderer> surface_;
    rt::PlatformWindow* window_ = nullptr;
    SettingsFile settings_;
    PadInput pad_;
    std::map<std::pair<int, int>, int> holders_;
    std::set<int> menuKeys_;    // keys held that stand for a pad's d-pad and A in the menus
    std::set<int> menuTapped_;  // and those pressed since the last frame
    bool paused_ = false;
    double pausedShown_ = -1e9;
    FramePacer pacer_{60, kMaxCatchUpSteps};
    bool open_ = true;
    std::vector<rt::InputEvent> frameEvents_;
    std::vector<rt::InputEvent> meanwhile_;  // what came during a watch or a continue but presses
};

}  // namespace

void applyReplayStart(const Replay& r) {
    if (r.musicVolume) global.volumeMusic = *r.musicVolume;
    if (r.effectsVolume) global.volumeSFX = *r.effectsVolume;
}

void applyReplayAssists(const Replay& r) {
    core::assists.extraHearts = r.assistHearts.value_or(false);
    core::assists.invincible = r.assistInvincible.value_or(false);
}

int run(const Options& o, const char* argv0, Driver* driver) {
    try {
        Session s(o, driver);
        const int rc = s.start(argv0);
        if (rc != Session::kFramesFollow) return rc;
        return rt::platform_run_frames([&s] { return s.frame(); }, [&s] { return s.end(); });
    } catch (const std::exception& e) {
        std::cerr << "nightacre: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
