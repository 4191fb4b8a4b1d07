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

constexpr long kCueSteps = 45;                   // three quarters of a second
constexpr std::size_t kMaxCues = 8;              // a burst of clicks keeps only the latest
constexpr rt::Color kRefusalColour = 0x5A66F2;   // a light red that reads on the night tint
constexpr rt::Color kPurchaseColour = 0x6AE3FF;  // gold

std::vector<FeedbackCue> gCues;

// Cues of another room, or of a world that has been reset since, are over.
void dropFinished() {
    const long now = rt::world_step_count();
    std::erase_if(gCues, [now](const FeedbackCue& c) {
        return c.room != rt::room || now < c.step || now - c.step >= kCueSteps;
    });
}

void add(FeedbackCue cue) {
    dropFinished();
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
    add({false, Refusal::money, rt::noone, x, y, rt::world_step_count(), rt::room,
         std::move(text)});
}

double feedback_refusal_left(rt::InstanceId at) {
    if (at == rt::noone) return 0;
    dropFinished();
    for (const FeedbackCue& c : gCues)
        if (c.refusal && c.at == at)
            return 1 - static_cast<double>(rt::world_step_count() - c.step) / kCueSteps;
    return 0;
}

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
        const double age = static_cast<double>(now - c.step) / kCueSteps;
        // Rises a little and fades over its last third; kept inside the view.
        const double alpha = std::min(1.0, 3 * (1 - age));
        const double w = rt::string_width(c.text) / 2 + 2;
        const double x = std::clamp(c.x, w, rt::room_width - w);
        const double y = std::max(12.0, c.y - 6 * age);
        rt::draw_set_alpha(alpha);
        draw_text_ringed(x, y, c.text, c.refusal ? kRefusalColour : kPurchaseColour);
    }
    rt::draw_set_alpha(1);
    rt::draw_set_halign(rt::fa_left);
    rt::draw_set_valign(rt::fa_middle);
}

void feedback_clear() {
    gCues.clear();
}
