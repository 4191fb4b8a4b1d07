#pragma once
// Every enemy kind, one row each: a new kind is one row here plus its sprites
// (tools/spritegen/enemies.py). A row makes the kind's object (a child of its
// spawn class, in enemies/par_enemy.h), its numbers and rules (enemies/
// enemy_rules.h), its place among the kinds night spawning draws from, and its
// name where the run's statistics count its kills and the game-over screen
// shows them. The list lives in core/ for those two: both read it without the
// enemies folder.
//
// X(object, spawned with, name (plural), hpMax, speed, fire interval (s),
//   body, gun, gunHeight, gunDist, walk, fire,
//   projectiles, their speed, spread, lifetime min, max, shot sprite, firing sound)
//
// Spawned with: the class night spawning draws the kind in, which is also its
// parent (peons: par_enemy_peon, hulks: par_enemy_hulk, mega: par_enemy_mega),
// or `otherwise` for a kind the nights never draw (its parent is par_enemy).
// Walk: wander, huntPlants, chase; fire: always, hunter, withinRange (see
// enemies/enemy_rules.h). Speeds are pixels a step; the spread is degrees
// either side of the aim; a lifetime of 0 keeps the projectile's own.
// Leaving the spawn class or the name empty stops the build, naming the kind.
#include <array>
#include <cstddef>

// clang-format off
#define NA_ENEMY_KINDS(X)                                                                                                                                                                                     \
    X(obj_enemy_peon,             peons, "peons",         5,  1,    2,   "spr_enemy_peon",        "spr_enemy_gun_small",   35, 20, wander,     always,      1, 5, 0,  0,  0,  "spr_shot_enemy_small",  "snd_enemy_gun")     \
    X(obj_enemy_peon_planthunter, peons, "plant hunters", 5,  1,    2,   "spr_enemy_planthunter", "spr_enemy_gun_small",   35, 20, huntPlants, hunter,      1, 5, 0,  0,  0,  "spr_shot_enemy_small",  "snd_enemy_gun")     \
    X(obj_enemy_hulk,             hulks, "hulks",         20, 0.5,  0.5, "spr_enemy_hulk",        "spr_enemy_gun_hulk",    40, 20, wander,     always,      1, 2, 0,  0,  0,  "spr_shot_enemy_hulk",   "snd_hulk_gun")      \
    X(obj_enemy_hulk_shotgun,     hulks, "shotgun hulks", 30, 0.75, 0.5, "spr_enemy_shotgunhulk", "spr_enemy_gun_shotgun", 40, 20, chase,      withinRange, 8, 4, 20, 30, 35, "spr_shot_enemy_pellet", "snd_enemy_shotgun")
// clang-format on

// One per kind, named after its object, in the list's order.
enum class EnemyKind {
#define NA_ENEMY_ENUM(object, ...) object,
    NA_ENEMY_KINDS(NA_ENEMY_ENUM)
#undef NA_ENEMY_ENUM
        count
};
inline constexpr std::size_t kEnemyKindCount = static_cast<std::size_t>(EnemyKind::count);

// The classes night spawning counts and draws from, by the index its tables use
// (0 peons, 1 hulks, 2 mega); `none` is an empty column.
enum class EnemyClass { none, peons, hulks, mega, otherwise };
inline constexpr int kEnemyClassCount = 3;
inline constexpr int enemy_class_index(EnemyClass c) {
    return c == EnemyClass::peons ? 0 : c == EnemyClass::hulks ? 1 : c == EnemyClass::mega ? 2 : -1;
}

struct EnemyKindEntry {
    const char* object;
    EnemyClass spawn;
    const char* name;
};

namespace detail {
// A name column read as text, or as nullptr when the row leaves it empty.
constexpr const char* nameColumn() {
    return nullptr;
}
constexpr const char* nameColumn(const char* name) {
    return name;
}
}  // namespace detail

// Empty columns read as no class, no name.
inline constexpr std::array<EnemyKindEntry, kEnemyKindCount> kEnemyKindEntries = [] {
    using enum EnemyClass;
    return std::array<EnemyKindEntry, kEnemyKindCount>{{
#define NA_ENEMY_ENTRY(object, spawn, name, ...) \
    {#object, EnemyClass{spawn}, detail::nameColumn(name)},
        NA_ENEMY_KINDS(NA_ENEMY_ENTRY)
#undef NA_ENEMY_ENTRY
    }};
}();

inline constexpr const EnemyKindEntry& enemy_kind_entry(EnemyKind k) {
    return kEnemyKindEntries[static_cast<std::size_t>(k)];
}
// The kind's name as the game-over screen writes it ("plant hunters").
inline constexpr const char* enemy_kind_name(std::size_t k) {
    return k < kEnemyKindCount ? kEnemyKindEntries[k].name : "";
}

namespace detail {
constexpr bool hasText(const char* s) {
    return s && s[0];
}
// Never called: its assertions check each row as the list is compiled.
inline void enemyKindsChecked() {
    using enum EnemyClass;
#define NA_ENEMY_CHECK(object, spawn, name, ...)                                       \
    static_assert(EnemyClass{spawn} != EnemyClass::none, #object                       \
                  " has no spawn entry: give its row of NA_ENEMY_KINDS the class the " \
                  "nights draw it in (peons, hulks, mega), or otherwise");             \
    static_assert(hasText(nameColumn(name)), #object                                   \
                  " has no name: give its row of NA_ENEMY_KINDS the name "             \
                  "the game-over screen counts its kills under");
    NA_ENEMY_KINDS(NA_ENEMY_CHECK)
#undef NA_ENEMY_CHECK
}
}  // namespace detail
