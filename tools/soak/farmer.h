#pragma once
// A scripted player for the farm room, as a careful person plays: plants a row
// of seeds, waters and harvests them, sells the fruit, buys health, ammunition
// and weapons, and at night fights with the best gun it has, keeping its
// distance, strafing and jumping over the shots coming at it.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "runtime/instance.h"

namespace soak {

// What the farmer presses; the soak driver turns it into input events.
class Controls {
  public:
    virtual ~Controls() = default;
    virtual void holdKey(int code, bool down) = 0;
    virtual bool keyHeld(int code) const = 0;
    virtual void tapKey(int code) = 0;  // down now, up a step or two later
    virtual void holdButton(int button, bool down) = 0;
    virtual bool buttonHeld(int button) const = 0;
    virtual void click(int button) = 0;          // down now, up a step or two later
    virtual void point(double x, double y) = 0;  // the mouse, in room pixels
};

class Farmer {
  public:
    explicit Farmer(std::uint64_t seed) : rng_(seed * 0x2545F4914F6CDD1Dull + 7) {}
    void play(long step, Controls& in);
    void reset() { task_ = Task::none; }

  private:
    enum class Task { none, seed, plant, water, pour, harvest, sell, buy, stand };

    void fight(Controls& in, const rt::Instance& me, const std::vector<rt::Instance*>& enemies);
    void dodge(Controls& in, const rt::Instance& me);
    void chooseTask(long step, const rt::Instance& me);
    void doTask(long step, Controls& in, const rt::Instance& me, bool fighting);
    bool walkTo(Controls& in, const rt::Instance& me, double x, double y, double near);
    void stopWalking(Controls& in);
    bool takeFrom(long step, Controls& in, const rt::Instance& me, rt::InstanceId id);
    int below(int n) {
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 7;
        rng_ ^= rng_ << 17;
        return static_cast<int>(rng_ % static_cast<std::uint64_t>(n));
    }

    std::uint64_t rng_;
    Task task_ = Task::none;
    rt::InstanceId goal_ = rt::noone;  // the thing the task is about
    double goalX_ = 0, goalY_ = 0;     // or the place
    long taskUntil_ = 0, clickAfter_ = 0, strafeUntil_ = 0;
    int strafe_ = 1;
    double wanderX_ = 480, wanderY_ = 320;
    std::map<rt::InstanceId, std::pair<double, double>> seen_;  // where each enemy stood last step
};

}  // namespace soak
