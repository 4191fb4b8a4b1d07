#pragma once
// What the farm's features share while a game runs: the money, the day and the
// phase clock. The level controller holds it and lists it in its own dump; the
// features reach it through farm_state(), never through the controller. The
// plant grid beside it is global.plantGrid, written only through farm/'s
// plant_at_cell and free_cell.
#include "runtime/instance.h"
#include "runtime/objects.h"
#include "runtime/vars.h"

// isDay: 1 by day, 0 by night; timeTillNextPhase: steps left in this day or night.
#define FARM_STATE_VARS(X)  \
    X(double, money, 0)     \
    X(double, isDay, 1)     \
    X(double, dayNumber, 1) \
    X(double, timeTillNextPhase, 0)

struct FarmState {
    FARM_STATE_VARS(NA_VAR_DECLARE)

    void earn(double amount) { money += amount; }
    // Takes the price; false, at no cost, when the money is short.
    bool spend(double price) {
        if (money < price) return false;
        money -= price;
        return true;
    }
    bool day() const;
};

// The running game's state, or nullptr outside the farm (no holder exists).
// Like any instance pointer, it lives only for the event that took it.
FarmState* farm_state();
// Who holds the state, set once by the top of the game when it registers.
void farm_state_holder(rt::ObjectIndex holder, FarmState* (*stateOf)(rt::Instance&));
rt::ObjectIndex farm_state_holder();
