#pragma once
// What the player is told when a right-click is refused for a reason they can
// mend, and when money is spent: a sound and a word or a price over the thing
// clicked. None of it is game state: the cues live outside every instance and
// their sounds take no sound ids the state holds, so a run gives the same
// checksum with them as without.
#include <string>
#include <string_view>
#include <vector>

#include "core/farm_session.h"
#include "runtime/values.h"

enum class Refusal { money, holstered, melee, slotFull, healthFull, tooFar, cellTaken, unripe };

std::string_view refusal_text(Refusal why);

// `at` is the instance refused (a supply box then shakes, and flashes its
// price when the money is short), or noone for a spot on the ground; (x, y)
// is where the word rises: above the thing, clear of its name. The word stands
// 1.2 s, then fades.
void feedback_refuse(Refusal why, rt::InstanceId at, double x, double y);
// Money spent: the purchase sound and the price rising from (x, y).
void feedback_purchase(double cost, double x, double y);

// How much of the shake of a refusal on `at` is still to run, from 1 just after
// the click down to 0 three quarters of a second later (or when none was
// given); `why` takes the refusal's reason while it runs.
double feedback_refusal_left(rt::InstanceId at, Refusal* why = nullptr);

struct FeedbackCue {
    bool refusal;
    Refusal why;  // for a refusal
    rt::InstanceId at;
    double x, y;
    long step;  // the world step it was given in
    int room;
    std::string text;
};
// The cues still running, oldest first.
const std::vector<FeedbackCue>& feedback_cues();

// What the phase clock's step brought, heard: a horn as night falls, bells at
// dawn, and a tick at each of the last ten seconds of a day, as the HUD counts
// them down. Cues too: the state is the same with them as without.
void feedback_clock(const FarmSession& farm, PhaseChange change);

// The words, drawn with the HUD above the field.
void scr_draw_feedback();
void feedback_clear();
