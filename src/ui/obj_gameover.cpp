/*
 * Paints the game-over screen: three large lines, any records beaten, a summary of the run, a tip
 * and the saved note. The figures come from run_stats, run_memory and the globals, and the texts
 * are built anew at each draw. drawPaint sets fonts and colours but no alignment, so it needs the
 * centred, top state that a button's drawing leaves behind.
 */
#include "ui/obj_gameover.h"

#include <cmath>
#include <string>

#include "base/lettering.h"
#include "core/globals.h"
#include "core/run_memory.h"
#include "runtime/draw.h"
#include "runtime/strings.h"
#include "ui/hud.h"
#include "ui/ui_assets.h"

namespace {
constexpr int kKeyR = 82;
// With the assists line the summary has six lines, at 287 to 362, which just clears the tip at
// 374; a seventh would run into it.
constexpr double kSummaryTop = 272, kSummaryLine = 15, kTipY = 374;
constexpr rt::Color kInk = 0x1a2a3a;     // dark brown on the wood, in the runtime's BGR order
constexpr rt::Color kRecord = 0x00d7ff;  // gold
constexpr rt::Color kTip = 0x6AF0FF;     // light gold, ringed dark on the wood
constexpr double kAmmoPrice = 25, kHealthPrice = 50;

std::string money(double v) {
    // Appended rather than "$" + ...: GCC 12 warns falsely (-Wrestrict) on that at -O3.
    std::string text = "$";
    text += rt::string(v);
    return text;
}

}  // namespace

// Empty when no assist was used. Extra hearts and invincibility at full speed give "three more
// hearts, invincible" inside the brackets.
std::string assists_line(const core::Assists& a) {
    std::string used;
    // The comma goes before every item but the first, so callers need not know what came earlier.
    const auto add = [&](const std::string& what) { used += (used.empty() ? "" : ", ") + what; };
    if (a.speedPercent != core::kMaxSpeedPercent)
        add("game speed " + rt::string(a.speedPercent) + "%");
    if (a.extraHearts) add("three more hearts");
    if (a.invincible) add("invincible");
    if (used.empty()) return "";
    return "Played with assists (" + used + "): kept out of the records";
}

namespace {
// The lines of the summary, from the game that just ended.
std::vector<std::string> summaryLines(const RunStats& s) {
    std::string kills = "Aliens killed: " + rt::string(s.totalKills());
    std::string byKind;
    for (std::size_t k = 0; k < kEnemyKindCount; ++k) {
        // Kinds with no kills are left out, and with none at all the brackets go too.
        if (s.kills[k] == 0) continue;
        byKind += (byKind.empty() ? "" : ", ") + rt::string(s.kills[k]) + " " + enemy_kind_name(k);
    }
    if (!byKind.empty()) kills += " (" + byKind + ")";
    // No shots gives 0 instead of a division by zero; 5 hits from 20 shots give 25.
    const double hitShare = s.shotsFired > 0 ? std::round(100 * s.shotsHit / s.shotsFired) : 0;
    std::vector<std::string> lines = {
        "Days survived: " + rt::string(s.daysSurvived) +
            "    Nights survived: " + rt::string(s.nightsSurvived),
        kills,
        "Fruit sold: " + rt::string(s.fruitSold) + " for " + money(s.fruitMoney) +
            "    Money from kills: " + money(s.killMoney),
        "Spent: " + money(s.spent[0]) + " on weapons, " + money(s.spent[1]) + " on health, " +
            money(s.spent[2]) + " on ammunition",
        "Shots fired: " + rt::string(s.shotsFired) + ", " + rt::string(hitShare) + "% hit",
    };
    if (s.assisted.any()) lines.push_back(assists_line(s.assisted));
    return lines;
}
}  // namespace

// Gives one piece of advice for how the run ended, or an empty string when end.fell is not set.
std::string game_over_tip(const GameEnd& end, double dayReached, double healthBought) {
    if (!end.fell) return "";
    // The shooter is kept as an index, so the enum value is cast to compare with it.
    const auto shotBy = [&](EnemyKind k) { return end.shotBy == static_cast<std::size_t>(k); };
    const std::string jump = "Jump (Space): nothing hits you in the air";
    struct Row {
        bool when;
        std::string tip;
    };
    // The first row that holds wins, so the order is the priority. Out of rounds with $30 picks
    // the first row; with $10 it falls to the second, which can leave the price out because the
    // first has taken every richer case. Running dry outranks whoever fired the shot, and the last
    // row catches the rest. All the texts are built before one is chosen, so none may depend on
    // its own condition being true.
    const Row rows[] = {
        {end.outOfRounds && end.money >= kAmmoPrice,
         "Out of rounds with " + money(end.money) +
             "? Right-click the ammunition box, gun in hand: $25 a fill"},
        {end.outOfRounds,
         "Out of rounds: sell fruit by day, then buy rounds at the ammunition box"},
        {shotBy(EnemyKind::obj_enemy_hulk_shotgun),
         "Shotgun hulks spray eight pellets within 200 px: keep your distance, and jump (Space)"},
        {shotBy(EnemyKind::obj_enemy_hulk),
         "Hulks take 20 hits: jump (Space) over their slow shots and keep firing"},
        {dayReached >= 2 && end.money >= kHealthPrice && healthBought < 1,
         "Hurt with " + money(end.money) + "? The health box sells three hearts for $50"},
        {shotBy(EnemyKind::obj_enemy_peon_planthunter),
         jump + "; plant hunters fire fastest at their plants"},
        {true, jump},
    };
    for (const Row& r : rows)
        if (r.when) return r.tip;
    return jump;
}

void obj_gameover::drawPaint() const {
    rt::draw_set_font(uiAssets.fntHud);
    const std::string lines[] = {"GAME OVER!", "You made it to Day " + rt::string(global.playerday),
                                 "With $" + rt::string(global.playercash)};
    double yy = y;
    for (const std::string& line : lines) {
        draw_hud_text(x, yy, line, true);
        // The large lines stand at y, y + 60 and y + 120, while everything after them has fixed
        // heights: moving the instance down far enough would make them overlap.
        yy += 60;
    }
    // Below the three lines, in the alignment they were drawn with; left as found.
    const RunMemory& m = run_memory();
    rt::draw_set_font(uiAssets.fntLetter);
    double sy = kSummaryTop;
    if (!m.beaten.empty()) {
        std::string news;
        for (const std::string& b : m.beaten) news += (news.empty() ? "" : "    ") + b;
        draw_text_ringed(x, sy - 4, news, kRecord);
    }
    // Taken with or without records, so the summary starts at 287 either way.
    sy += kSummaryLine;
    rt::draw_set_colour(kInk);
    for (const std::string& line : summaryLines(run_stats())) {
        rt::draw_text(x, sy, line);
        sy += kSummaryLine;
    }
    const RunStats& s = run_stats();
    // Index 1 is health, as in the summary's spent[1]; an empty tip draws nothing, not even the
    // "Tip: " before it.
    if (const std::string tip = game_over_tip(s.end, s.dayReached, s.bought[1]); !tip.empty()) {
        rt::draw_set_font(uiAssets.fntButton);
        draw_text_ringed(x, kTipY, "Tip: " + tip, kTip);
        // Back to the small font for the saved note below, which would otherwise change size
        // whenever a tip is shown.
        rt::draw_set_font(uiAssets.fntLetter);
    }
    rt::draw_set_colour(kInk);
    if (!m.saved.empty()) rt::draw_text(x, 484, m.saved);
    rt::draw_set_colour(rt::c_lime);
    rt::draw_set_font(uiAssets.fntHud);
}

void obj_gameover::keyPress(int key) {
    if (key == kKeyR) scr_watch_again();
}
