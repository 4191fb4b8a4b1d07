/*
 * Counts what happens in one game in a single RunStats. run_stats_reset() starts the count, the
 * stats_ functions add to it as events occur, and stats_game_over() closes it with the day
 * reached. Two side tables, keyed by shot instance, keep hits from counting twice and remember
 * which enemy kind fired a shot.
 */
#include "core/run_stats.h"

#include <algorithm>
#include <unordered_map>

#include "core/farm_session.h"
#include "runtime/runtime.h"

namespace {
RunStats gStats;
// Shots that hit already: a shot that passes through several enemies counts once.
std::unordered_set<rt::InstanceId> gHitShots;
// The kind behind each enemy shot still flying (those gone are let go as it grows).
std::unordered_map<rt::InstanceId, std::size_t> gShotKinds;
constexpr std::size_t kShotKindsKept = 1024;
}  // namespace

double RunStats::totalKills() const {
    double n = 0;
    for (double k : kills) n += k;
    return n;
}

void RunStats::visitVars(rt::VarVisitor& v) const {
    v("daysSurvived", daysSurvived);
    v("nightsSurvived", nightsSurvived);
    v("dayReached", dayReached);
    v("ended", ended);
    v.reals("kills", kills.data(), kills.size());
    v("fruitSold", fruitSold);
    v("fruitMoney", fruitMoney);
    v("killMoney", killMoney);
    v.reals("spent", spent.data(), spent.size());
    v.reals("bought", bought.data(), bought.size());
    v("shotsFired", shotsFired);
    v("shotsHit", shotsHit);
    v("peakMoney", peakMoney);
}

RunStats& run_stats() {
    return gStats;
}

void run_stats_reset() {
    gStats = RunStats{};
    // Assists already on at the start count for the whole game.
    gStats.assisted = core::assists;
    gHitShots.clear();
    gShotKinds.clear();
}

void stats_earned(Earning why, double amount) {
    switch (why) {
        case Earning::sale:
            gStats.fruitSold += 1;
            gStats.fruitMoney += amount;
            break;
        case Earning::kill:
            gStats.killMoney += amount;
            break;
        // Granted money is in neither income total.
        case Earning::grant:
            break;
    }
}

void stats_spent(Spending why, double amount) {
    const auto k = static_cast<std::size_t>(why);
    gStats.spent[k] += amount;
    gStats.bought[k] += 1;
}

void stats_kill(std::size_t enemyKind) {
    // A kind outside the table is ignored.
    if (enemyKind < gStats.kills.size()) gStats.kills[enemyKind] += 1;
}

void stats_shot_fired() {
    gStats.shotsFired += 1;
}

void stats_shot_hit(rt::InstanceId shot) {
    // insert() reports true only for a new id, so one shot through three enemies adds 1.
    if (gHitShots.insert(shot).second) gStats.shotsHit += 1;
}

void stats_money_held(double money) {
    if (money > gStats.peakMoney) gStats.peakMoney = money;
}

// Dusk ends a day and dawn ends a night, so the phase just finished is the one counted.
void stats_phase_change(bool dusk) {
    if (dusk) {
        gStats.daysSurvived += 1;
    } else {
        gStats.nightsSurvived += 1;
    }
}

void stats_enemy_shot(rt::InstanceId shot, std::size_t enemyKind) {
    // Sweeping only at 1024 entries spares most shots the walk. Shots still alive are kept, so the
    // table can grow past that size.
    if (gShotKinds.size() >= kShotKindsKept)
        std::erase_if(gShotKinds, [](const auto& s) { return !rt::instance_exists(s.first); });
    gShotKinds[shot] = enemyKind;
}

void stats_player_hit(rt::InstanceId shot) {
    const auto it = gShotKinds.find(shot);
    // kEnemyKindCount, one past the last kind, stands for a shot whose kind is not on record.
    gStats.end.shotBy = it == gShotKinds.end() ? kEnemyKindCount : it->second;
}

void stats_player_down(bool outOfRounds, double money) {
    gStats.end.fell = true;
    gStats.end.outOfRounds = outOfRounds;
    gStats.end.money = money;
}

// Assists stick once seen during a farm session: turning one off later does not clear it. The
// speed keeps its lowest value, so 100, 70, 100 leaves 70.
void stats_assists_seen(const core::Assists& now) {
    if (!farm_session()) return;
    core::Assists& a = gStats.assisted;
    a.extraHearts = a.extraHearts || now.extraHearts;
    a.invincible = a.invincible || now.invincible;
    a.speedPercent = std::min(a.speedPercent, now.speedPercent);
}

// dayReached is set only here, so until the game is over it holds its starting value.
void stats_game_over(double day) {
    gStats.ended = 1;
    gStats.dayReached = day;
}
