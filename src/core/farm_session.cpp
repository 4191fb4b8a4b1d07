/*
 * Keeps one pointer to the running session and changes that session's money and clock, passing
 * earnings, spendings and counted phase changes on to the run's statistics.
 */
#include "core/farm_session.h"

#include "runtime/values.h"

namespace {
FarmSession* gRunning = nullptr;
}  // namespace

FarmSession* farm_session() {
    return gRunning;
}

void FarmSession::open() {
    gRunning = this;
    run_stats_reset();
}

void FarmSession::close() {
    // A session destroyed after another has opened must leave the newer one's pointer alone.
    if (gRunning == this) gRunning = nullptr;
}

void FarmSession::earn(double amount, Earning why) {
    money_ += amount;
    stats_earned(why, amount);
}

bool FarmSession::spend(double price, Spending why) {
    // Exactly enough is enough: 5 pays a price of 5 and leaves 0.
    if (money_ < price) return false;
    money_ -= price;
    stats_spent(why, price);
    return true;
}

PhaseChange FarmSession::countDown(double phaseSteps) {
    timeTillNextPhase_ -= 1;
    if (!rt::realEq(timeTillNextPhase_, 0)) return PhaseChange::none;
    // Refilled for dusk and dawn alike; day 1 is followed by its night, still number 1, then day
    // 2.
    timeTillNextPhase_ = phaseSteps;
    if (isDay_) {
        isDay_ = false;
        stats_phase_change(true);
        return PhaseChange::dusk;
    }
    isDay_ = true;
    dayNumber_ += 1;
    stats_phase_change(false);
    return PhaseChange::dawn;
}

void FarmSession::setClock(bool day, double dayNumber, double timeLeft) {
    isDay_ = day;
    dayNumber_ = dayNumber;
    timeTillNextPhase_ = timeLeft;
}

void FarmSession::visitVars(rt::VarVisitor& v) const {
    v("money", money_);
    v("isDay", isDay_);
    v("dayNumber", dayNumber_);
    v("timeTillNextPhase", timeTillNextPhase_);
}
