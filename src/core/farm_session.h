#pragma once
// What the farm's features share while a game runs: the money, the day and the
// phase clock. The level controller holds one, opens it as the farm room starts
// (its Create) and closes it as the room ends (its Clean Up), and lists it in its
// dump and checksum under the names it always had. Money moves only through
// earn() and spend(), which count it in the run's statistics too; the clock only
// through countDown() and setClock(). An event finds the session with
// farm_session() and hands it on by reference. The plant grid beside it is
// global.plantGrid, written only through farm/'s plant_at_cell and free_cell.
#include "core/run_stats.h"
#include "runtime/vars.h"

// What a step of the phase clock brought.
enum class PhaseChange { none, dusk, dawn };

class FarmSession {
  public:
    FarmSession() = default;
    FarmSession(const FarmSession&) = delete;
    FarmSession& operator=(const FarmSession&) = delete;
    ~FarmSession() { close(); }

    // Makes this the running game's session, its statistics started afresh;
    // close() ends it (nothing when it is not the running one).
    void open();
    void close();

    double money() const { return money_; }
    bool day() const { return isDay_; }
    double dayNumber() const { return dayNumber_; }
    double timeLeft() const { return timeTillNextPhase_; }  // steps left in this day or night

    void earn(double amount, Earning why);
    // Takes the price; false, at no cost, when the money is short.
    bool spend(double price, Spending why);

    // One step of the clock: at the end of a phase the next begins, `phaseSteps`
    // long, and a dawn starts the next day.
    PhaseChange countDown(double phaseSteps);
    // Puts the clock somewhere (a new game, the debug key that ends a phase, tests).
    void setClock(bool day, double dayNumber, double timeLeft);

    // In the dump's order: money, isDay, dayNumber, timeTillNextPhase.
    void visitVars(rt::VarVisitor& v) const;

  private:
    double money_ = 0;
    bool isDay_ = true;
    double dayNumber_ = 1;
    double timeTillNextPhase_ = 0;
};

// The running game's session, or nullptr outside the farm. Like any instance
// pointer, take it in the event that uses it.
FarmSession* farm_session();
