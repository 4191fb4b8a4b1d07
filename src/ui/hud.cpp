/*
 * Paints the farm's clock, money, phase label, countdown, banner and first-day hint, all from the
 * current FarmSession. scr_draw_stats has phase_news work out the texts and the fade, then hands
 * them to the painters, which decide only where and how they look. The painters change font,
 * alignment and colour freely, so scr_draw_stats sets its own again after them and ends on a fixed
 * state. Without a farm it draws nothing, while the clock still shows its face.
 */
#include "ui/hud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/base_assets.h"
#include "base/lettering.h"
#include "core/farm_session.h"
#include "core/run_memory.h"
#include "core/timing.h"
#include "runtime/draw.h"
#include "runtime/draw_script.h"
#include "runtime/mathx.h"
#include "runtime/runtime.h"
#include "runtime/strings.h"
#include "ui/obj_clock.h"
#include "ui/ui_assets.h"

// Painted from back to front, white at y + 1, black at y + 2 and green at y + 4, so each pass
// covers part of the one before. Changing the order would bury the green letters. The colour is
// left green.
void draw_hud_text(double x, double y, const std::string& text, bool whiteEdge) {
    if (whiteEdge) {
        rt::draw_set_colour(rt::c_white);
        rt::draw_text(x, y + 1, text);
    }
    rt::draw_set_colour(rt::c_black);
    rt::draw_text(x, y + 2, text);
    rt::draw_set_colour(rt::c_green);
    rt::draw_text(x, y + 4, text);
}

namespace {
constexpr double kCountdownSeconds = 10, kBannerSeconds = 3;
constexpr rt::Color kCountdownColour = 0x4AB8FF;  // amber, in the runtime's BGR order
constexpr rt::Color kNightBannerColour = 0xFFC896, kDayBannerColour = 0x6AE3FF;

void paintClock(const obj_clock& clock) {
    const FarmSession* farm = farm_session();
    // The face says the phase: a sun by day, a moon by night.
    if (farm && !farm->day())
        rt::draw_sprite(baseAssets.clockNight, 0, clock.x, clock.y);
    else
        rt::draw_self();
    // The hand needs the time left, so without a farm the face stands alone.
    if (!farm) return;
    // Once round per phase, clockwise, pointing left at its start and end.
    const double share = farm->timeLeft() / sec(180);
    // The angle falls from 540 to 180 as the phase runs. With three quarters of the time left it
    // is 450, a quarter turn on from the start.
    const double angle = 360 * share + 180;
    rt::draw_sprite_ext(baseAssets.clockHand, -1, clock.x, clock.y, 1, 1, angle, rt::c_white, 1);
}
}  // namespace
NA_PAINT_SCRIPT(scr_draw_clock, obj_clock, paintClock)

PhaseNews phase_news(const FarmSession& farm) {
    // Fields not set below stay empty and bannerAlpha stays 0, which the painter takes as nothing
    // to show.
    PhaseNews n;
    const bool day = farm.day();
    const std::string number = rt::string(farm.dayNumber());
    n.label = (day ? "Day " : "Night ") + number;
    const double left = farm.timeLeft();
    // Rounded up, so 6.2 seconds left reads "Night in 7" and the count ends on 1; at zero the text
    // is gone.
    if (day && left > 0 && left <= sec(kCountdownSeconds))
        n.countdown = "Night in " + rt::string(std::ceil(left / sec(1)));
    // The clock starts each phase at its full length and counts down from there.
    const double since = sec(180) - left;
    // More time left than a full phase makes this negative, and then no banner appears.
    if (since >= 0 && since < sec(kBannerSeconds)) {
        n.banner = n.label;
        n.bannerLine = day ? "Plant, water, harvest and sell: buy at the boxes"
                           : "They shoot at your feet: jump (Space) over their shots";
        // Capped at 1 for the first two seconds, then falling: 2.5 seconds into the phase it is
        // 0.5.
        n.bannerAlpha = std::min(1.0, (sec(kBannerSeconds) - since) / sec(1));
    }
    return n;
}

namespace {
constexpr double kHintLeft = 604, kHintTop = 438, kHintRight = 950, kHintBottom = 500;
}  // namespace

// The farm pointer is tested before it is used, so this can be asked in any room.
bool first_farm_hint_shown() {
    const FarmSession* farm = farm_session();
    return run_memory().hintShowing && farm && farm->day() && rt::realEq(farm->dayNumber(), 1);
}

// A hidden hint catches no clicks, since being shown is the first condition.
bool first_farm_hint_at(double x, double y) {
    return first_farm_hint_shown() && x >= kHintLeft && x < kHintRight && y >= kHintTop &&
           y < kHintBottom;
}

namespace {
void paintFirstFarmHint() {
    static constexpr const char* kLines[][2] = {
        {"Space", "jump: nothing hits you in the air"},
        {"P", "pause"},
        {"Right button", "take, buy, plant, throw"},
    };
    rt::draw_set_alpha(0.7);
    rt::draw_set_colour(rt::c_black);
    // One less on the far sides, as the click test leaves kHintRight and kHintBottom out.
    rt::draw_rectangle(kHintLeft, kHintTop, kHintRight - 1, kHintBottom - 1, false);
    rt::draw_set_alpha(1);
    rt::draw_set_font(uiAssets.fntLetter);
    rt::draw_set_valign(rt::fa_top);
    rt::draw_set_halign(rt::fa_left);
    double y = kHintTop + 4;
    for (const auto& [key, what] : kLines) {
        draw_text_ringed(kHintLeft + 8, y, key, 0x6AE3FF);
        draw_text_ringed(kHintLeft + 96, y, what, rt::c_white);
        // Rows fall at 442, 456 and 470, which leaves y at 484 for the closing line; a fourth row
        // would push that line to 498, nearly at the box's lower edge of 500.
        y += 14;
    }
    rt::draw_set_halign(rt::fa_right);
    draw_text_ringed(kHintRight - 6, y, "H or a click: hide", 0xB0B0B0);
}

// The countdown under the supply deck, the banner across the middle of the field.
void paintPhaseNews(const PhaseNews& n, bool day) {
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_top);
    if (!n.countdown.empty()) {
        rt::draw_set_font(baseAssets.hudFont);
        draw_text_ringed(480, 112, n.countdown, kCountdownColour);
    }
    if (n.bannerAlpha > 0) {
        // The band fades with its text, but at 0.55 of the text's strength, so the field shows
        // through it.
        rt::draw_set_alpha(0.55 * n.bannerAlpha);
        rt::draw_set_colour(rt::c_black);
        rt::draw_rectangle(0, 170, 960, 236, false);
        rt::draw_set_alpha(n.bannerAlpha);
        rt::draw_set_font(baseAssets.hudFont);
        draw_text_ringed(480, 176, n.banner, day ? kDayBannerColour : kNightBannerColour);
        rt::draw_set_font(uiAssets.fntButton);
        draw_text_ringed(480, 212, n.bannerLine, rt::c_white);
        // Full alpha again, or the hint and the money text would fade with the banner.
        rt::draw_set_alpha(1);
    }
}
}  // namespace

void scr_draw_stats() {
    const FarmSession* farm = farm_session();
    if (!farm) return;  // only the farm has the values to show
    const bool day = farm->day();
    const PhaseNews news = phase_news(*farm);
    paintPhaseNews(news, day);
    if (first_farm_hint_shown()) paintFirstFarmHint();
    rt::draw_set_valign(rt::fa_top);
    rt::draw_set_halign(rt::fa_left);
    rt::draw_set_font(baseAssets.hudFont);
    // The white edge is asked for by day only.
    draw_hud_text(750, -5, std::string("$").append(rt::string_format(farm->money(), 4, 2)), day);
    rt::draw_set_halign(rt::fa_right);
    draw_hud_text(220, -5, news.label, day);
    // Later drawing relies on this state; the colour stays green.
    rt::draw_set_valign(rt::fa_middle);
    rt::draw_set_font(-1);
    rt::draw_set_halign(rt::fa_left);
}
NA_SCRIPT(scr_draw_stats)
