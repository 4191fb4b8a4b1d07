// One soak run: the real game, headless, driven by a player, checked after
// every step, then replayed from its own recording by the real executable,
// which must end with the same checksum. Two players:
//   scripted  plays whole games (tools/soak/farmer.h): farms, sells, buys and
//             fights its way through the nights, and clicks on to the next game;
//   random    random but sensible input (menus clicked through, walking, aiming,
//             firing, switching, jumping, taking and throwing), for the odd paths.
//
//   nightacre_soak SEED STEPS OUTDIR [--keep] [--player scripted|random]
//       --keep: leave the recording there; the player is scripted by default
//
// Prints one line "soak seed=... steps=... ok" (or what failed) and exits 0 only
// when the run and its replay were sound. tools/soak runs many side by side.
#include <sys/resource.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "base/par_gameobject.h"
#include "core/run_stats.h"
#include "enemies/par_enemy.h"
#include "farmer.h"
#include "game/obj_levelcontroller.h"
#include "player/par_player.h"
#include "runtime/ds.h"
#include "runtime/particles.h"
#include "runtime/platform.h"
#include "runtime/runtime.h"
#include "ui/obj_button.h"
#include "ui/obj_button_minus.h"
#include "ui/obj_button_plus.h"
#include "ui/room_flow.h"

namespace {

// Far above what any sound game holds, and well below a runaway.
constexpr std::size_t kMaxInstances = 4000;
// The limits are tested with a greater-than sign, so 400 live handles still pass and 401 end the
// run.
constexpr int kMaxDs = 400;
constexpr int kMaxParticleHandles = 400;

// A splitmix64 generator: the state moves on by a fixed odd constant and the mixing in next()
// scrambles a copy of it. The whole sequence follows from the seed, so adding, removing or
// reordering a single draw changes the rest of a random run.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next() {
        s_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = s_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The remainder gives 0 to n - 1, so below(4) is 0, 1, 2 or 3. n must be above zero, because
    // the division has no result otherwise; callers that pick from a list test it for emptiness
    // first.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // True once in oneIn calls on average; chance(1) is true each time.
    bool chance(int oneIn) { return below(oneIn) == 0; }
    double real(double lo, double hi) {
        // The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is 2
        // to the 53rd, so the fraction starts at 0 and stays below 1.
        return lo + (hi - lo) * static_cast<double>(next() >> 11) / 9007199254740992.0;
    }

  private:
    std::uint64_t s_;
};

// Plays two parts: the runner asks it for input and has it check the state, while the scripted
// farmer presses its keys through the Controls half. Both players end in key(), button() and
// mouse(), so the record of what is held stays right whichever one is playing.
class SoakDriver : public app::Driver, public soak::Controls {
  public:
    SoakDriver(std::uint64_t seed, bool scripted)
        : rng_(seed), farmer_(seed), scripted_(scripted) {}

    // The order matters: a room change lets go of everything first, then releases that have come
    // due go out, and only then does the player decide, so it sees the true state of the keys.
    void input(std::vector<rt::InputEvent>& out) override {
        out_ = &out;
        const long step = rt::world_step_count();
        const std::string room = rt::room_get_name(rt::room);
        if (room != room_) {
            // Keys held in the old room would otherwise still be down when the new one starts,
            // with nobody left to let go of them.
            releaseAll();
            if (room == "room_farm") {
                ++games_;
                farmer_.reset();
            }
            if (room == "room_gameover") {
                ++gameOvers_;
                lastGameOver_ = step;
            }
            room_ = room;
            rooms_.insert(room);
            // Between 10 and 99 steps. Only scene() waits for this; on the farm the player acts
            // from the first step.
            waitUntil_ = step + 10 + rng_.below(90);  // a person looks before clicking
        }
        for (auto it = later_.begin(); it != later_.end();) {
            if (it->first <= step) {
                // Copied before the erase, which moves later entries into this place. key() and
                // button() do not touch later_, so the iterator stays good.
                const Ev e = it->second;
                it = later_.erase(it);
                if (e.kind == Ev::Kind::Key)
                    key(e.code, e.down);
                else
                    button(e.code, e.down);
            } else {
                ++it;
            }
        }
        // The Controls versions of tapKey() and click() get no step of their own and count their
        // release from this one, so it must be set before the farmer plays.
        step_ = step;
        if (room == "room_farm") {
            if (scripted_)
                farmer_.play(step, *this);
            else
                farm(step);
        } else if (step >= waitUntil_) {
            scene(room, step);
        }
    }

    // Returns true as long as error is empty, so the caller has to pass in an empty string. The
    // peaks are updated before the limits are tested, so the summary also shows the count that
    // broke one.
    bool check(std::string& error) override {
        const std::size_t n = rt::instances_all().size();
        maxInstances_ = std::max(maxInstances_, n);
        maxDs_ = std::max(maxDs_, rt::ds_live_count());
        maxParticles_ = std::max(maxParticles_, rt::particles_live_handles());
        if (auto* lc = rt::instance_first<obj_levelcontroller>()) {
            // Counts the change from day to night, not the steps spent in the dark: values 1, 1,
            // 0, 0 over four checks add one night.
            if (lastIsDay_ > 0.5 && lc->session.day() <= 0.5) ++nights_;
            lastIsDay_ = lc->session.day();
            bestDay_ = std::max(bestDay_, static_cast<int>(lc->session.dayNumber()));
            inFarm_ = true;
        } else {
            // Back to day outside the farm, so that a game lost at night does not hide the first
            // nightfall of the next one.
            lastIsDay_ = 1;
            // inFarm_ is still set only on the first check after the level controller has gone, so
            // each finished game is added once.
            if (inFarm_) addPurchases();
            inFarm_ = false;
        }
        for (rt::Instance* e : rt::instances_of(par_enemy::objectIndex()))
            if (e->alive()) kinds_.insert(rt::object_get_name(e->object_index));
        if (n > kMaxInstances)
            error = std::to_string(n) + " instances, more than " + std::to_string(kMaxInstances);
        else if (rt::ds_live_count() > kMaxDs)
            error = std::to_string(rt::ds_live_count()) + " lists and grids alive";
        else if (rt::particles_live_handles() > kMaxParticleHandles)
            error =
                std::to_string(rt::particles_live_handles()) + " particle systems and types alive";
        return error.empty();
    }

    // Counted by the game itself, per game; a new farm starts them anew.
    void addPurchases() {
        // This adds to the totals, so it must run once per game: from check() when the farm is
        // left, or from summary() when the run stops in the middle of a game.
        const RunStats& s = run_stats();
        bought_[0] += static_cast<int>(s.bought[static_cast<std::size_t>(Spending::health)]);
        bought_[1] += static_cast<int>(s.bought[static_cast<std::size_t>(Spending::ammo)]);
        bought_[2] += static_cast<int>(s.bought[static_cast<std::size_t>(Spending::weapon)]);
    }

    std::string summary() {
        if (inFarm_) addPurchases();
        // Cleared so that a second call does not add the same purchases again.
        inFarm_ = false;
        std::string rooms;
        // A set keeps its names sorted and single, so the list does not depend on the order in
        // which the rooms were visited.
        for (const std::string& r : rooms_) rooms += (rooms.empty() ? "" : ",") + r;
        std::string kinds;
        for (const std::string& k : kinds_) kinds += (kinds.empty() ? "" : ",") + k;
        return std::string("player=") + (scripted_ ? "scripted" : "random") +
               " games=" + std::to_string(games_) + " gameovers=" + std::to_string(gameOvers_) +
               " last_gameover=" + std::to_string(lastGameOver_) +
               " errands=" + std::to_string(errands_) + " best_day=" + std::to_string(bestDay_) +
               " bought_health=" + std::to_string(bought_[0]) +
               " bought_ammo=" + std::to_string(bought_[1]) +
               " bought_weapons=" + std::to_string(bought_[2]) +
               " enemy_kinds=" + (kinds.empty() ? "none" : kinds) +
               " nights=" + std::to_string(nights_) +
               " max_instances=" + std::to_string(maxInstances_) +
               " max_ds=" + std::to_string(maxDs_) +
               " max_particle_handles=" + std::to_string(maxParticles_) + " rooms=" + rooms;
    }

    // What the scripted player presses.
    void holdKey(int code, bool down) override { key(code, down); }
    bool keyHeld(int code) const override { return keys_.count(code) > 0; }
    void tapKey(int code) override { tapKey(code, step_); }
    void holdButton(int b, bool down) override { button(b, down); }
    bool buttonHeld(int b) const override { return buttons_.count(b) > 0; }
    void click(int b) override { click(b, step_); }
    void point(double x, double y) override {
        // Pointing at the same spot step after step adds no events.
        if (x != mx_ || y != my_) mouse(x, y);
    }

  private:
    using Ev = rt::InputEvent;

    // The set and the event change together, so keys_ mirrors what the game has been told. Repeats
    // are not filtered here; callers look at keys_ first. It may run only inside input(), while
    // out_ points at that step's list.
    void key(int code, bool down) {
        if (down)
            keys_.insert(code);
        else
            keys_.erase(code);
        out_->push_back({Ev::Kind::Key, code, down, 0, 0});
    }
    void button(int b, bool down) {
        if (down)
            buttons_.insert(b);
        else
            buttons_.erase(b);
        out_->push_back({Ev::Kind::Button, b, down, 0, 0});
    }
    void mouse(double x, double y) {
        mx_ = x;
        my_ = y;
        out_->push_back({Ev::Kind::Mouse, 0, false, x, y});
    }
    // Down now, up a few steps later.
    void tapKey(int code, long step) {
        // A key already down is left alone: the release queued below would cut short a walk, or
        // come twice after two quick taps.
        if (keys_.count(code)) return;
        key(code, true);
        // One to four steps later, so the press lasts at least until the next step.
        later_.push_back({step + 1 + rng_.below(4), {Ev::Kind::Key, code, false, 0, 0}});
    }
    void click(int b, long step) {
        if (buttons_.count(b)) return;
        button(b, true);
        later_.push_back({step + 1 + rng_.below(3), {Ev::Kind::Button, b, false, 0, 0}});
    }
    void releaseAll() {
        // Loops over a copy, because key() erases from the set itself.
        for (int k : std::set<int>(keys_)) key(k, false);
        for (int b : std::set<int>(buttons_)) button(b, false);
        // Everything is up by now; a release still waiting would be sent a second time, or would
        // end a new press in the next room.
        later_.clear();
    }

    // Walks to a thing in the field (a box, a plant, an item) and right-clicks it:
    // taking, planting and throwing need the player close by.
    bool errand(long step) {
        const rt::Instance* me = rt::instance_first<par_player>();
        if (!me) return false;
        // goalUntil_ has two meanings: with a goal it is the step at which the walk is given up,
        // without one it is the step before which no new errand is tried.
        if (goal_ == rt::noone || !rt::instance_exists(goal_) || step >= goalUntil_) {
            std::vector<const rt::Instance*> things;
            for (rt::Instance* i : rt::instances_all())
                if (i != me && dynamic_cast<par_gameobject*>(i)) things.push_back(i);
            // Two times in three no goal is picked, and the false result leaves the walking to
            // farm().
            if (things.empty() || !rng_.chance(3)) {
                goalUntil_ = step + 100 + rng_.below(300);  // wander a while first
                return false;
            }
            goal_ = things[rng_.below(static_cast<int>(things.size()))]->id;
            goalUntil_ = step + 300 + rng_.below(300);
        }
        const rt::Instance* g = rt::instance_get(goal_);
        if (!g) return false;
        const double dx = g->x - me->x, dy = g->y - me->y;
        const auto hold = [&](int k, bool on) {
            if (on != static_cast<bool>(keys_.count(k))) key(k, on);
        };
        // Codes 65, 68, 87 and 83 are A, D, W and S. The 8 pixels of slack on either side keep the
        // player from jittering left and right around the goal.
        hold(65, dx < -8);
        hold(68, dx > 8);
        hold(87, dy < -8);
        hold(83, dy > 8);
        // Only the aim is set here; farm() glides the mouse towards it over the next steps.
        tx_ = g->x;
        ty_ = g->y;
        // Compares squares to spare the root: 30 across and 20 down gives 1300, below 1600, so it
        // clicks.
        if (dx * dx + dy * dy < 40 * 40 && !buttons_.count(rt::mb_right)) {
            click(rt::mb_right, step);
            ++errands_;
            goal_ = rt::noone;  // then throw it somewhere, or go on
            goalUntil_ = step + 30 + rng_.below(200);
        }
        return true;
    }

    void farm(long step) {
        // Walking: errands now and then, otherwise a new direction, sometimes standing still.
        if ((step >= goalUntil_ || goal_ != rt::noone) && !errand(step)) goal_ = rt::noone;
        // Skipped during an errand, whose own key presses would otherwise be undone here.
        if (goal_ == rt::noone && step >= walkUntil_) {
            for (int k : {65, 68, 87, 83})
                if (keys_.count(k)) key(k, false);
            // One time in five no key is pressed. Otherwise each axis is used half the time, so a
            // quarter of those turns stand still too, which makes two in five altogether.
            if (!rng_.chance(5)) {
                if (rng_.chance(2)) key(rng_.chance(2) ? 65 : 68, true);
                if (rng_.chance(2)) key(rng_.chance(2) ? 87 : 83, true);
            }
            walkUntil_ = step + 20 + rng_.below(120);
        }
        // Aiming: towards a thing in the field or anywhere, now and then off the view.
        if (step >= aimUntil_) {
            const auto all = rt::instances_all();
            if (!all.empty() && rng_.chance(2)) {
                const rt::Instance* t = all[rng_.below(static_cast<int>(all.size()))];
                tx_ = t->x;
                ty_ = t->y;
            } else if (rng_.chance(20)) {
                // The range takes in the 960 by 512 view and reaches 80 pixels or more past each
                // edge.
                tx_ = rng_.real(-80, 1040);
                ty_ = rng_.real(-80, 600);
            } else {
                tx_ = rng_.real(0, 960);
                ty_ = rng_.real(0, 512);
            }
            aimUntil_ = step + 15 + rng_.below(90);
        }
        // Every second step the mouse covers a quarter of the way left: from 100 pixels off it
        // goes to 75, then to 56.25. It glides like a hand instead of jumping.
        if (step % 2 == 0) mouse(mx_ + (tx_ - mx_) * 0.25, my_ + (ty_ - my_) * 0.25);
        // Firing in bursts.
        if (step >= fireUntil_) {
            // A held button is let go at the end of its interval, while a free one is pressed only
            // half the time, so pauses last longer than bursts on average.
            if (buttons_.count(rt::mb_left))
                button(rt::mb_left, false);
            else if (rng_.chance(2))
                button(rt::mb_left, true);
            fireUntil_ = step + 5 + rng_.below(100);
        }
        if (rng_.chance(240)) tapKey('1' + rng_.below(4), step);  // switch weapons
        if (rng_.chance(150)) tapKey(rt::vk_space, step);         // jump
        if (rng_.chance(70) && !buttons_.count(rt::mb_right))
            click(rt::mb_right, step);                        // take, plant, throw
        if (rng_.chance(30000)) tapKey(rt::vk_escape, step);  // give up, back to the menu
    }

    void scene(const std::string& room, long step) {
        // The buttons of the room, but never the one that quits the game.
        std::vector<const rt::Instance*> targets;
        for (rt::Instance* i : rt::instances_all()) {
            if (auto* b = dynamic_cast<obj_button*>(i)) {
                if (b->buttonScript == scr_endgame) continue;
                if (scripted_ && b->buttonScript == scr_goto_credits)
                    continue;  // on to the next game
                if (b->buttonScript == scr_goto_credits && !rng_.chance(4))
                    continue;  // mostly play
                targets.push_back(i);
            } else if (dynamic_cast<obj_button_plus*>(i) || dynamic_cast<obj_button_minus*>(i)) {
                if (!scripted_ && rng_.chance(3)) targets.push_back(i);
            }
        }
        // Set before the branches below, so that each of them is followed by a pause of 5 to 64
        // steps.
        waitUntil_ = step + 5 + rng_.below(60);
        if (!scripted_ && room != "room_menu" &&
            rng_.chance(12)) {  // Escape goes back to the menu (and would quit it)
            tapKey(rt::vk_escape, step);
            return;
        }
        // A room with no button to choose still gets a click, at a random point.
        if (targets.empty()) {
            mouse(rng_.real(0, 960), rng_.real(0, 512));
            click(rt::mb_left, step);
            return;
        }
        const rt::Instance* t = targets[rng_.below(static_cast<int>(targets.size()))];
        const rt::BBox b = t->bbox();
        // The mouse event goes out before the press, so the click lands in the middle of the
        // chosen button.
        mouse((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        click(rt::mb_left, step);
    }

    // Seeded alike but separate: the farmer draws from its own generator, while this one also
    // times its taps and clicks.
    Rng rng_;
    soak::Farmer farmer_;
    bool scripted_;
    long step_ = 0;
    int bestDay_ = 0;
    std::array<int, 3> bought_{};  // health, ammunition, weapons
    bool inFarm_ = false;
    std::set<std::string> kinds_;
    // Borrowed from the runner and set anew at each call of input().
    std::vector<rt::InputEvent>* out_ = nullptr;
    std::string room_;
    std::set<std::string> rooms_;
    // What is down at the moment, by the events sent so far.
    std::set<int> keys_, buttons_;
    // Releases still to come, each with the step it is due.
    std::vector<std::pair<long, rt::InputEvent>> later_;
    long waitUntil_ = 0, walkUntil_ = 0, aimUntil_ = 0, fireUntil_ = 0, goalUntil_ = 0;
    int goal_ = rt::noone;
    int errands_ = 0;
    // Where the mouse is, then where it is heading; both start at the middle of the view.
    double mx_ = 480, my_ = 256, tx_ = 480, ty_ = 256;
    int games_ = 0, gameOvers_ = 0, nights_ = 0;
    long lastGameOver_ = -1;  // the step the last game over came up
    double lastIsDay_ = 1;
    std::size_t maxInstances_ = 0;
    int maxDs_ = 0, maxParticles_ = 0;
};

// Runs a command through the shell and returns what it printed, errors included. The code is -1
// when it could not be started or did not exit by itself, as when a signal ended it.
std::string runCapture(const std::string& cmd, int& code) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) {
        code = -1;
        return out;
    }
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // The output has been read to its end by now, so the command cannot be stuck on a full pipe
    // while this waits. The result is a wait status, not the exit code: on Linux an exit with 3
    // comes back as 768.
    const int status = pclose(p);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace

// Exits with 2 for a bad command line, 1 when the run or its replay failed and 0 otherwise.
int main(int argc, char** argv) {
    bool keep = false, scripted = true, usage = argc < 4;
    for (int a = 4; a < argc && !usage; ++a) {
        const std::string arg = argv[a];
        if (arg == "--keep")
            keep = true;
        else if (arg == "--player" && a + 1 < argc && std::string(argv[a + 1]) == "scripted")
            ++a;
        else if (arg == "--player" && a + 1 < argc && std::string(argv[a + 1]) == "random")
            scripted = false, ++a;
        else
            usage = true;
    }
    if (usage) {
        std::fprintf(
            stderr,
            "usage: nightacre_soak SEED STEPS OUTDIR [--keep] [--player scripted|random]\n");
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const long steps = std::strtol(argv[2], nullptr, 10);
    namespace fs = std::filesystem;
    fs::create_directories(argv[3]);
    // Named after the seed alone, as soak-7.replay for seed 7, so runs side by side need different
    // seeds or different directories.
    const std::string rec =
        (fs::path(argv[3]) / ("soak-" + std::to_string(seed) + ".replay")).string();

    app::Options o;
    o.headless = true;
    o.seed = seed;
    o.steps = steps;
    o.record = rec;
    SoakDriver driver(seed, scripted);
    const int rc = app::run(o, argv[0], &driver);
    // Built before the result is looked at, so that a failure line carries the same figures as a
    // good one.
    const std::string line = "soak seed=" + std::to_string(seed) +
                             " steps=" + std::to_string(steps) + " " + driver.summary();
    if (rc != 0) {
        std::printf("%s FAILED: the run exited with %d\n", line.c_str(), rc);
        return 1;
    }
    // The recording, played by the real executable, must end where the run did.
    const std::string game = (fs::path(rt::platform_executable_dir()) / "nightacre").string();
    int code = 0;
    // The quotes keep a path with spaces in one piece. Neither seed nor steps are passed along;
    // the replay is given only the recording.
    const std::string out = runCapture("'" + game + "' --headless --replay '" + rec + "'", code);
    if (code != 0) {
        std::printf("%s FAILED: its replay exited with %d: %s\n", line.c_str(), code, out.c_str());
        return 1;
    }
    rusage use{};
    // Covers this process alone; the memory of the replay, which ran as a child, is not in it.
    getrusage(RUSAGE_SELF, &use);  // kilobytes on Linux
    std::printf("%s peak_rss_kb=%ld replay=ok\n", line.c_str(), use.ru_maxrss);
    // Reached only after a good replay, so a failed run leaves its recording behind even without
    // --keep.
    if (!keep) fs::remove(rec);
    return 0;
}
