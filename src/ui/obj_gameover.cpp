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
constexpr double kSummaryTop = 286, kSummaryLine = 15;
constexpr rt::Color kInk = 0x1a2a3a;     // dark brown on the wood, in the runtime's BGR order
constexpr rt::Color kRecord = 0x00d7ff;  // gold

std::string money(double v) {
    // Appended rather than "$" + ...: GCC 12 warns falsely (-Wrestrict) on that at -O3.
    std::string text = "$";
    text += rt::string(v);
    return text;
}

// The lines of the summary, from the game that just ended.
std::vector<std::string> summaryLines(const RunStats& s) {
    std::string kills = "Aliens killed: " + rt::string(s.totalKills());
    std::string byKind;
    for (std::size_t k = 0; k < kEnemyKindCount; ++k) {
        if (s.kills[k] == 0) continue;
        byKind += (byKind.empty() ? "" : ", ") + rt::string(s.kills[k]) + " " + enemy_kind_name(k);
    }
    if (!byKind.empty()) kills += " (" + byKind + ")";
    const double hitShare = s.shotsFired > 0 ? std::round(100 * s.shotsHit / s.shotsFired) : 0;
    return {
        "Days survived: " + rt::string(s.daysSurvived) +
            "    Nights survived: " + rt::string(s.nightsSurvived),
        kills,
        "Fruit sold: " + rt::string(s.fruitSold) + " for " + money(s.fruitMoney) +
            "    Money from kills: " + money(s.killMoney),
        "Spent: " + money(s.spent[0]) + " on weapons, " + money(s.spent[1]) + " on health, " +
            money(s.spent[2]) + " on ammunition",
        "Shots fired: " + rt::string(s.shotsFired) + ", " + rt::string(hitShare) + "% hit",
    };
}
}  // namespace

void obj_gameover::drawPaint() const {
    rt::draw_set_font(uiAssets.fntHud);
    const std::string lines[] = {"GAME OVER!", "You made it to Day " + rt::string(global.playerday),
                                 "With $" + rt::string(global.playercash)};
    double yy = y;
    for (const std::string& line : lines) {
        draw_hud_text(x, yy, line, true);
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
    sy += kSummaryLine;
    rt::draw_set_colour(kInk);
    for (const std::string& line : summaryLines(run_stats())) {
        rt::draw_text(x, sy, line);
        sy += kSummaryLine;
    }
    if (!m.saved.empty()) rt::draw_text(x, 484, m.saved);
    rt::draw_set_colour(rt::c_lime);
    rt::draw_set_font(uiAssets.fntHud);
}

void obj_gameover::keyPress(int key) {
    if (key == kKeyR) scr_watch_again();
}
