#pragma once
// Fixed steps per second from a free-running clock: no drift over time, and
// after a stall a few steps of catch-up instead of a race.
class FramePacer {
  public:
    FramePacer(double stepsPerSecond, int maxCatchUp)
        : dt_(1.0 / stepsPerSecond), maxCatchUp_(maxCatchUp) {}
    // The schedule runs half a step ahead of the clock: a loop woken by the
    // display's frames, whose times wobble, still gets one step a frame when the
    // display's rate is the game's.
    void start(double now) { next_ = now - dt_ / 2; }
    // Steps to run now; the schedule keeps its phase, so rounding never accumulates.
    int due(double now) {
        if (now - next_ > maxCatchUp_ * dt_) next_ = now - maxCatchUp_ * dt_;
        int n = 0;
        while (now >= next_) {
            next_ += dt_;
            ++n;
        }
        return n;
    }
    double secondsUntilNext(double now) const { return next_ - now; }
    void setRate(double stepsPerSecond) { dt_ = 1.0 / stepsPerSecond; }
    double stepSeconds() const { return dt_; }

  private:
    double dt_;
    int maxCatchUp_;
    double next_ = 0;
};
