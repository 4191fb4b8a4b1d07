#pragma once
// What the player is told when a right-click is refused for a reason they can
// mend, and when money is spent: a sound and a word or a price over the thing
// clicked. None of it is game state: the cues live outside every instance and
// their sounds take no sound ids the state holds, so a run gives the same
// checksum with them as without.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/values.h"

enum class Refusal { money, holstered, melee, slotFull, healthFull, tooFar, cellTaken, unripe };

std::string_view refusal_text(Refusal why);

// `at` is the instance refused (a supply box then flashes its price and
// shakes), or noone for a spot on the ground; (x, y) is where the word rises.
void feedback_refuse(Refusal why, rt::InstanceId at, double x, double y);
// Money spent: the purchase sound and the price rising from (x, y).
void feedback_purchase(double cost, double x, double y);

// How much of a refusal cue on `at` is still to run, from 1 just after the
// click down to 0 once it is over (or was never given).
double feedback_refusal_left(rt::InstanceId at);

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

// The words, drawn with the HUD above the field.
void scr_draw_feedback();
void feedback_clear();
