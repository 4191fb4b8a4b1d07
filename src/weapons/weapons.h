#pragma once
// The weapons' seam: what the other features may use of this folder. Hits taken
// from projectiles, the enemies' shots, and the weapons a carrier holds (given,
// equipped, fired, drawn). Everything else here is the folder's own.
#include "runtime/values.h"

class par_gameobject;

// Whose projectiles hit: anyone's (the plants take every shot), the player's, the enemies'.
enum class ShotsFrom { anyone, player, enemies };

// Where a projectile meets what it hits, for the player, the enemies and the
// plants alike: the first projectile from `from` overlapping self (the event's
// self) takes its damage off self's hp and is spent unless it pierces; `knock`
// also pushes self along the projectile's flight. Returns the projectile's id,
// for the reaction each adds, or noone when none overlaps.
rt::InstanceId take_hit(par_gameobject& self, ShotsFrom from, bool knock);

// An enemy's projectile from (x, y): damage 1, in `sprite`; a lifetime of 0 or
// less keeps the projectile's own. The caller draws the random numbers.
// Returns the projectile's id.
rt::InstanceId fire_enemy_shot(double x, double y, double speed, double direction, int sprite,
                               double lifetime);

// A new weapon of object `weapon` for `owner`, on the control layer, or noone
// when that is no weapon.
rt::InstanceId weapon_give(rt::ObjectIndex weapon, rt::InstanceId owner);
// A newly bought gun's clip holds no more than the slot's reserve; a melee
// weapon spends nothing, so its clip stays full.
void weapon_fit_clip(rt::InstanceId weapon, double reserve);
// Equips a weapon instance; self is its owner. The caller sets the slot in hand.
void scr_load_weapon(rt::InstanceId weapon);
// Asks the weapon to fire this step (it does in its End Step, when it can).
void weapon_pull_trigger(rt::InstanceId weapon);
// The rounds in the weapon's clip (0 for what is no weapon).
double weapon_clip(rt::InstanceId weapon);
// The Revolver every player starts with in slot 2, and the gun a player holds
// before a weapon is loaded.
rt::ObjectIndex starter_pistol();
int default_gun_sprite();

// Paints the gun in the owner's hands in `colour` (and what the owner
// carries); self is the owner.
void scr_draw_gun(rt::Color colour);
