#pragma once
// What one game did, for the game-over summary and the records. Counted as the
// game goes, listed in the state dump under "stats" and kept out of the
// checksum, so recordings made before it was counted keep their checksums.
#include <array>
#include <cstddef>
#include <unordered_set>

#include "core/assists.h"
#include "core/enemy_kinds.h"
#include "runtime/values.h"
#include "runtime/vars.h"

// Where the farm's money comes from and goes (FarmSession's earn and spend):
// a grant (the debug key) is counted nowhere. Spendings index `spent` and `bought`.
enum class Earning { sale, kill, grant };
enum class Spending { weapon, health, ammo };
inline constexpr std::size_t kStatsSpendings = 3;

// How a game ended, as the player fell: for the game-over screen's tip.
struct GameEnd {
    bool fell = false;                     // the player lost the last heart
    std::size_t shotBy = kEnemyKindCount;  // the kind whose shot hit last (the count: none known)
    bool outOfRounds = false;              // no gun owned held a round, in its clip or its reserve
    double money = 0;                      // held as he fell
};

struct RunStats {
    double daysSurvived = 0;                      // dusks reached
    double nightsSurvived = 0;                    // dawns reached
    double dayReached = 0;                        // the day the game ended on
    double ended = 0;                             // 1 once the game went to the game-over room
    std::array<double, kEnemyKindCount> kills{};  // by kind, in the order of NA_ENEMY_KINDS
    double fruitSold = 0;
    double fruitMoney = 0;
    double killMoney = 0;
    std::array<double, kStatsSpendings> spent{};
    std::array<double, kStatsSpendings> bought{};
    double shotsFired = 0;
    double shotsHit = 0;  // shots that hit an enemy at least once
    double peakMoney = 0;
    GameEnd end;             // shown, not listed: the dump keeps the lines it always had
    core::Assists assisted;  // in force as the game began, and any switched on in it

    double totalKills() const;
    void visitVars(rt::VarVisitor& v) const;
};

// The game in progress (or the one that just ended). A new farm starts it anew.
RunStats& run_stats();
void run_stats_reset();

// Money earned or spent, from FarmSession alone: each amount is counted once.
void stats_earned(Earning why, double amount);
void stats_spent(Spending why, double amount);
void stats_kill(std::size_t enemyKind);
void stats_shot_fired();
void stats_shot_hit(rt::InstanceId shot);
void stats_money_held(double money);
void stats_phase_change(bool dusk);
void stats_game_over(double day);
// An enemy's shot and the kind that fired it; the player's last hit names it.
void stats_enemy_shot(rt::InstanceId shot, std::size_t enemyKind);
void stats_player_hit(rt::InstanceId shot);
void stats_player_down(bool outOfRounds, double money);
// An assist switched during a game counts for it (nothing outside one).
void stats_assists_seen(const core::Assists& now);
