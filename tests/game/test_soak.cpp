// Thousands of steps of random input through every room: nothing crashes,
// nothing leaks (the sanitizer build checks), handles stay bounded.
#include <gtest/gtest.h>

#include "runtime/ds.h"
#include "runtime/particles.h"
#include "runtime/random.h"
#include "runtime/runtime.h"
#include "support/harness.h"

namespace {

TEST(Soak, RandomInputThroughEveryRoom) {
    const int keys[] = {65, 68, 87, 83, 49, 50, 51, 52, 32, 27, 67, 82, 84};
    std::uint64_t state = 12345;
    // A fixed start state makes every run replay the same input. The state carries on from room to
    // room, so each room gets its own stretch of the sequence.
    auto next = [&](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The shift drops the low bits, which repeat quickly in this kind of generator, and leaves
        // 31 bits, so the result is never negative and lies in 0 to n - 1.
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    };
    for (const char* room :
         {"room_menu", "room_farm", "room_intro", "room_credits", "room_gameover"}) {
        test::Game g({.room = room, .seed = 99});
        // Escape (27) is among the keys and quits from the menu, so a run may end before its 2500
        // steps.
        for (int s = 0; s < 2500 && !rt::game_ended(); ++s) {
            switch (next(6)) {
                case 0:
                    g.mouse(next(1100) - 70, next(650) - 70);
                    break;  // also off the view
                case 1:
                    // The 13 must match the length of keys.
                    g.keyDown(keys[next(13)]);
                    break;
                case 2:
                    g.keyUp(keys[next(13)]);
                    break;
                case 3:
                    g.buttonDown(1 + next(3));
                    break;
                case 4:
                    g.buttonUp(1 + next(3));
                    break;
                default:
                    break;
            }
            g.step();
            ASSERT_LT(rt::instances_all().size(), 20000u) << room << " step " << s;
        }
        EXPECT_LT(rt::ds_live_count(), 100) << room;
        EXPECT_LT(rt::particles_live_handles(), 100) << room;
    }
}

}  // namespace
