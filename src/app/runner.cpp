// One run of the game: set-up, the frame loop (windowed or headless), and what
// is written when it ends (recording, screenshot, state dump, checksum).
#include "app/runner.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "app/pacer.h"
#include "app/replay.h"
#include "core/game.h"
#include "core/state.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/platform.h"
#include "runtime/random.h"
#include "runtime/runtime.h"

namespace app {
namespace {

constexpr int kMaxCatchUpSteps = 4;  // after a stall, catch up a little instead of racing

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

class Session {
public:
    Session(const Options& o) : o_(o) {}

    int run(const char* argv0) {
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
        const std::string assetDir = assets_dir(argv0);
        if (!rt::assets_load(assetDir, err)) {
            std::cerr << "nightacre: " << err << "\n";
            return 1;
        }
        if (o_.headless) {
            rt::audio_init_headless();
        } else if (!rt::audio_init_device()) {
            // The mixer has said why, once; the game runs silent.
        }
        if (!rt::audio_load_sounds(assetDir, err)) {
            std::cerr << "nightacre: " << err << "\n";
            return 1;
        }
        if (!game::setup(err)) {
            std::cerr << "nightacre: " << err << "\n";
            return 1;
        }
        const std::string roomName = replay_ ? replay_->room : o_.room;
        if (!roomName.empty()) {
            int r = rt::room_find(roomName);
            if (r < 0) {
                std::cerr << "nightacre: no room named '" << roomName << "'\n" << usage();
                return 2;
            }
            game::set_start_room(r);
            recorded_.room = roomName;
        } else {
            game::set_start_room(-1);
        }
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

        int rc = o_.headless ? runHeadless(err) : runWindowed(err);
        if (rc != 0) return rc;
        return finish();
    }

private:
    static std::string assets_dir(const char* argv0) { return rt::assets_find_dir(argv0); }

    void feedReplay() {
        if (!replay_) return;
        long s = rt::world_step_count();
        while (replayPos_ < replay_->events.size() && replay_->events[replayPos_].step <= s) {
            const ReplayEvent& e = replay_->events[replayPos_++];
            rt::InputEvent ie;
            ie.kind = e.kind == ReplayEvent::Kind::Key    ? rt::InputEvent::Kind::Key
                      : e.kind == ReplayEvent::Kind::Mouse ? rt::InputEvent::Kind::Mouse
                                                           : rt::InputEvent::Kind::Button;
            ie.code = e.code;
            ie.down = e.down;
            ie.x = e.x;
            ie.y = e.y;
            input(ie);
        }
    }

    void input(const rt::InputEvent& e) {
        if (!o_.record.empty()) {
            ReplayEvent r;
            r.step = static_cast<int>(rt::world_step_count());
            r.kind = e.kind == rt::InputEvent::Kind::Key     ? ReplayEvent::Kind::Key
                     : e.kind == rt::InputEvent::Kind::Mouse ? ReplayEvent::Kind::Mouse
                                                             : ReplayEvent::Kind::Button;
            r.code = e.code;
            r.down = e.down;
            r.x = e.x;
            r.y = e.y;
            recorded_.events.push_back(r);
        }
        rt::world_input(e);
    }

    bool done() const {
        return rt::game_ended() || (endStep_ >= 0 && rt::world_step_count() >= endStep_);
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
        rt::world_start(0);
        recorded_.seed = rt::random_get_seed();
        while (!done()) {
            feedReplay();
            rt::world_step();
        }
        return 0;
    }

    int runWindowed(std::string& err) {
        rt::WindowOptions wo;
        wo.fullscreen = !o_.windowed;
        window_ = rt::platform_create_window(wo, err);
        if (!window_) {
            std::cerr << "nightacre: " << err << "\n";
            return 1;
        }
        rt::world_set_window(window_);
        rt::world_set_renderer(&window_->renderer());
        rt::world_start(0);
        recorded_.seed = rt::random_get_seed();
        std::vector<rt::InputEvent> events;
        FramePacer pacer(60, kMaxCatchUpSteps);
        pacer.start(rt::platform_seconds());
        bool open = true;
        while (open && !done()) {
            events.clear();
            open = window_->pollEvents(events);
            for (rt::InputEvent& e : events) {
                if (replay_) continue;  // a replay drives the game; the window only shows it
                if (e.kind == rt::InputEvent::Kind::Mouse) rt::world_canvas_to_room(e.x, e.y, e.x, e.y);
                input(e);
            }
            pacer.setRate(rt::room_speed > 0 ? rt::room_speed : 60);
            int due = pacer.due(rt::platform_seconds());
            for (int k = 0; k < due && !done(); ++k) {
                feedReplay();
                rt::world_step();
            }
            if (due > 0) window_->present();
            double wait = pacer.secondsUntilNext(rt::platform_seconds());
            if (wait > 0) rt::platform_sleep(wait);
        }
        return 0;
    }

    int finish() {
        int rc = 0;
        if (!o_.record.empty()) {
            recorded_.endStep = static_cast<int>(rt::world_step_count());
            if (!writeFile(o_.record, formatReplay(recorded_))) {
                std::cerr << "nightacre: cannot write " << o_.record << "\n";
                rc = 1;
            }
        }
        if (!o_.screenshot.empty()) {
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
        if (!o_.dumpState.empty() && !writeFile(o_.dumpState, game::state_dump_json())) {
            std::cerr << "nightacre: cannot write " << o_.dumpState << "\n";
            rc = 1;
        }
        if (o_.headless) std::cout << "checksum " << game::checksum_hex(game::state_checksum()) << "\n";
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
    std::optional<Replay> replay_;
    std::size_t replayPos_ = 0;
    Replay recorded_;
    long endStep_ = -1;
    std::unique_ptr<Renderer> surface_;
    rt::PlatformWindow* window_ = nullptr;
};

}  // namespace

int run(const Options& o, const char* argv0) {
    try {
        Session s(o);
        return s.run(argv0);
    } catch (const std::exception& e) {
        std::cerr << "nightacre: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
