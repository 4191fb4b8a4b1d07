"""The aliens: peon, plant hunter, hulk and shotgun hulk, four walking frames
each, facing right, origin at the feet. Each holds its gun at the shoulder that
the game turns the gun about (gunHeight above the feet, 35 for peons and 40 for
hulks); the arm that holds it is drawn with the gun (weapons.py), so it follows
the aim."""
import math

from canvas import Canvas

GUN_HEIGHT_PEON = 35
GUN_HEIGHT_HULK = 40

# (far foot dx, far lift, near foot dx, near lift, bob)
WALK = [(-2, 0, 2, 1, 0), (0, 1, 0, 0, -1), (2, 1, -2, 0, 0), (0, 0, 0, 1, -1)]


def _leg(cv, hx, hy, fx, fy, w, colour, shade):
    steps = max(1, fy - hy)
    for i in range(steps + 1):
        x = round(hx + (fx - hx) * i / steps)
        cv.rect(x, hy + i, x + w - 1, hy + i, colour)
        cv.set(x + w - 1, hy + i, shade)


def peon(frame, lanky=False):
    """Slender grey alien in a purple jumpsuit; the lanky one is the plant hunter."""
    h = 56 if lanky else 53
    cv = Canvas(28, h)
    fdx, flift, ndx, nlift, bob = WALK[frame]
    skin = ("alien1", "alien2", "alien3") if not lanky else ("grn0", "grn1", "grn3")
    suit = ("purple1", "purple2", "purple3") if not lanky else ("g3", "g4", "g5")
    foot = h - 1
    hip = foot - (17 if lanky else 15)
    shoulder = foot - GUN_HEIGHT_PEON  # the gun's pivot
    _leg(cv, 11, hip, 11 + fdx, foot - flift, 2, suit[2], suit[2])
    _leg(cv, 14, hip, 14 + ndx, foot - nlift, 2, suit[1], suit[2])
    cv.hline(10 + fdx, 12 + fdx, foot - flift, "ink2")
    cv.hline(13 + ndx, 16 + ndx, foot - nlift, "g6")
    # body: a long capsule from the shoulders to the hips
    top = shoulder - 2 + bob
    cv.ellipse(13.5, (top + hip + bob) / 2, 4.6, (hip - top) / 2 + 0.5, suit[1])
    cv.vline(16, top + 3, hip + bob - 2, suit[2])
    cv.vline(11, top + 4, hip + bob - 4, suit[0])
    cv.hline(10, 17, hip + bob - 3, "ink2")
    cv.set(12, top + 4, "plasma2")
    cv.set(13, top + 4, "plasma2")
    cv.set(12, top + 5, "plasma3")
    # the near shoulder, where the gun arm joins
    cv.disc(14, shoulder, 2, suit[0])
    # the far arm hangs and swings; the near one holds the gun
    swing = [1, 0, -1, 0][frame]
    arm_len = 14 if lanky else 11
    for i in range(arm_len):
        cv.set(9 + round(-swing * i / arm_len), top + 3 + i, skin[2])
        cv.set(10 + round(-swing * i / arm_len), top + 3 + i, skin[2])
    hx = 9 - swing
    hy = top + 3 + arm_len
    if lanky:
        # claws: three hooked bone-white talons
        for dx in (-1, 0, 1):
            cv.set(hx + dx, hy, "bone")
            cv.set(hx + dx - 1, hy + 1, "bone")
            cv.set(hx + dx - 1, hy + 2, "g2")
    else:
        cv.set(hx, hy, skin[0])
        cv.set(hx + 1, hy, skin[1])
    # head: big, egg-shaped, eyes looking right
    hc = top - 7 + bob * 0
    cv.ellipse(14.5, hc, 8, 7, skin[1])
    cv.ellipse(13.5, hc - 2, 6.5, 4.5, skin[0])
    cv.ellipse(14.5, hc + 4, 4, 3, skin[1])
    cv.set(12, hc - 5, "white")
    cv.set(13, hc - 5, skin[0])
    # big slanted almond eyes, the far one squeezed by the turn of the head
    for ex, ey, rw in ((18, hc + 0.5, 2.6), (11.5, hc + 1, 1.7)):
        cv.ellipse(ex, ey, rw, 2.3, "ink")
        cv.set(round(ex + rw) - 1, round(ey) - 2, "ink")
        cv.set(round(ex) - 1, round(ey) - 1, "plasma1" if not lanky else "red1")
    cv.set(17, hc + 4, skin[2])
    if lanky:
        # a ridge of spines along the skull
        for x, y in ((8, hc - 3), (9, hc - 6), (11, hc - 8), (14, hc - 9)):
            cv.set(x, y, "grn3")
            cv.set(x - 1, y - 1, "grn4")
    cv.outline("ink")
    return cv


def hulk(frame, armour):
    cv = Canvas(40, 60)
    a1, a2, a3, a4 = armour
    fdx, flift, ndx, nlift, bob = WALK[frame]
    foot = 59
    hip = 44
    # thick legs with armoured boots
    _leg(cv, 13, hip, 13 + fdx, foot - 3 - flift, 5, a3, a4)
    _leg(cv, 20, hip, 20 + ndx, foot - 3 - nlift, 6, a2, a3)
    cv.rect(12 + fdx, foot - 3 - flift, 18 + fdx, foot - flift, "g5")
    cv.hline(12 + fdx, 18 + fdx, foot - 3 - flift, "g4")
    cv.rect(19 + ndx, foot - 3 - nlift, 27 + ndx, foot - nlift, "g4")
    cv.hline(19 + ndx, 27 + ndx, foot - 3 - nlift, "g3")
    # torso: barrel chest plate, the shoulders at the gun's pivot
    t = foot - GUN_HEIGHT_HULK - 3 + bob
    cv.rect(10, t + 2, 29, hip + bob, a2)
    cv.rect(11, t, 28, t + 2, a2)
    cv.rect(11, t + 1, 27, t + 4, a1)
    cv.hline(10, 29, hip + bob - 3, a4)
    cv.rect(10, hip + bob - 2, 29, hip + bob, "g5")
    cv.rect(17, hip + bob - 2, 21, hip + bob, "straw2")
    cv.vline(28, t + 3, hip + bob - 4, a3)
    cv.vline(29, t + 3, hip + bob - 4, a4)
    # ribs of the plate
    for ry in range(t + 16, hip + bob - 4, 4):
        cv.hline(12, 27, ry, a3)
    # glowing core
    cv.disc(19.5, t + 10, 2.2, "plasma3")
    cv.disc(19.5, t + 10, 1, "plasma1")
    # shoulder pads
    for sx, c1, c2 in ((7, a2, a3), (27, a1, a2)):
        cv.ellipse(sx + 2.5, t + 3, 5, 4, c2)
        cv.ellipse(sx + 2.5, t + 2, 4, 2.5, c1)
    # the near shoulder joint, where the gun arm joins (at the pivot)
    cv.disc(20, t + 3, 3, a3)
    cv.disc(20, t + 3, 1.5, a2)
    # the far arm swings; the near one holds the gun
    swing = [1, 0, -1, 0][frame]
    cv.rect(6 - swing, t + 7, 9 - swing, t + 19, a3)
    cv.rect(5 - swing, t + 19, 9 - swing, t + 22, "alien3")
    # domed helmet with a visor
    hc = t - 6
    cv.ellipse(20, hc, 8.5, 7.5, a2)
    cv.ellipse(19, hc - 2, 7, 5, a1)
    cv.rect(16, hc - 1, 28, hc + 3, "ink2")
    cv.hline(17, 27, hc, "plasma3")
    cv.hline(21, 27, hc + 1, "plasma2")
    cv.set(26, hc, "plasma1")
    cv.set(15, hc - 6, "white")
    cv.rect(13, hc + 5, 26, hc + 7, a3)
    cv.outline("ink")
    return cv


HULK = ("hulk1", "hulk2", "hulk3", "hulk4")
RUST = ("rust1", "rust2", "rust3", "rust4")


def body_box(frames, origin):
    """The collision box over every visible pixel of every frame, facing either way:
    the body is mirrored to face its target, its box is not, so the box spans both
    sides of the origin by the farther reach (inclusive pixel bounds)."""
    ox, _ = origin
    left, top, right, bottom = None, None, None, None
    for cv in frames:
        l, t, r, b = cv.im.getchannel("A").getbbox()  # right and bottom exclusive
        left = l if left is None else min(left, l)
        top = t if top is None else min(top, t)
        right = r if right is None else max(right, r)
        bottom = b if bottom is None else max(bottom, b)
    reach = max(ox - left, right - ox)
    return (ox - reach, top, ox + reach - 1, bottom - 1)


def _sprite(name, frames, origin):
    return (name, frames, origin, body_box(frames, origin))


def sprites():
    return [
        _sprite("spr_enemy_peon", [peon(i) for i in range(4)], (14, 52)),
        _sprite("spr_enemy_planthunter", [peon(i, lanky=True) for i in range(4)], (14, 55)),
        _sprite("spr_enemy_hulk", [hulk(i, HULK) for i in range(4)], (20, 59)),
        _sprite("spr_enemy_shotgunhulk", [hulk(i, RUST) for i in range(4)], (20, 59)),
    ]
