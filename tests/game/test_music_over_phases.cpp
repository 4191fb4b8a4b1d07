// The game's music over a long run: every day and night has a track sounding
// from its first step to its last, the outgoing one fading under the incoming.
#include <gtest/gtest.h>

#include <set>

#include "core/globals.h"
#include "game/obj_levelcontroller.h"
#include "runtime/audio.h"
#include "support/harness.h"

TEST(MusicOverPhases, NoDayOrNightOfThirtyMinutesFallsSilent) {
    test::Game g({"room_farm", 5, false});
    auto* level = test::find<obj_levelcontroller>();
    ASSERT_NE(level, nullptr);
    for (auto& day : level->spawns.enemySlots)
        day.assign(day.size(), 0);  // nobody ends the run early
    std::set<int> tracks;
    for (const char* t :
         {"mus_day1", "mus_day2", "mus_day3", "mus_night1", "mus_night2", "mus_night3"})
        tracks.insert(rt::sound_find(t));
    g.step(2);  // the first track fades in from nothing
    int silentSteps = 0, firstSilent = -1;
    const int steps = 60 * 60 * 30;
    for (int s = 0; s < steps; ++s) {
        g.step();
        bool heard = false;
        for (const rt::AudioVoiceInfo& v : rt::audio_debug_voices())
            heard = heard || (tracks.count(v.sound) && v.gain > 0);
        if (!heard && silentSteps++ == 0) firstSilent = s;
    }
    EXPECT_EQ(g.roomName(), "room_farm");
    EXPECT_EQ(silentSteps, 0) << "silent from step " << firstSilent;
}
