// The particles of a real game: the manager kept from start-up, the jump smoke and
// the death burst in the farm, and the room change that sweeps them away.
#include <gtest/gtest.h>

#include <vector>

#include "core/globals.h"
#include "fx/obj_particlemanager.h"
#include "player/par_player.h"
#include "runtime/particles.h"
#include "runtime/runtime.h"
#include "support/harness.h"
#include "support/scratch.h"

namespace {

std::vector<rt::ParticleInfo> over() {
    return rt::part_debug_particles(global.particles_over);
}

TEST(FarmParticles, JumpAndDeathShowAndLeavingTheFarmClearsThem) {
    test::Game g({.room = "room_farm", .pixels = true});
    ASSERT_EQ(test::count<obj_particlemanager>(), 1) << "the one kept from start-up";
    g.step(5);
    auto* player = test::find<par_player>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(rt::part_particles_count(global.particles_over), 0);

    g.tapKey(rt::vk_space);
    std::vector<rt::ParticleInfo> puff = over();
    ASSERT_EQ(puff.size(), 1u);
    EXPECT_EQ(puff[0].type, global.part_jumpSmoke);
    EXPECT_NEAR(puff[0].x, player->x, 1e-3);
    EXPECT_NEAR(puff[0].y, player->y, 1e-3);
    g.step(20);  // the puff lingers on the ground while the player is in the air
    ASSERT_EQ(rt::part_particles_count(global.particles_over), 1);

    const double px = player->x, py = player->y;
    player->hp = 0;
    g.mouse(20, 20);
    g.step();
    ASSERT_EQ(test::count<par_player>(), 0);
    std::vector<rt::ParticleInfo> burst = over();
    ASSERT_EQ(burst.size(), 11u);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(burst[i].type, i <= 5 ? global.part_playerdeath1 : global.part_playerdeath2);
        EXPECT_NEAR(burst[i].x, px, 1e-3);
        EXPECT_NEAR(burst[i].y, py - 30, 1e-3);
    }
    g.step(8);
    test::Image img = g.screenshot();
    img.save(test::shot_path("fx_farm_death.png"));
    // Maroon to red clouds around the spot, drawn over the field.
    EXPECT_GT(img.count(static_cast<int>(px) - 30, static_cast<int>(py) - 60,
                        static_cast<int>(px) + 30, static_cast<int>(py), 150, 0, 0, 90),
              20);

    const int systems = rt::particles_system_count();
    g.tapKey(rt::vk_escape);
    ASSERT_EQ(g.roomName(), "room_menu");
    EXPECT_EQ(rt::part_particles_count(global.particles_over), 0);
    EXPECT_EQ(rt::part_particles_count(global.particles_under), 0);
    EXPECT_EQ(rt::particles_system_count(), systems) << "the systems stay for the next game";
    EXPECT_EQ(test::count<obj_particlemanager>(), 1);
}

}  // namespace
