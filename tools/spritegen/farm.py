"""Crops, loose items, the water barrel, the seed box and the sell bin."""
import math

from canvas import Canvas, dither_pick, rng
from parts import render
import tinyfont


def _inner_outline(cv, colour="ink"):
    out = cv.copy()
    for y in range(cv.h):
        for x in range(cv.w):
            if cv.opaque(x, y) and any(not cv.opaque(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                out.set(x, y, colour)
    return out


def _leaf(cv, x, y, dx, size, light, mid, dark):
    """A pointed leaf from (x, y) out to the side dx (+1 right, -1 left)."""
    for i in range(size):
        t = i / max(1, size - 1)
        half = max(0, round(math.sin(t * math.pi) * size * 0.33))
        cx = x + dx * i
        cy = y - round(t * size * 0.35)
        for j in range(-half, half + 1):
            cv.set(cx, cy + j, light if j < 0 else (mid if j == 0 else dark))
        cv.set(cx, cy, mid)


def _stem_x(y):
    return 11 + round(math.sin(y / 7) * 0.8)


def plant(stage):
    """One growth stage, seedling (0) to full bush (3), in a 24 x 40 frame with the
    origin at the base: the game stretches it upward with the growth, so every
    stage fills the frame's height and reads right when squashed."""
    cv = Canvas(24, 40)
    top = (14, 8, 5, 3)[stage]
    for y in range(top, 40):
        x = _stem_x(y)
        cv.set(x, y, "grn3")
        if stage >= 1:
            cv.set(x + 1, y, "grn4")
    if stage == 0:
        # a seedling: two round seed leaves on a thin stalk
        cv.ellipse(7.5, top + 1, 4, 2.2, "grn1")
        cv.ellipse(15.5, top + 1, 4, 2.2, "grn1")
        cv.hline(5, 9, top + 2, "grn2")
        cv.hline(14, 18, top + 2, "grn2")
        cv.set(11, top - 1, "grn0")
        cv.set(12, top - 1, "grn0")
    else:
        leaves = {
            1: [(34, -1, 5), (34, 1, 5), (24, 1, 6), (20, -1, 6), (12, 1, 5), (10, -1, 5)],
            2: [(36, -1, 7), (36, 1, 7), (30, 1, 8), (27, -1, 8), (22, 1, 9), (19, -1, 8),
                (14, 1, 8), (11, -1, 7), (7, 1, 6), (5, -1, 5)],
            3: [(37, -1, 9), (37, 1, 9), (32, 1, 10), (30, -1, 10), (26, 1, 11), (23, -1, 11),
                (19, 1, 11), (16, -1, 10), (12, 1, 10), (10, -1, 9), (7, 1, 8), (5, -1, 7)],
        }[stage]
        for y, d, size in leaves:
            x = _stem_x(y) + (1 if d > 0 else 0)
            _leaf(cv, x + d, y, d, size, "grn1", "grn2", "grn3")
        if stage >= 2:
            # the crown where the fruit hangs
            cv.disc(11.5, top + 1, 2.5, "grn2")
            cv.set(11, top - 1, "grn1")
            cv.set(12, top, "grn0")
        if stage == 3:
            for x, y in ((4, 30), (19, 25), (3, 19), (20, 14), (7, 9)):
                cv.disc(x, y, 1.2, "grn2")
    cv.outline("grn6")
    for x, y in ((5, 20), (18, 16), (6, 12), (17, 29), (3, 26), (20, 33)):
        if cv.get(x, y)[3] and stage >= 2:
            cv.set(x, y, "grn0")
    return cv


def fruit_on_plant():
    """The fruit on the bush, in pale bud colours: the game draws it untinted
    while it grows and tinted bright green once it is ripe; the dark outline keeps
    it apart from the leaves it hangs among."""
    size = 14
    cv = Canvas(size, size)
    c = (size - 1) / 2
    r = size / 2 - 1
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c - 0.5)
            if d <= r:
                light = (x - c) * -0.6 + (y - c) * -0.8
                colour = "white" if light > r * 0.35 else ("straw3" if light < -r * 0.45 else "straw1")
                cv.set(x, y, colour)
    cv.set(round(c - r * 0.45), round(c - r * 0.35), "white")
    cv.set(round(c), 0, "wood3")
    cv.set(round(c) + 1, 0, "grn3")
    cv.set(round(c) + 2, 1, "grn2")
    return _inner_outline(cv, "ink")


def fruit(size):
    """A picked, ripe fruit: the same bright green the ripe fruit shows on the bush."""
    cv = Canvas(size, size)
    c = (size - 1) / 2
    r = size / 2 - 1
    ramp = ("lime", "grn1", "grn3")
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c - 0.5)
            if d <= r:
                light = (x - c) * -0.6 + (y - c) * -0.8
                colour = ramp[0] if light > r * 0.35 else (ramp[2] if light < -r * 0.45 else ramp[1])
                cv.set(x, y, colour)
    cv.set(round(c - r * 0.45), round(c - r * 0.35), "white")
    # stalk and leaf
    cv.set(round(c), 0, "wood3")
    cv.set(round(c) + 1, 0, "grn3")
    cv.set(round(c) + 2, 1, "grn2")
    cv = _inner_outline(cv, "ink")
    return cv


def soil_patch():
    cv = Canvas(30, 14)
    r = rng(5)
    for y in range(14):
        for x in range(30):
            d = ((x - 14.5) / 14.5) ** 2 + ((y - 6.5) / 6.5) ** 2
            if d <= 1:
                colour = "soil3"
                if d > 0.75:
                    colour = "soil4"
                elif (y % 4 == 1):
                    colour = "soil4"
                elif (y % 4 == 2):
                    colour = "soil2"
                if r.random() < 0.07 and d < 0.7:
                    colour = "soil1"
                cv.set(x, y, colour)
    return cv


def item_seed():
    cv = Canvas(10, 8)
    cv.ellipse(4.5, 3.5, 4, 2.6, "dirt1")
    cv.line(2, 3, 7, 3, "dirt3")
    cv.set(2, 2, "bone")
    cv.set(3, 2, "bone")
    return _inner_outline(cv, "ink")


def item_water():
    """A splash on the ground, wider than a plant's soil patch so that the wet
    ring still shows round a plant standing in it."""
    w, h = 46, 22
    cv = Canvas(w, h)
    cx, cy = (w - 1) / 2, (h - 1) / 2
    for y in range(h):
        for x in range(w):
            wob = math.sin(x * 0.55) * 0.07 + math.cos(y * 1.1) * 0.05 + math.sin((x + y) * 0.9) * 0.03
            d = ((x - cx) / (w / 2 - 1)) ** 2 + ((y - cy) / (h / 2 - 1)) ** 2 + wob
            if d <= 1:
                colour = ("blue2", 150)
                if d > 0.82:
                    colour = ("blue1", 180)
                elif d < 0.3:
                    colour = ("blue3", 130)
                cv.set(x, y, colour)
    for x, y in ((12, 6), (13, 6), (14, 6), (30, 14), (31, 14), (32, 14), (22, 17), (8, 12), (37, 8)):
        cv.set(x, y, ("cyan1", 220))
    # droplets thrown off round the edge
    for x, y in ((2, 3), (43, 4), (44, 17), (1, 16), (23, 0)):
        cv.set(x, y, ("cyan2", 200))
    return cv


def water_can():
    return render([
        (("rod", 3, 3, 6, -3, 2), "steel"),
        (("rect", 5, -5, 7, -3), "metal"),
        (("rect", -6, -2, 3, 5), "grn2"),
        (("rect", -6, -2, 3, -2), "grn1", ("flat",)),
        (("rect", -6, 5, 3, 5), "grn4", ("flat",)),
        (("rect", -5, -5, 0, -5), "steel", ("flat",)),
        (("rect", -5, -5, -5, -3), "steel", ("flat",)),
        (("rect", 0, -5, 0, -3), "steel", ("flat",)),
        (("px", -4, 1), "grn0"),
        (("px", -3, 0), "grn1"),
    ], 16, 14, 7, 7, outline="ink")


def barrel(full):
    cv = Canvas(28, 36)
    # body: staves bulging in the middle
    for y in range(6, 36):
        bulge = math.sin((y - 6) / 29 * math.pi) * 2
        half = 10 + bulge
        for x in range(28):
            dx = x - 13.5
            if abs(dx) <= half:
                t = (dx + half) / (2 * half)
                colour = "wood2"
                if t < 0.18:
                    colour = "wood3"
                elif t > 0.82:
                    colour = "wood4"
                elif 0.3 < t < 0.42:
                    colour = "wood1"
                if round(dx) in (-5, 0, 5) and t > 0.1:
                    colour = "wood3" if colour != "wood1" else "wood2"
                cv.set(x, y, colour)
    for hy in (10, 29):
        for x in range(28):
            if cv.opaque(x, hy):
                cv.set(x, hy, "g3")
                cv.set(x, hy + 1, "g5")
    # top rim and contents
    cv.ellipse(13.5, 6, 11, 4, "wood3")
    cv.ellipse(13.5, 6, 9.5, 3, "wood5" if not full else "blue3")
    if full:
        cv.ellipse(13.5, 6.5, 8.5, 2.2, "blue2")
        cv.hline(9, 12, 5, "cyan2")
        cv.set(16, 7, "cyan1")
        cv.set(17, 7, "cyan2")
    else:
        cv.ellipse(13.5, 7, 8, 1.8, "ink2")
    cv.outline("ink")
    out = Canvas(28, 36)
    out.paste(cv, 0, 0)
    return out


def seedbag(w=14, h=14, ox=0, oy=0, cv=None, sprout=True):
    own = cv is None
    if own:
        cv = Canvas(w, h)
    pts = [(ox + 3, oy + 4), (ox + 10, oy + 4), (ox + 13, oy + 12), (ox + 12, oy + 13), (ox + 1, oy + 13), (ox + 0, oy + 12)]
    cv.poly(pts, "dirt2")
    cv.rect(ox + 4, oy + 1, ox + 9, oy + 4, "dirt2")
    cv.hline(ox + 4, ox + 9, oy + 1, "dirt1")
    cv.hline(ox + 3, ox + 10, oy + 4, "wood4")
    cv.set(ox + 5, oy + 2, "dirt1")
    cv.vline(ox + 2, oy + 7, oy + 12, "dirt1")
    cv.vline(ox + 11, oy + 7, oy + 12, "dirt3")
    if sprout:
        cv.vline(ox + 6, oy + 8, oy + 11, "grn3")
        cv.set(ox + 5, oy + 8, "grn1")
        cv.set(ox + 7, oy + 7, "grn1")
        cv.set(ox + 8, oy + 7, "grn2")
    if own:
        cv.outline("ink")
        out = Canvas(w, h)
        # the outline may fall outside: keep inside the frame by shrinking one row
        out.paste(cv, 0, 0)
        return out
    return cv


def seedbag_sprite():
    cv = Canvas(16, 16)
    seedbag(ox=1, oy=1, cv=cv)
    cv.outline("ink")
    return cv


def _bin(w, h, top_colour, rows):
    """An open wooden bin seen from the front and a little from above."""
    cv = Canvas(w, h)
    cv.rect(1, 10, w - 2, h - 1, "wood2")
    for y in range(13, h - 1, 5):
        cv.hline(1, w - 2, y, "wood3")
        cv.hline(1, w - 2, y + 1, "wood1")
    cv.rect(1, 10, 3, h - 1, "wood3")
    cv.rect(w - 4, 10, w - 2, h - 1, "wood4")
    cv.hline(1, w - 2, h - 1, "wood4")
    # back rim and inside
    cv.rect(2, 4, w - 3, 9, top_colour)
    cv.hline(1, w - 2, 3, "wood1")
    cv.rect(1, 3, 2, 10, "wood2")
    cv.rect(w - 3, 3, w - 2, 10, "wood3")
    cv.hline(1, w - 2, 10, "wood1")
    return cv


def seedbox():
    w, h = 48, 40
    cv = _bin(w, h, "wood5", 0)
    # bags heaped in the bin, tops showing above the rim
    for bx, by in ((3, -2), (14, -4), (26, -3), (34, -1), (9, 1), (21, 0)):
        seedbag(ox=bx, oy=by, cv=cv, sprout=False)
    cv.rect(1, 10, w - 2, 11, "wood1")
    # painted label
    cv.rect(13, 20, 34, 28, "bone")
    cv.frame(13, 20, 34, 28, "wood4")
    tinyfont.draw(cv, "SEED", 24 - tinyfont.width("SEED") // 2, 22, "grn4")
    out = Canvas(w, h)
    out.paste(cv, 0, 0)
    out = _inner_outline(out)
    return out


def sellbox():
    w, h = 48, 36
    cv = _bin(w, h, "wood5", 0)
    cv.rect(1, 10, w - 2, 11, "wood1")
    cv.rect(9, 16, 38, 29, "red2")
    cv.frame(9, 16, 38, 29, "red3")
    cv.hline(10, 37, 17, "red1")
    tinyfont.draw(cv, "SELL", 24 - tinyfont.width("SELL", 2) // 2 * 1 - 0, 19, "white", gap=2, scale=1)
    # a coin painted beside the word
    cv.disc(5.5, 6.5, 2.5, "straw2")
    cv.set(5, 5, "straw1")
    return _inner_outline(cv)


def icon_health():
    cv = Canvas(14, 12)
    cv.rect(0, 1, 13, 11, "bone")
    cv.rect(4, 0, 9, 1, "g3")
    cv.hline(1, 12, 1, "white")
    cv.hline(1, 12, 10, "g2")
    cv.rect(6, 3, 7, 9, "red2")
    cv.rect(3, 5, 10, 6, "red2")
    cv.set(6, 3, "red1")
    cv.set(3, 5, "red1")
    return _inner_outline(cv)


def icon_ammo():
    cv = Canvas(14, 12)
    for i, x in enumerate((1, 5, 9)):
        y = 1 if i == 1 else 2
        cv.rect(x, y + 3, x + 3, 11, "straw2")
        cv.vline(x + 1, y + 3, 10, "straw1")
        cv.rect(x, y, x + 3, y + 2, "g2")
        cv.set(x + 1, y, "g1")
        cv.hline(x, x + 3, 11, "straw3")
    return _inner_outline(cv)


def item_generic():
    cv = Canvas(10, 10)
    cv.rect(0, 2, 9, 9, "dirt2")
    cv.rect(0, 2, 9, 3, "dirt1")
    cv.vline(4, 2, 9, "red2")
    cv.vline(5, 2, 9, "red3")
    cv.set(3, 1, "red2")
    cv.set(6, 1, "red2")
    return _inner_outline(cv)


def sprites():
    return [
        # The plant's mask keeps its size (the game does not scale it): the grown
        # bush and its soil, from where the fruit hangs down to below the base.
        ("spr_plant", [plant(i) for i in range(4)], (12, 39), (2, 3, 21, 43)),
        ("spr_fruit", [fruit_on_plant()], (7, 7), (1, 1, 12, 13)),
        ("spr_soil_patch", [soil_patch()], (15, 7), None),
        ("spr_item_seed", [item_seed()], (5, 4), (0, 0, 9, 7)),
        ("spr_item_fruit", [fruit(12)], (6, 6), (1, 1, 10, 11)),
        ("spr_item_water", [item_water()], (23, 11), (2, 2, 43, 19)),
        ("spr_water_can", [water_can()], (8, 7), (0, 0, 15, 13)),
        ("spr_barrel_full", [barrel(True)], (14, 35), (2, 4, 25, 35)),
        ("spr_barrel_empty", [barrel(False)], (14, 35), (2, 4, 25, 35)),
        ("spr_seedbox", [seedbox()], (24, 39), (1, 2, 46, 39)),
        ("spr_seedbag", [seedbag_sprite()], (8, 8), (1, 1, 14, 15)),
        ("spr_sellbox", [sellbox()], (24, 35), (1, 3, 46, 35)),
        ("spr_icon_health", [icon_health()], (7, 6), (0, 0, 13, 11)),
        ("spr_icon_ammo", [icon_ammo()], (7, 6), (0, 0, 13, 11)),
        ("spr_item_generic", [item_generic()], (5, 5), (0, 0, 9, 9)),
    ]
