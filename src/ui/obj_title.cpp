#include "ui/obj_title.h"

#include "base/lettering.h"
#include "core/run_memory.h"
#include "runtime/draw.h"
#include "runtime/strings.h"
#include "ui/draw_state_scope.h"
#include "ui/hud.h"
#include "ui/ui_assets.h"

// The logo, and the best day reached so far small in the lower right corner.
void obj_title::drawPaint() const {
    rt::draw_self();
    const RunMemory& m = run_memory();
    if (!m.keepsRecords || m.records.bestDay < 1) return;
    const DrawStateScope kept;  // the buttons' Draw follows: leave the state as found
    rt::draw_set_font(uiAssets.fntLetter);
    rt::draw_set_halign(rt::fa_right);
    rt::draw_set_valign(rt::fa_bottom);
    draw_text_ringed(950, 504, "Best: Day " + rt::string(m.records.bestDay), rt::c_white);
}
