#pragma once
// The ammunition display beside the owner, drawn by the weapon in hand (the
// gun in the owner's hands is the seam's scr_draw_gun).

// Self is the weapon in hand. They differ only in their AmmoStyle.
void scr_wep_drawscript_revolver();
void scr_wep_drawscript_shotgun();
void scr_wep_drawscript_auto();
void scr_wep_drawscript_minigun();
void scr_wep_drawscript_handgun();
void scr_wep_drawscript_beagle();
void scr_wep_drawscript_test();
