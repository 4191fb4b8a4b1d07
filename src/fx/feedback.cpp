/*
 * Keeps a short list of floating words for refusals and purchases, and plays the sounds that go
 * with them and with the farm's clock. Each cue is stamped with the world step and room it began
 * in. Its rise, its fade and the shake of a refused box are all worked out from that age, so
 * nothing is counted down and drawing twice in a step changes nothing.
 */
#include "fx/feedback.h"

#include <algorithm>
#include <cmath>

#include "base/lettering.h"
#include "fx/fx_assets.h"
#include "fx/sound.h"
#include "runtime/draw.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"

namespace {

// A word stands 1.2 s and fades over 0.3 s; a refused box shakes for the first 0.75 s.
constexpr long kHoldSteps = 72, kFadeSteps = 18, kCueSteps = kHoldSteps + kFadeSteps;
constexpr long kShakeSteps = 45;
constexpr std::size_t kMaxCues = 8;              // a burst of clicks keeps only the latest
constexpr rt::Color kRefusalColour = 0x5A66F2;   // a light red that reads on the night tint
constexpr rt::Color kPurchaseColour = 0x6AE3FF;  // gold

// Oldest first, since add() appends; dropping the front entry therefore drops the oldest.
std::vector<FeedbackCue> gCues;

// Cues of another room, or of a world that has been reset since, are over.
void dropFinished() {
    const long now = rt::world_step_count();
    std::erase_if(gCues, [now](const FeedbackCue& c) {
        // A step count below the cue's own means that the count has started again. A cue lives for
        // ages 0 to 89.
        return c.room != rt::room || now < c.step || now - c.step >= kCueSteps;
    });
}

void add(FeedbackCue cue) {
    dropFinished();
    // A new cue replaces the earlier one for the same instance, so repeated clicks don't stack
    // words and feedback_refusal_left() finds one match at most. Cues without an instance are left
    // to run side by side.
    if (cue.at != rt::noone)
        std::erase_if(gCues, [&](const FeedbackCue& c) { return c.at == cue.at; });
    if (gCues.size() >= kMaxCues) gCues.erase(gCues.begin());
    gCues.push_back(std::move(cue));
}

}  // namespace

std::string_view refusal_text(Refusal why) {
    switch (why) {
        case Refusal::money:
            return "NO MONEY";
        case Refusal::holstered:
            return "DRAW A GUN";
        case Refusal::melee:
            return "NO AMMO FOR MELEE";
        case Refusal::slotFull:
            return "AMMO FULL";
        case Refusal::healthFull:
            return "HEALTH FULL";
        case Refusal::tooFar:
            return "TOO FAR";
        case Refusal::cellTaken:
            return "TAKEN";
        case Refusal::unripe:
            return "NOT RIPE";
    }
    return "";
}

void feedback_refuse(Refusal why, rt::InstanceId at, double x, double y) {
    scr_sound_cue(fxAssets.sndRefuse);
    add({true, why, at, x, y, rt::world_step_count(), rt::room, std::string(refusal_text(why))});
}

void feedback_purchase(double cost, double x, double y) {
    scr_sound_cue(fxAssets.sndPurchase);
    std::string text = "-$";
    text += rt::string(cost);
    // With noone as its instance, a purchase neither replaces a refusal nor shakes a box.
    add({false, Refusal::money, rt::noone, x, y, rt::world_step_count(), rt::room,
         std::move(text)});
}

void feedback_clock(const FarmSession& farm, PhaseChange change) {
    if (change == PhaseChange::dusk) {
        scr_sound_cue(fxAssets.sndDusk);
    } else if (change == PhaseChange::dawn) {
        scr_sound_cue(fxAssets.sndDawn);
    } else if (farm.day()) {
        // Each whole second the HUD's count shows, from 10 down to 1.
        const double left = farm.timeLeft();
        // Zero is left out, so the end of the day has no tick. At 60 steps a second it sounds at
        // 600, 540 and so on down to 60 steps left.
        if (left > 0 && left <= 10 * rt::room_speed && std::fmod(left, rt::room_speed) == 0)
            scr_sound_cue(fxAssets.sndTick);
    }
}

// Returns the strength of the shake, from 1 at the refusal down to 0: at age 9 it is 1 - 9/45 =
// 0.8. `why` is written only when the result is above 0, so a caller should set it beforehand.
double feedback_refusal_left(rt::InstanceId at, Refusal* why) {
    if (at == rt::noone) return 0;
    dropFinished();
    for (const FeedbackCue& c : gCues) {
        if (!c.refusal || c.at != at) continue;
        const long age = rt::world_step_count() - c.step;
        if (age >= kShakeSteps) return 0;
        if (why) *why = c.why;
        return 1 - static_cast<double>(age) / kShakeSteps;
    }
    return 0;
}

// The reference is to the live list, which later calls here may change, so it should not be held
// across them.
const std::vector<FeedbackCue>& feedback_cues() {
    dropFinished();
    return gCues;
}

void scr_draw_feedback() {
    dropFinished();
    if (gCues.empty()) return;
    rt::draw_set_font(fxAssets.fntLabel);
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_bottom);
    const long now = rt::world_step_count();
    for (const FeedbackCue& c : gCues) {
        const double steps = static_cast<double>(now - c.step);
        const double age = steps / kCueSteps;
        // Rises a little, stands, then fades; kept inside the view.
        const double alpha = std::min(1.0, (kCueSteps - steps) / kFadeSteps);
        // Half the text's width plus a margin of 2, so that a word centred near the edge of the
        // room is not cut off. Alpha stays 1 up to step 72, and at step 81 it is 9/18 = 0.5.
        const double w = rt::string_width(c.text) / 2 + 2;
        const double x = std::clamp(c.x, w, rt::room_width - w);
        // The whole rise is under 6 pixels, 3 of them by step 45.
        const double y = std::max(12.0, c.y - 6 * age);
        rt::draw_set_alpha(alpha);
        draw_text_ringed(x, y, c.text, c.refusal ? kRefusalColour : kPurchaseColour);
    }
    // These settings outlast the call, so without the reset whatever is drawn next would take on
    // the last word's fade and alignment.
    rt::draw_set_alpha(1);
    rt::draw_set_halign(rt::fa_left);
    rt::draw_set_valign(rt::fa_middle);
}

void feedback_clear() {
    gCues.clear();
}
