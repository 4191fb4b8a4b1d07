"""The player's weapons in hand (pointing right, origin at the grip), their
catalogue icons, and the aliens' guns. Each weapon is one list of parts drawn
twice: full size in hand and squeezed into a 28x14 icon."""
from canvas import Canvas
from parts import render

# In hand: relative to the grip, the barrel's axis is y = -6 and most muzzles
# end at x = +40 (the shot origin of the weapon objects).
WEAPONS = {
    "default": [
        (("poly", [(-3, -2), (2, -2), (3, 5), (-2, 5)]), "darkwood"),
        (("rect", -3, -9, 12, -3), "steel"),
        (("rect", 12, -8, 26, -5), "metal"),
        (("rect", 2, -3, 6, 0), "dark", ("flat",)),
        (("rect", -2, -10, 0, -10), "dark"),
        (("rect", 24, -10, 25, -9), "dark"),
    ],
    "pitchfork": [
        (("rod", -10, 2, 30, -6, 3), "wood"),
        (("rect", 28, -8, 31, -4), "steel"),
        (("rect", 30, -12, 32, 0), "metal"),
        (("rect", 32, -12, 42, -11), "metal"),
        (("rect", 32, -7, 44, -5), "metal"),
        (("rect", 32, -1, 42, 0), "metal"),
        (("px", 43, -11), "g3"),
        (("px", 43, 0), "g3"),
    ],
    "axe": [
        (("rod", -8, 3, 40, -6, 3), "wood"),
        (("rect", -9, 2, -6, 5), "darkwood"),
        (("rect", 33, -10, 41, -3), "steel"),
        (("poly", [(33, -9), (41, -9), (46, -20), (29, -20)]), "steel"),
        (("rect", 30, -21, 45, -20), "chrome", ("flat",)),
        (("rect", 35, -2, 40, 0), "dark"),
    ],
    "chainsaw": [
        (("rect", 12, -9, 44, -3), "steel"),
        (("rect", 14, -7, 40, -6), "g3", ("flat",)),
        (("rect", 13, -10, 43, -10), "dark", ("flat",)),
        (("rect", 13, -2, 43, -2), "dark", ("flat",)),
        (("disc", 43, -6, 3), "steel"),
        (("poly", [(-8, -14), (10, -14), (14, -10), (14, 2), (-6, 2), (-10, -4)]), "orange"),
        (("rect", -2, -12, 8, -9), "black"),
        (("poly", [(-12, -16), (-6, -18), (-2, -14), (-8, -12)]), "black"),
        (("rect", -3, -1, 3, 4), "black"),
        (("rect", 5, -7, 9, -3), "dark"),
    ],
    "revolver": [
        (("poly", [(-3, -3), (2, -3), (4, 6), (-2, 6)]), "wood"),
        (("rect", -3, -11, 7, -4), "steel"),
        (("rect", 2, -9, 9, -5), "metal"),
        (("rect", 7, -12, 21, -9), "metal"),
        (("rect", 20, -13, 21, -12), "dark"),
        (("rect", -4, -13, -2, -11), "dark"),
        (("rect", 2, -4, 5, -1), "dark", ("flat",)),
    ],
    "pistol": [
        (("poly", [(-3, -3), (3, -3), (4, 6), (-2, 6)]), "black"),
        (("rect", -4, -10, 30, -5), "dark"),
        (("rect", -4, -11, 30, -11), "steel", ("flat",)),
        (("rect", 30, -9, 36, -6), "black"),
        (("rect", 3, -4, 8, -1), "black", ("flat",)),
        (("rect", 6, -9, 20, -9), "g4", ("flat",)),
    ],
    "beagle": [
        (("poly", [(-4, -3), (3, -3), (5, 7), (-3, 7)]), "darkwood"),
        (("rect", -5, -13, 12, -3), "metal"),
        (("rect", 1, -11, 10, -5), "steel"),
        (("rect", 12, -11, 41, -3), "metal"),
        (("rect", 12, -14, 41, -12), "chrome"),
        (("rect", 14, -8, 34, -7), "g3", ("flat",)),
        (("rect", 36, -9, 41, -7), "dark", ("flat",)),
        (("rect", 3, -3, 7, 0), "dark", ("flat",)),
        (("rect", -6, -15, -3, -13), "dark"),
    ],
    "shotgun": [
        (("poly", [(-14, -6), (-2, -9), (-2, -2), (-14, 2)]), "wood"),
        (("poly", [(-3, -3), (2, -3), (2, 4), (-3, 4)]), "wood"),
        (("rect", -2, -10, 11, -3), "dark"),
        (("rect", 11, -8, 42, -6), "steel"),
        (("rect", 11, -5, 34, -4), "black"),
        (("rect", 18, -6, 29, -2), "darkwood"),
        (("rect", 2, -3, 6, 0), "black", ("flat",)),
    ],
    "doubleshotgun": [
        (("poly", [(-14, -5), (-2, -10), (-2, -2), (-14, 3)]), "wood"),
        (("poly", [(-3, -3), (2, -3), (2, 4), (-3, 4)]), "wood"),
        (("rect", -2, -10, 8, -3), "steel"),
        (("rect", 8, -10, 40, -7), "metal"),
        (("rect", 8, -6, 40, -3), "steel"),
        (("rect", 10, -3, 24, -1), "wood"),
        (("rect", 2, -2, 6, 0), "black", ("flat",)),
    ],
    "autoshotgun": [
        (("poly", [(-14, -8), (-2, -10), (-2, -2), (-14, -2)]), "black"),
        (("poly", [(-3, -3), (2, -3), (3, 4), (-2, 4)]), "black"),
        (("rect", -2, -12, 18, -3), "dark"),
        (("disc", 9, 2, 5), "dark"),
        (("rect", 18, -9, 42, -5), "black"),
        (("rect", 18, -12, 34, -10), "dark"),
        (("rect", 0, -13, 8, -13), "g3", ("flat",)),
        (("rect", 38, -10, 42, -4), "dark"),
    ],
    "uzi": [
        (("rect", -4, -11, 16, -3), "dark"),
        (("rect", -3, -3, 2, 8), "black"),
        (("rect", 16, -8, 34, -5), "black"),
        (("rect", 26, -9, 34, -4), "dark"),
        (("rect", -10, -10, -4, -9), "steel", ("flat",)),
        (("rect", -10, -10, -9, -5), "steel", ("flat",)),
        (("rect", 3, -3, 7, 0), "black", ("flat",)),
        (("rect", 8, -12, 11, -12), "g3", ("flat",)),
    ],
    "rifle": [
        (("poly", [(-16, -9), (-4, -9), (-4, -3), (-16, 1)]), "black"),
        (("rect", -4, -11, 14, -3), "dark"),
        (("poly", [(-3, -3), (2, -3), (3, 4), (-2, 4)]), "black"),
        (("poly", [(6, -3), (11, -3), (13, 6), (8, 8)]), "black"),
        (("rect", 14, -10, 30, -3), "darkwood"),
        (("rect", 30, -8, 42, -6), "steel"),
        (("rect", 38, -10, 39, -8), "dark"),
        (("rect", -2, -14, 10, -12), "black"),
    ],
    "minigun": [
        (("rect", -8, -14, 14, 1), "dark"),
        (("rect", -12, -11, -8, -2), "black"),
        (("rect", 14, -12, 42, -10), "steel"),
        (("rect", 14, -8, 42, -6), "metal"),
        (("rect", 14, -4, 42, -2), "steel"),
        (("rect", 20, -13, 22, -1), "black"),
        (("rect", 34, -13, 36, -1), "black"),
        (("rect", 40, -13, 42, -1), "dark"),
        (("poly", [(-4, -14), (0, -20), (8, -20), (10, -14)]), "black"),
        (("rect", -3, 1, 2, 6), "black"),
        (("rect", 2, -11, 10, -5), "orange"),
    ],
}

ICON_NAMES = ["pitchfork", "axe", "chainsaw", "revolver", "pistol", "beagle", "shotgun",
              "doubleshotgun", "autoshotgun", "uzi", "rifle", "minigun"]

# Alien guns: smooth, bulbous, lit by green plasma. Each comes with the arm that
# holds it, from the grip back to the alien's shoulder (gunDist, 20 pixels
# behind the grip), where the game turns the gun: the arm follows the aim and
# the gun sits in the hand at every angle.
ENEMY_GUN_DIST = 20
ENEMY_ARMS = {  # thickness, arm material, hand material
    "small": (3, "alien", "alien"),
    "hulk": (5, "hulk", "alien"),
    "shotgun": (5, "rust", "alien"),
}
ENEMY_GUNS = {
    "small": ([
        (("poly", [(-2, -2), (3, -2), (3, 4), (-1, 4)]), "alien"),
        (("poly", [(-4, -9), (8, -10), (14, -8), (14, -4), (8, -2), (-4, -3)]), "purple"),
        (("rect", 14, -7, 17, -5), "plasma", ("flat",)),
        (("rect", 2, -8, 6, -6), "plasma"),
    ], (24, 16, 6, 12)),
    "hulk": ([
        (("poly", [(-3, -2), (4, -2), (4, 6), (-2, 6)]), "hulk"),
        (("poly", [(-8, -12), (12, -13), (22, -10), (22, -2), (12, 0), (-8, -1)]), "purple"),
        (("disc", 4, -7, 3), "plasma"),
        (("rect", 22, -9, 26, -3), "plasma", ("flat",)),
        (("rect", 14, -11, 20, -11), "purple", ("flat",)),
    ], (40, 22, 10, 15)),
    "shotgun": ([
        (("poly", [(-3, -2), (3, -2), (3, 6), (-2, 6)]), "rust"),
        (("poly", [(-8, -11), (10, -11), (10, -1), (-8, -1)]), "purple"),
        (("rect", 10, -10, 28, -7), "rust"),
        (("rect", 10, -5, 28, -2), "rust"),
        (("rect", 28, -10, 30, -2), "plasma", ("flat",)),
        (("disc", 2, -6, 2), "plasma"),
    ], (40, 20, 10, 14)),
}


def sprites():
    out = []
    w, h, ox, oy = 60, 30, 13, 23
    for name, parts in WEAPONS.items():
        if name == "revolver":
            cv = render(parts, 32, 24, 6, 17)
            out.append(("spr_wep_revolver", [cv], (6, 17), (0, 0, 31, 23)))
            continue
        if name == "minigun":
            cv = render(parts, w, h + 2, ox, oy + 2)
            out.append(("spr_wep_minigun", [cv], (ox, oy + 2), (0, 0, w - 1, h + 1)))
            continue
        cv = render(parts, w, h, ox, oy)
        sname = "spr_gun_default" if name == "default" else f"spr_wep_{name}"
        out.append((sname, [cv], (ox, oy), (0, 0, w - 1, h - 1)))
    for name in ICON_NAMES:
        out.append((f"spr_icon_{name}", [icon(name)], (14, 7), (0, 0, 27, 13)))
    for name, (parts, (gw, gh, gx, gy)) in ENEMY_GUNS.items():
        thick, arm, hand = ENEMY_ARMS[name]
        reach = ENEMY_GUN_DIST + thick // 2 + 2
        held = [
            (("rod", -ENEMY_GUN_DIST, 0, -1, 1, thick), arm),
            (("disc", -ENEMY_GUN_DIST, 0, thick / 2 + 0.5), arm),
        ] + parts + [(("disc", 0, 1, thick / 2 + 0.6), hand)]
        gw, gx = gw + reach, gx + reach
        cv = render(held, gw, gh, gx, gy)
        out.append((f"spr_enemy_gun_{name}", [cv], (gx, gy), (0, 0, gw - 1, gh - 1)))
    return out


def icon(name):
    """The weapon squeezed into 28x14 and centred, for crates and the slot strip."""
    parts = WEAPONS[name]
    # bounds of the full-size picture decide the squeeze
    full = render(parts, 80, 40, 20, 26, outline=None)
    bb = full.im.getbbox()
    bw, bh = bb[2] - bb[0], bb[3] - bb[1]
    kx = min(1.0, 24 / bw)
    ky = min(1.0, 11 / bh, kx * 1.35)
    cx = (bb[0] + bb[2]) / 2 - 20
    cy = (bb[1] + bb[3]) / 2 - 26
    cv = render(parts, 28, 14, 14 - cx * kx, 7 - cy * ky, kx, ky)
    # recentre on the drawn pixels
    bb = cv.im.getbbox()
    dx = (28 - (bb[2] - bb[0])) // 2 - bb[0]
    dy = (14 - (bb[3] - bb[1])) // 2 - bb[1]
    out = Canvas(28, 14)
    out.paste(cv, dx, dy)
    return out
