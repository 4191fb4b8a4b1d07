/*
 * Looks up the sprites and sounds named in the kinds' table once and keeps their ids in
 * enemyAssets. It has to run before an enemy is created, because enemy_kind_create copies the body
 * and gun ids into the instance.
 */
#include "enemies/register_enemies.h"

#include "core/registry.h"
#include "enemies/enemy_assets.h"
#include "enemies/enemy_rules.h"
#include "enemies/night_spawning.h"
#include "enemies/par_enemy.h"

EnemyAssets enemyAssets;

namespace game {
using namespace core;  // the registry's look-ups

void register_enemies() {
    par_enemy_mega::objectIndex();
    for (std::size_t k = 0; k < kEnemyKindCount; ++k) {
        const auto kind = static_cast<EnemyKind>(k);
        const EnemyKindRow& row = enemy_kind(kind);
        // The body gives each kind its collision mask.
        object_sprite(enemy_kind_object(kind), row.body);
        EnemyKindAssets& a = enemyAssets.kinds[k];
        a.body = sprite(row.body);
        a.gun = sprite(row.gun);
        a.shot = sprite(row.shot);
        a.fireSound = sound(row.fireSound);
    }
    const char* hits[] = {"snd_enemy_hit1", "snd_enemy_hit2", "snd_enemy_hit3",
                          "snd_enemy_hit4", "snd_enemy_hit5", "snd_enemy_hit6"};
    // The loop follows the size of hitSounds, so the list above needs a name for each of its six
    // places.
    for (std::size_t i = 0; i < enemyAssets.hitSounds.size(); ++i)
        enemyAssets.hitSounds[i] = sound(hits[i]);
    enemyAssets.deathSound = sound("snd_enemy_death");
}

}  // namespace game
