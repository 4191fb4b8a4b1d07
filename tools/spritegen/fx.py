"""Projectiles (drawn additively, pointing right), impacts, the arrival and
departure beams, and the greyscale particle shapes the game colours itself."""
import math

from canvas import Canvas, rng
from pal import c, PAL


def _glow(w, h, core, ramp, rx, ry, core_r=0.35, power=1.6):
    """An elongated glowing blob: palette ramp by distance, alpha fading out."""
    cv = Canvas(w, h)
    cx, cy = (w - 1) / 2, (h - 1) / 2
    for y in range(h):
        for x in range(w):
            d = math.hypot((x - cx) / rx, (y - cy) / ry)
            if d > 1:
                continue
            if d < core_r:
                cv.set(x, y, core)
                continue
            t = (d - core_r) / (1 - core_r)
            i = min(len(ramp) - 1, int(t * len(ramp)))
            a = int(255 * (1 - t) ** power)
            if a > 8:
                cv.set(x, y, (ramp[i], max(40, a)))
    return cv


def bullet():
    """A hot head with a tracer tail behind it: a few lone pixels vanish on the
    bright day ground, a streak does not. The head keeps the old bullet's box."""
    cv = Canvas(16, 4)
    head = _glow(6, 4, "white", ["yellow", "orange"], 3.1, 2.1)
    for x in range(11):
        t = x / 10
        cv.set(x, 1, ("orange" if t < 0.5 else "yellow", int(30 + 200 * t)))
        cv.set(x, 2, ("orange", int(20 + 150 * t)))
    cv.paste(head, 10, 0)
    cv.set(15, 1, ("white", 255))
    cv.set(15, 2, ("white", 255))
    return cv


def pellet():
    cv = Canvas(3, 3)
    cv.set(1, 1, "white")
    for x, y in ((0, 1), (2, 1), (1, 0), (1, 2)):
        cv.set(x, y, ("yellow", 200))
    for x, y in ((0, 0), (2, 0), (0, 2), (2, 2)):
        cv.set(x, y, ("orange", 90))
    return cv


def heavy():
    cv = _glow(12, 5, "white", ["straw1", "orange", "red2"], 6.2, 2.7, core_r=0.45)
    return cv


def rifle():
    cv = Canvas(10, 3)
    for x in range(10):
        t = x / 9
        cv.set(x, 1, ("yellow", int(80 + 175 * t)) if x < 7 else "white")
        if x > 2:
            cv.set(x, 0, ("orange", int(40 + 90 * t)))
            cv.set(x, 2, ("orange", int(40 + 90 * t)))
    return cv


def melee():
    """A crescent swipe facing right, brightest on its outer edge."""
    cv = Canvas(28, 28)
    cx, cy = 6, 13.5
    for y in range(28):
        for x in range(28):
            d = math.hypot(x - cx, y - cy)
            ang = math.degrees(math.atan2(y - cy, x - cx))
            if abs(ang) > 70 or not (12 < d < 20.5):
                continue
            t = (d - 12) / 8.5
            fade = 1 - abs(ang) / 70
            a = int(200 * t * fade ** 0.6)
            colour = "white" if t > 0.85 else ("cyan1" if t > 0.55 else "cyan2")
            if a > 10:
                cv.set(x, y, (colour, a))
    return cv


def plasma(size, ramp=("plasma2", "plasma3", "plasma4"), core="plasma1"):
    r = size / 2
    return _glow(size, size, core, list(ramp), r, r, core_r=0.38, power=1.2)


def impact():
    cv = Canvas(10, 10)
    for y in range(10):
        for x in range(10):
            dx, dy = x - 4.5, y - 4.5
            d = math.hypot(dx, dy)
            star = min(abs(dx), abs(dy))
            if d < 1.6:
                cv.set(x, y, "white")
            elif star < 0.8 and d < 5:
                cv.set(x, y, ("yellow", int(255 * (1 - d / 5))))
            elif d < 3.2:
                cv.set(x, y, ("orange", int(170 * (1 - d / 3.2))))
    return cv


def shot_glow():
    """The halo every projectile is drawn with, white so the game tints it: a
    soft falloff that stays faint at its rim, so overlapping shots add up."""
    cv = Canvas(32, 32)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x - 15.5, y - 15.5) / 16
            if d < 1:
                a = int(255 * (1 - d) ** 2.2)
                if a > 2:
                    cv.set(x, y, ("white", a))
    return cv


def portal():
    """The arrival: a burst of light with a bright ring, centred on the point of
    entry, so half of it shows even on the room's edge."""
    n = 64
    cv = Canvas(n, n)
    r = rng(5)
    rays = [r.uniform(0, 2 * math.pi) for _ in range(10)]
    for y in range(n):
        for x in range(n):
            dx, dy = x - 31.5, y - 31.5
            d = math.hypot(dx, dy) / 32
            if d >= 1:
                continue
            ang = math.atan2(dy, dx)
            ray = max(0.0, max(math.cos(ang - a) for a in rays)) ** 40 * (1 - d)
            ring = max(0.0, 1 - abs(d - 0.62) / 0.1)
            core = max(0.0, 1 - d / 0.3)
            a = min(1.0, core + 0.9 * ring + 0.8 * ray + 0.25 * (1 - d))
            colour = "white" if core > 0.3 or ring > 0.7 else ("cyan1" if a > 0.5 else "cyan2")
            if a > 0.04:
                cv.set(x, y, (colour, int(255 * a)))
    return cv


def beam():
    """Column of light that the arrival and departure flashes stretch and fade."""
    w, h = 32, 64
    cv = Canvas(w, h)
    r = rng(3)
    for y in range(h):
        # narrower towards the top, with a bright pool at the feet
        vt = y / (h - 1)
        half = 5 + 8 * vt
        for x in range(w):
            d = abs(x - 15.5) / half
            if d > 1:
                continue
            a = (1 - d ** 2) * (0.35 + 0.65 * vt)
            colour = "white" if d < 0.25 else ("cyan1" if d < 0.55 else "cyan2")
            cv.set(x, y, (colour, int(255 * min(1, a))))
    # a glowing ring on the ground and some sparkles in the beam
    for x in range(w):
        for y in range(h - 8, h):
            d = math.hypot((x - 15.5) / 15.5, (y - (h - 4)) / 4)
            if d <= 1:
                cv.blend(x, y, "cyan1", 0.6 * (1 - d))
    for _ in range(14):
        x, y = r.randint(9, 22), r.randint(2, h - 10)
        cv.set(x, y, "white")
    return cv


def pt_cloud():
    cv = Canvas(32, 32)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x - 15.5, y - 15.5) / 16
            if d < 1:
                cv.set(x, y, ("white", int(255 * (1 - d) ** 1.8)))
    return cv


def pt_disk():
    cv = Canvas(16, 16)
    cv.disc(7.5, 7.5, 7.3, "white")
    return cv


def pt_square():
    return Canvas(16, 16, fill="white")


def pt_pixel():
    return Canvas(2, 2, fill="white")


def pt_spark():
    cv = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            dx, dy = abs(x - 7.5), abs(y - 7.5)
            # four-point star: bright along the axes, thin towards the tips
            v = max(0.0, 1 - (dx * dy) ** 0.5 / 1.2 - max(dx, dy) / 9.0)
            v = max(v, 1 - math.hypot(dx, dy) / 3.2)
            if v > 0.02:
                cv.set(x, y, ("white", int(255 * min(1, v * 1.6))))
    return cv


def pt_smoke():
    cv = Canvas(32, 32)
    r = rng(11)
    blobs = [(15.5, 16, 10)] + [(15.5 + r.uniform(-7, 7), 16 + r.uniform(-7, 7), r.uniform(4, 7)) for _ in range(6)]
    for y in range(32):
        for x in range(32):
            v = 0
            for bx, by, br in blobs:
                d = math.hypot(x - bx, y - by) / br
                v = max(v, 1 - d)
            if v > 0:
                g = "white" if v > 0.5 else "g1"
                cv.set(x, y, (g, int(255 * min(1, v * 1.3) ** 1.2)))
    return cv


def sprites():
    return [
        ("spr_shot_bullet", [bullet()], (13, 2), (11, 0, 15, 3)),
        ("spr_shot_pellet", [pellet()], (1, 1), (0, 0, 2, 2)),
        ("spr_shot_heavy", [heavy()], (6, 2), (1, 0, 11, 4)),
        ("spr_shot_rifle", [rifle()], (5, 1), (2, 0, 9, 2)),
        ("spr_shot_melee", [melee()], (14, 14), (12, 2, 27, 25)),
        ("spr_shot_enemy", [plasma(7)], (3, 3), (1, 1, 5, 5)),
        ("spr_shot_enemy_small", [plasma(5)], (2, 2), (1, 1, 3, 3)),
        ("spr_shot_enemy_hulk", [plasma(11, ("plasma2", "lime", "plasma3", "plasma4"))], (5, 5), (2, 2, 8, 8)),
        # Hot pink: a colour none of the player's shots has (warm yellow, the melee's cyan).
        ("spr_shot_enemy_pellet", [plasma(4, ("pink1", "pink2", "pink3"), "bone")], (2, 2), (0, 0, 3, 3)),
        ("spr_shot_impact", [impact()], (5, 5), None),
        ("spr_spawn_effect", [portal()], (32, 32), None),
        ("spr_despawn_effect", [beam()], (16, 63), None),
        ("spr_pt_cloud", [pt_cloud()], (16, 16), None),
        ("spr_pt_disk", [pt_disk()], (8, 8), None),
        ("spr_pt_pixel", [pt_pixel()], (1, 1), None),
        ("spr_pt_square", [pt_square()], (8, 8), None),
        ("spr_pt_spark", [pt_spark()], (8, 8), None),
        ("spr_pt_smoke", [pt_smoke()], (16, 16), None),
    ]


def late_sprites():
    return [
        ("spr_shot_glow", [shot_glow()], (16, 16), None),
    ]
