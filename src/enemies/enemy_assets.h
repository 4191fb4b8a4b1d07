#pragma once
// Sprites and sounds the enemies use, looked up once at set-up.
#include <array>

#include "enemies/enemy_rules.h"

struct EnemyKindAssets {
    int body = -1, gun = -1, shot = -1, fireSound = -1;
};

struct EnemyAssets {
    std::array<EnemyKindAssets, kEnemyKindCount> kinds{};
    std::array<int, 6> hitSounds{-1, -1, -1, -1, -1, -1};
    int deathSound = -1;
};
extern EnemyAssets enemyAssets;
