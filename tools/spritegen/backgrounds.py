"""The three full-screen pictures: the farm seen from above, the menu's
moonlit farm, and the table the letters and credits lie on."""
import math

from canvas import Canvas, dither_pick, rng
from noise import fbm, value
from parts import render

W, H = 960, 512

# Farm layout, in room pixels (the game's field and object positions depend on it).
FIELD = (32, 116, 928, 476)
SHELF = (288, 736)
SOIL = (192, 180, 736, 404)


def _ramp_pick(x, y, t, ramp):
    t = max(0.0, min(0.999, t))
    k = t * (len(ramp) - 1)
    i = int(k)
    return dither_pick(x, y, k - i, ramp[i], ramp[min(i + 1, len(ramp) - 1)])


def _path_mask(x, y):
    """Worn dirt paths: a ring round the plots, a lane to the shelf and lanes to
    the seed box (left) and to the barrel and sell bin (right)."""
    n = (value(x, y, 9, 5) - 0.5) * 7
    sx0, sy0, sx1, sy1 = SOIL
    ring = (sx0 - 22 + n <= x <= sx1 + 22 - n and sy0 - 22 + n <= y <= sy1 + 22 - n) and not (
        sx0 - 6 - n < x < sx1 + 6 + n and sy0 - 6 - n < y < sy1 + 6 + n)
    lane_up = 496 + n <= x <= 528 - n and 112 <= y <= sy0
    lane_left = 96 <= x <= sx0 and 282 + n <= y <= 314 - n
    lane_right = sx1 <= x <= 872 and 282 + n <= y <= 314 - n
    lane_barrel = 820 + n <= x <= 852 - n and 232 <= y <= 300
    return ring or lane_up or lane_left or lane_right or lane_barrel


def farm():
    cv = Canvas(W, H)
    px = cv.px
    from pal import c as pc
    P = {k: pc(k) for k in ("grn0", "grn1", "grn2", "grn3", "grn4", "grn5", "grn6", "soil1", "soil2",
                            "soil3", "soil4", "dirt1", "dirt2", "dirt3", "wood1", "wood2", "wood3",
                            "wood4", "wood5", "ink", "ink2", "g3", "g4", "g5", "straw2", "straw3")}
    r = rng(42)
    sx0, sy0, sx1, sy1 = SOIL
    for y in range(H):
        for x in range(W):
            m = fbm(x, y, 60, 1, 3)
            fine = value(x, y, 3, 9)
            if y < 34:
                # dark hedge strip the day and money texts sit on
                # (near black, so the HUD's dark green text stands out)
                t = 0.1 + 0.5 * fbm(x, y, 14, 3, 2) + max(0, y - 22) * 0.04
                colour = _ramp_pick(x, y, t, ["ink", "ink2", "grn6"])
                if y > 28 + 4 * value(x, 0, 10, 4):
                    colour = "grn6" if fine > 0.4 else "grn5"
            elif y < 92:
                # the packed-earth yard behind the fence
                t = 0.3 + 0.6 * m + (fine - 0.5) * 0.25
                colour = _ramp_pick(x, y, t, ["dirt1", "dirt2", "dirt3"])
                if y < 42:
                    # the hedge's shadow falls on the yard
                    colour = dither_pick(x, y, (42 - y) / 9, colour, "dirt3")
            else:
                inside = FIELD[0] <= x < FIELD[2] and y < FIELD[3] + 14
                if sx0 <= x <= sx1 and sy0 <= y <= sy1 and not _edge_ragged(x, y):
                    # tilled rows: ridge, slope, furrow
                    # one ridge per planting row, lit from the top, soft furrow between
                    ph = (y - sy0) % 32
                    t = 0.3 + 0.45 * m + (fine - 0.5) * 0.35
                    if ph < 3:
                        colour = "soil1" if fine > 0.35 else "soil2"
                    elif ph > 27:
                        colour = _ramp_pick(x, y, t + 0.3, ["soil2", "soil3"])
                    else:
                        colour = _ramp_pick(x, y, t * 0.8, ["soil1", "soil2", "soil3"])
                elif inside and _path_mask(x, y):
                    t = 0.25 + 0.55 * m + (fine - 0.5) * 0.3
                    colour = _ramp_pick(x, y, t, ["dirt1", "dirt2", "dirt3"])
                else:
                    t = 0.12 + 0.75 * m + (fine - 0.5) * 0.15
                    colour = _ramp_pick(x, y, t, ["grn1", "grn2", "grn2", "grn3", "grn3"])
                    if not inside:
                        colour = _ramp_pick(x, y, t, ["grn3", "grn4", "grn5"])
            px[x, y] = P[colour]
    _grass_details(cv, r)
    _path_edges(cv)
    _shelf(cv)
    _fence_top(cv)
    _fence_sides(cv)
    _bottom_hedge(cv)
    _yard_props(cv)
    return cv


def _edge_ragged(x, y):
    """Tilled ground fades into grass with an uneven rim."""
    sx0, sy0, sx1, sy1 = SOIL
    d = min(x - sx0, sx1 - x, y - sy0, sy1 - y)
    return d < 7 * value(x, y, 6, 21) + 1


def _grass_details(cv, r):
    sx0, sy0, sx1, sy1 = SOIL
    for _ in range(2600):
        x, y = r.randint(34, 925), r.randint(120, 486)
        if sx0 - 24 <= x <= sx1 + 24 and sy0 - 24 <= y <= sy1 + 24:
            continue
        if _path_mask(x, y) or _path_mask(x + 2, y):
            continue
        kind = r.random()
        if kind < 0.8:
            # a tuft: two blades, light on dark
            cv.set(x, y, "grn4")
            cv.set(x + 1, y, "grn4")
            cv.set(x, y - 1, "grn1")
            cv.set(x + 2, y - 1, "grn1")
            cv.set(x + 1, y - 2, "grn0")
        elif kind < 0.9:
            cv.set(x, y, "bone")
            cv.set(x, y + 1, "grn4")
        elif kind < 0.96:
            cv.set(x, y, "yellow")
            cv.set(x, y + 1, "grn4")
        else:
            # a small stone
            cv.set(x, y, "g3")
            cv.set(x + 1, y, "g4")
            cv.set(x, y - 1, "g2")
    # clover patches of darker grass
    for _ in range(40):
        x, y = r.randint(40, 920), r.randint(130, 470)
        if sx0 - 30 <= x <= sx1 + 30 and sy0 - 30 <= y <= sy1 + 30:
            continue
        for k in range(30):
            xx, yy = x + r.randint(-9, 9), y + r.randint(-5, 5)
            if not _path_mask(xx, yy) and 34 <= xx < 926 and 120 <= yy < 476:
                cv.set(xx, yy, "grn3")
                cv.set(xx + 1, yy, "grn1")


def _path_edges(cv):
    """A dark rim where dirt meets grass, so the paths read as worn into the turf."""
    snap = cv.copy()
    dirt = {cv_col for cv_col in ()}
    from pal import c as pc
    dirt = {pc(k) for k in ("dirt1", "dirt2", "dirt3")}
    grass = {pc(k) for k in ("grn1", "grn2", "grn3")}
    for y in range(117, 488):
        for x in range(33, 927):
            p = snap.px[x, y]
            if p in grass and snap.px[x, y - 1] in dirt:
                cv.set(x, y, "grn4")
            elif p in dirt and snap.px[x, y - 1] in grass:
                cv.set(x, y, "dirt3")


def _shelf(cv):
    """The wooden landing deck the supply boxes drop onto (they rest at y 75)."""
    x0, x1 = SHELF
    top, front, bottom = 46, 80, 90
    # posts under the deck
    for x in range(x0 + 8, x1 - 8, 64):
        cv.rect(x, front, x + 5, bottom + 3, "wood4")
        cv.vline(x, front, bottom + 3, "wood3")
    cv.rect(x0 + 8, bottom + 4, x1 - 8, bottom + 6, ("ink", 90))
    # deck planks run across, with nails and grain
    r = rng(77)
    for y in range(top, front):
        for x in range(x0, x1):
            band = (y - top) // 6
            colour = "wood2" if band % 2 else "wood1"
            if (y - top) % 6 == 5:
                colour = "wood3"
            elif value(x, y * 4, 11, band) > 0.78:
                colour = "wood2" if colour == "wood1" else "wood3"
            cv.set(x, y, colour)
    for band in range(0, (front - top) // 6 + 1):
        off = r.randint(0, 90)
        for x in range(x0 + off, x1, 96):
            cv.vline(x, top + band * 6, min(front - 1, top + band * 6 + 4), "wood3")
            cv.set(x + 3, top + band * 6 + 2, "g3")
    # front edge board and the outline
    cv.rect(x0, front, x1 - 1, front + 6, "wood3")
    cv.hline(x0, x1 - 1, front, "wood2")
    cv.hline(x0, x1 - 1, front + 6, "wood5")
    cv.frame(x0 - 1, top - 1, x1, front + 7, "ink")
    # a painted arrow marks the drop zone
    for i, x in enumerate(range(x0 + 30, x1 - 20, 140)):
        cv.rect(x, top + 2, x + 1, top + 3, "straw2")


def _fence_top(cv):
    y_top, y_bot = 94, 114
    for y in range(y_bot + 1, y_bot + 5):
        for x in range(FIELD[0] - 4, FIELD[2] + 4):
            cv.blend(x, y, "ink", 0.25 if y < y_bot + 3 else 0.12)
    for ry in (99, 107):
        cv.rect(FIELD[0] - 8, ry, FIELD[2] + 8, ry + 3, "wood2")
        cv.hline(FIELD[0] - 8, FIELD[2] + 8, ry, "wood1")
        cv.hline(FIELD[0] - 8, FIELD[2] + 8, ry + 3, "wood4")
        cv.hline(FIELD[0] - 8, FIELD[2] + 8, ry - 1, "ink")
        cv.hline(FIELD[0] - 8, FIELD[2] + 8, ry + 4, "ink")
    for x in range(FIELD[0] - 8, FIELD[2] + 9, 32):
        _post(cv, x, y_top, y_bot)


def _post(cv, x, y0, y1):
    cv.rect(x, y0 + 2, x + 5, y1, "wood2")
    cv.vline(x, y0 + 2, y1, "wood1")
    cv.vline(x + 5, y0 + 2, y1, "wood4")
    cv.rect(x + 1, y0, x + 4, y0 + 1, "wood1")
    cv.frame(x - 1, y0 - 1, x + 6, y1 + 1, "ink")
    cv.set(x - 1, y0 - 1, (0, 0, 0, 0)) if False else None


def _fence_sides(cv):
    for xr in (FIELD[0] - 14, FIELD[2] + 8):
        for y in range(116, 492):
            cv.rect(xr, y, xr + 5, y, "wood3")
            cv.set(xr + 1, y, "wood2")
            cv.set(xr + 2, y, "wood2")
            cv.set(xr + 5, y, "wood4")
        cv.vline(xr - 1, 116, 492, "ink")
        cv.vline(xr + 6, 116, 492, "ink")
        for y in range(130, 492, 32):
            cv.rect(xr - 1, y, xr + 6, y + 7, "wood2")
            cv.hline(xr, xr + 5, y, "wood1")
            cv.frame(xr - 2, y - 1, xr + 7, y + 8, "ink")
    # dark woods outside the side fences
    for y in range(34, H):
        for x in list(range(0, FIELD[0] - 15)) + list(range(FIELD[2] + 15, W)):
            if y < 92 and 0:
                continue
            t = 0.2 + 0.6 * fbm(x, y, 12, 8, 2)
            cv.set(x, y, _ramp_pick(x, y, t, ["grn6", "grn5", "grn4"]))


def _bottom_hedge(cv):
    top = 492
    for y in range(top - 8, H):
        for x in range(W):
            edge = top + 4 * math.sin(x / 9.0) * value(x, 0, 20, 2)
            if y < edge:
                continue
            t = 0.2 + 0.6 * fbm(x, y, 10, 13, 2)
            colour = _ramp_pick(x, y, t, ["grn5", "grn4", "grn3"])
            if y < edge + 2:
                colour = "grn3" if (x // 2) % 2 else "grn2"
            cv.set(x, y, colour)
    for x in range(W):
        y = int(top + 4 * math.sin(x / 9.0) * value(x, 0, 20, 2))
        cv.set(x, y - 1, ("ink", 110))


def _yard_props(cv):
    """Hay bales and a cart track in the yard, clear of the shelf."""
    r = rng(5)
    for bx, by in ((80, 52), (130, 60), (806, 50), (862, 58)):
        cv.rect(bx, by, bx + 30, by + 18, "straw2")
        for yy in range(by, by + 19, 3):
            cv.hline(bx, bx + 30, yy, "straw3")
        cv.hline(bx, bx + 30, by, "straw1")
        cv.vline(bx + 9, by, by + 18, "wood3")
        cv.vline(bx + 21, by, by + 18, "wood3")
        cv.frame(bx - 1, by - 1, bx + 31, by + 19, "ink")
        for yy in range(by + 20, by + 23):
            cv.hline(bx, bx + 31, yy, ("ink", 60))
        for _ in range(8):
            cv.set(bx + r.randint(0, 30), by - 1 - r.randint(0, 1), "straw1")


def menu():
    """Dusk over the farm: sky, moon, hills, a barn and silo, fields, a saucer."""
    cv = Canvas(W, H)
    px = cv.px
    from pal import c as pc
    r = rng(8)
    sky = ["night5", "night4", "night3", "night2", "purple3", "dusk3", "dusk2", "dusk1"]
    horizon = 330
    pal_cache = {}

    def P(name):
        if name not in pal_cache:
            pal_cache[name] = pc(name)
        return pal_cache[name]

    for y in range(H):
        for x in range(W):
            t = (y / horizon) ** 1.35
            px[x, y] = P(_ramp_pick(x, y, t, sky))
    # stars, denser high up
    for _ in range(260):
        x, y = r.randint(0, W - 1), int(r.random() ** 1.6 * 260)
        if math.hypot(x - 150, y - 96) < 60:
            continue
        cv.set(x, y, "moon1" if r.random() < 0.3 else "cyan2" if r.random() < 0.5 else "night1")
    for x, y in ((420, 40), (610, 66), (880, 30), (300, 150), (700, 180)):
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            cv.set(x + dx, y + dy, "moon1" if (dx, dy) == (0, 0) else "cyan2")
    # moon with halo and craters
    for y in range(0, 200):
        for x in range(40, 270):
            d = math.hypot(x - 150, y - 96)
            if 38 < d < 58 and BAYER(x, y) < (58 - d) / 20 * 0.5:
                cv.set(x, y, "night1")
    cv.disc(150, 96, 36, "moon2")
    for y in range(56, 136):
        for x in range(110, 190):
            d = math.hypot(x - 150, y - 96)
            if d <= 36.5:
                lit = ((x - 150) * -0.5 + (y - 96) * -0.6) / 36
                cv.set(x, y, "moon1" if lit > -0.05 else ("moon2" if lit > -0.55 else "moon3"))
    for cx, cy, cr in ((138, 84, 6), (165, 108, 8), (160, 78, 3), (132, 112, 4)):
        cv.disc(cx, cy, cr, "moon3")
        cv.disc(cx - 1, cy - 1, max(1, cr - 2), "moon2")
    # far hills, near hills
    for x in range(W):
        h1 = 300 + 18 * math.sin(x / 120 + 1) + 10 * math.sin(x / 47) + 6 * fbm(x, 0, 30, 2, 2)
        h2 = 332 + 14 * math.sin(x / 90 + 3) + 7 * math.sin(x / 33 + 1)
        for y in range(int(h1), H):
            cv.set(x, y, "purple4" if y < h2 else "night3")
        cv.set(x, int(h1), "purple3")
        cv.set(x, int(h2), "night2")
    # a line of trees on the far ridge
    for tx in range(0, W, 17):
        if 330 < tx < 420:
            continue
        th = 10 + r.randint(0, 14)
        base = int(300 + 18 * math.sin(tx / 120 + 1) + 10 * math.sin(tx / 47) + 4)
        cv.ellipse(tx + 6, base - th / 2, 6, th / 2 + 1, "night4")
    # fields: rows running to the horizon
    for y in range(352, H):
        for x in range(W):
            depth = (y - 352) / (H - 352)
            vx = 480 + (x - 480) / (0.15 + depth)
            row = int(vx / 26) % 2
            t = depth
            ramp = ["night3", "grn6", "grn5"] if row else ["night4", "night3", "grn6"]
            cv.set(x, y, _ramp_pick(x, y, t, ramp))
    cv.hline(0, W - 1, 352, "night2")
    # barn and silo on the left
    _barn(cv, 24, 212)
    # fence in the foreground
    for x in range(0, W, 40):
        cv.rect(x, 424, x + 4, 470, "wood4")
        cv.vline(x, 424, 470, "wood3")
        cv.frame(x - 1, 423, x + 5, 471, "ink")
    for ry in (434, 452):
        cv.rect(0, ry, W - 1, ry + 3, "wood4")
        cv.hline(0, W - 1, ry, "wood3")
        cv.hline(0, W - 1, ry - 1, "ink")
        cv.hline(0, W - 1, ry + 4, "ink")
    # the saucer, its beam lighting the field
    _ufo(cv, 800, 118)
    return cv


def BAYER(x, y):
    from canvas import BAYER4
    return BAYER4[y % 4][x % 4] / 16


def _barn(cv, x0, y0):
    w, h = 210, 180
    # silo first, behind the barn's right side
    sx, sy = x0 + 190, y0 - 10
    cv.rect(sx, sy, sx + 46, y0 + h - 30, "g5")
    for yy in range(sy, y0 + h - 30, 12):
        cv.hline(sx, sx + 46, yy, "g6")
    cv.vline(sx + 8, sy, y0 + h - 30, "g4")
    cv.vline(sx + 9, sy, y0 + h - 30, "g4")
    cv.ellipse(sx + 23, sy, 23.5, 14, "g4")
    cv.ellipse(sx + 21, sy - 3, 16, 8, "g3")
    cv.frame(sx - 1, sy, sx + 47, y0 + h - 29, "ink")
    # barn body with gambrel roof
    body_top = y0 + 70
    cv.rect(x0, body_top, x0 + w, y0 + h, "red3")
    for xx in range(x0, x0 + w, 6):
        cv.vline(xx, body_top, y0 + h, "red4")
    cv.poly([(x0 - 10, body_top + 2), (x0 + 30, y0 + 16), (x0 + w / 2, y0 - 4), (x0 + w - 30, y0 + 16),
             (x0 + w + 10, body_top + 2)], "ink2")
    cv.poly([(x0 - 4, body_top), (x0 + 32, y0 + 20), (x0 + w / 2, y0 + 2), (x0 + w - 32, y0 + 20),
             (x0 + w + 4, body_top)], "red4")
    for k in range(0, 60, 8):
        cv.line(x0 - 4 + k * 0.6, body_top - k * 0.2, x0 + w + 4 - k * 0.6, body_top - k * 0.2, "red3")
    # moonlight catches the left roof edge
    cv.line(x0 - 4, body_top, x0 + 32, y0 + 20, "bone")
    cv.line(x0 + 32, y0 + 20, x0 + w / 2, y0 + 2, "bone")
    cv.line(x0 + w / 2, y0 + 2, x0 + w - 32, y0 + 20, "g2")
    cv.line(x0 + w - 32, y0 + 20, x0 + w + 4, body_top, "g3")
    # hay loft and big doors with white X trim
    cv.rect(x0 + 85, y0 + 34, x0 + 125, y0 + 64, "ink2")
    cv.rect(x0 + 89, y0 + 38, x0 + 121, y0 + 64, "straw3")
    cv.frame(x0 + 85, y0 + 34, x0 + 125, y0 + 64, "bone")
    dx0, dy0, dx1, dy1 = x0 + 60, y0 + 98, x0 + 150, y0 + h
    cv.rect(dx0, dy0, dx1, dy1, "red4")
    cv.frame(dx0, dy0, dx1, dy1, "bone")
    cv.vline((dx0 + dx1) // 2, dy0, dy1, "bone")
    cv.line(dx0, dy0, (dx0 + dx1) // 2, dy1, "bone")
    cv.line((dx0 + dx1) // 2, dy0, dx0, dy1, "bone")
    cv.line((dx0 + dx1) // 2, dy0, dx1, dy1, "bone")
    cv.line(dx1, dy0, (dx0 + dx1) // 2, dy1, "bone")
    cv.hline(x0, x0 + w, body_top, "bone")
    cv.frame(x0 - 1, body_top, x0 + w + 1, y0 + h + 1, "ink")
    # a lit window glows warm
    cv.rect(x0 + 22, y0 + 104, x0 + 40, y0 + 124, "straw1")
    cv.rect(x0 + 24, y0 + 106, x0 + 38, y0 + 122, "yellow")
    cv.vline(x0 + 31, y0 + 104, y0 + 124, "wood4")
    cv.hline(x0 + 22, x0 + 40, y0 + 114, "wood4")
    cv.frame(x0 + 21, y0 + 103, x0 + 41, y0 + 125, "ink")
    # weather vane
    cv.vline(x0 + w // 2, y0 - 20, y0 - 4, "ink")
    cv.hline(x0 + w // 2 - 8, x0 + w // 2 + 8, y0 - 16, "ink")


def _ufo(cv, x, y):
    # beam first, so the saucer sits on top of it
    for yy in range(y + 10, 424):
        t = (yy - y) / (424 - y)
        half = 14 + 60 * t
        for xx in range(int(x - half), int(x + half) + 1):
            d = abs(xx - x) / half
            a = 0.32 * (1 - d ** 2) * (1 - 0.4 * t)
            cv.blend(xx, yy, "cyan2", a)
    ufo = render([
        (("poly", [(-46, 0), (-26, -8), (26, -8), (46, 0), (26, 9), (-26, 9)]), "steel"),
        (("rect", -40, 0, 40, 2), "dark", ("flat",)),
        (("disc", 0, -12, 14), "glass"),
        (("disc", -5, -17, 3), "cyan1"),
        (("rect", -20, 8, 20, 11), "dark"),
    ], 100, 40, 50, 26)
    lights = [(-32, 1), (-16, 1), (0, 1), (16, 1), (32, 1)]
    for lx, ly in lights:
        ufo.set(50 + lx, 26 + ly, "yellow")
        ufo.set(51 + lx, 26 + ly, "straw1")
    cv.paste(ufo, x - 50, y - 26)
    for xx in range(x - 28, x + 29):
        cv.blend(xx, y + 12, "plasma2", 0.5)


def scene():
    """A pale wooden table seen from above, lamplit in the middle."""
    cv = Canvas(W, H)
    px = cv.px
    from pal import c as pc
    cache = {}

    def P(n):
        if n not in cache:
            cache[n] = pc(n)
        return cache[n]
    plank_h = 64
    r0 = rng(31)
    phases = [(r0.uniform(0, 6.3), r0.uniform(40, 90)) for _ in range(64)]
    for y in range(H):
        band = y // plank_h
        yy = y % plank_h
        # neighbouring planks differ only a little in tone
        tone = (0.0, 0.3, 0.12, 0.42, 0.2, 0.05, 0.35, 0.15, 0.25)[band % 9]
        for x in range(W):
            colour = dither_pick(x, y, tone, "dirt1", "paper2")
            # long wavy grain lines, a few per plank, broken here and there
            for k in range(5):
                ph, per = phases[band * 5 + k]
                gy = 6 + k * 12 + 2.5 * math.sin(x / per + ph)
                if abs(yy - gy) < 0.5 and value(x, k, 23, band) > 0.3:
                    colour = "dirt2"
                elif abs(yy - gy - 1) < 0.5 and value(x, k, 9, band + 3) > 0.7:
                    colour = "dirt2"
            if yy == 0:
                colour = "wood3"
            elif yy == 1:
                colour = "dirt2"
            # the edges of the table fall into lamp shadow
            e = min(x, W - 1 - x, y * 1.6, (H - 1 - y) * 1.6)
            if e < 70:
                colour = _ramp_pick(x, y, (1 - e / 70) ** 1.5, [colour, "dirt2", "dirt3", "wood3"])
            px[x, y] = P(colour)
    r = rng(3)
    for _ in range(10):
        kx, ky = r.randint(60, 900), r.randint(20, 490)
        if (ky % 64) < 8 or (ky % 64) > 56:
            continue
        cv.ellipse(kx, ky, 7, 3, "dirt2")
        cv.ellipse(kx, ky, 5, 2, cv.get(kx - 9, ky))
        cv.ellipse(kx, ky, 2.5, 1, "dirt3")
    # a pencil in the bottom-left corner and an envelope beneath it
    env = Canvas(150, 90)
    env.rect(0, 0, 149, 89, "bone")
    env.line(0, 0, 75, 48, "paper3")
    env.line(149, 0, 75, 48, "paper3")
    env.rect(112, 8, 138, 34, "red2")
    env.frame(112, 8, 138, 34, "red3")
    env.ring(125, 21, 9, "red1", 1.2)
    env.outline("ink")
    for yy in range(92):
        for xx in range(152):
            cv.blend(30 + xx + 4, 398 + yy + 4, "ink", 0.18)
    cv.paste(env, 30, 398)
    pencil = render([
        (("rod", 0, 0, 120, -28, 5), "gold"),
        (("line", 120, -28, 132, -31, 2), "dirt1"),
        (("px", 133, -31), "ink"),
        (("rod", -10, 2, 0, 0, 5), "red"),
    ], 160, 50, 14, 40)
    cv.paste(pencil, 60, 410)
    return cv


def sprites():
    return [
        ("bg_farm", [farm()], (0, 0), None),
        ("bg_menu", [menu()], (0, 0), None),
        ("bg_scene", [scene()], (0, 0), None),
    ]
