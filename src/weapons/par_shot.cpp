#include "weapons/par_shot.h"

NA_OBJECT_DEF(par_shot, NA_ROOT_OBJECT)

void par_shot::create() {}
void par_shot::endStep() {}
void par_shot::outsideRoom() {}

void par_shot::visitVars(rt::VarVisitor& v) {
    v("hp", hp);
    v("damage", damage);
    v("push", push);
    v("lifetime", lifetime);
    v("destroyOnHit", destroyOnHit);
    v("drawScript", drawScript);
    v("hasImpact", hasImpact);
}
