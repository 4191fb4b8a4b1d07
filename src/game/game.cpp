/*
 * Rebuilds the game from nothing: setup clears the world, the cues, the registry and the globals,
 * then registers each feature, adds the rooms and reports missing assets. The chosen start room is
 * kept apart from the globals, so a setup does not reset it.
 */
#include "game/game.h"

#include "base/register_base.h"
#include "core/globals.h"
#include "enemies/register_enemies.h"
#include "farm/register_farm.h"
#include "fx/feedback.h"
#include "fx/register_fx.h"
#include "player/register_player.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "ui/register_ui.h"
#include "weapons/register_weapons.h"

namespace game {
using namespace core;  // the registry's look-ups
namespace {
int gStartRoom = -1;
}  // namespace

void set_start_room(int room) {
    gStartRoom = room;
}
int start_room() {
    return gStartRoom;
}

bool setup(std::string& error) {
    rt::world_reset();
    feedback_clear();
    registry_clear();
    global = Globals{};
    register_core();
    register_fx();
    register_base();
    register_player();
    register_weapons();
    register_farm();
    register_enemies();
    register_ui();
    rt::object_number_rest();
    // The order matters: obj_setup leaves room_setup with room_goto_next, so the menu has to
    // follow it. The definitions use object indexes, hence the registrations first.
    for (rt::RoomDef (*def)() : {room_setup_def, room_menu_def, room_credits_def, room_intro_def,
                                 room_intro1_def, room_gameover_def, room_farm_def})
        rt::room_add(def());
    std::string missing;
    if (registry_missing(missing)) {
        error = "missing assets:" + missing;
        return false;
    }
    return true;
}

}  // namespace game
