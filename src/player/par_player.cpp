#include "player/par_player.h"

NA_OBJECT_DEF(par_player, par_gameobject::objectIndex())

void par_player::create() { par_gameobject::create(); }
void par_player::beginStep() { par_gameobject::beginStep(); }
void par_player::step() { par_gameobject::step(); }
void par_player::endStep() { par_gameobject::endStep(); }
void par_player::keyPress(int) {}

void par_player::visitVars(rt::VarVisitor& v) {
    par_gameobject::visitVars(v);
    v("hpMax", hpMax);
    v("facing", facing);
    v("showHealth", showHealth);
    v("jumpTimerBase", jumpTimerBase);
    v("jumpTimer", jumpTimer);
    v.sprite("frontSprite", frontSprite);
    v.sprite("backSprite", backSprite);
    v("runFrame", runFrame);
    v("spriteFrame", spriteFrame);
    v("gunEquipped", gunEquipped);
    v("gunEquippedLast", gunEquippedLast);
    v.reals("gunLevel", gunLevel.data(), gunLevel.size());
    v.reals("gunID", gunID.data(), gunID.size());
    v.reals("ammo", ammo.data(), ammo.size());
    v.reals("ammoMax", ammoMax.data(), ammoMax.size());
    v("heldItem", heldItem);
    v.sprite("heldItemSprite", heldItemSprite);
    v("heldItemValue", heldItemValue);
}
