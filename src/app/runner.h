#pragma once
#include <string>
#include <vector>

#include "app/options.h"
#include "app/replay.h"
#include "runtime/runtime.h"

namespace app {

// What a test program adds to a headless run: input made up before each step,
// recorded like a player's, and a check after each step that can stop the run.
class Driver {
  public:
    virtual ~Driver() = default;
    virtual void input(std::vector<rt::InputEvent>& out) = 0;
    virtual bool check(std::string& error) = 0;  // false ends the run with exit code 1
};

// Runs the game as the options say; returns the process exit code.
int run(const Options& o, const char* argv0, Driver* driver = nullptr);

// Sets what a replay starts with besides its seed and room (the volumes it
// carries); call once the world has started.
void applyReplayStart(const Replay& r);
// The assists a replay starts with (those it does not name are off); call
// before the world starts: a farm takes its hearts as it begins.
void applyReplayAssists(const Replay& r);

}  // namespace app
