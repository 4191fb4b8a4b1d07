"""Cursor, crosshair, HUD pieces, signs, buttons, the supply box, the letter
paper and the title logo."""
import math

from canvas import Canvas, dither_pick, rng
import tinyfont

CURSOR = [
    "K...........",
    "KK..........",
    "KWK.........",
    "KWWK........",
    "KWWWK.......",
    "KWWWWK......",
    "KWWWWWK.....",
    "KWWWWWWK....",
    "KWWWWWWWK...",
    "KWWWWWWWWK..",
    "KWWWWWKKKKK.",
    "KWWKWWK.....",
    "KWK.KWWK....",
    "KK..KWWK....",
    "K....KWWK...",
    ".....KKK....",
]


def cursor():
    cv = Canvas(12, 16)
    cv.template(CURSOR, 0, 0, {"K": "ink", "W": "white"})
    # a little shade down the right of the arrow
    for y, x in ((9, 8), (8, 7), (7, 6), (6, 5), (12, 6), (13, 6), (14, 7)):
        cv.set(x, y, "g2")
    return cv


def crosshair():
    cv = Canvas(15, 15)
    ring = Canvas(15, 15)
    ring.ring(7, 7, 5.5, "white", 1.2)
    for y in range(15):
        for x in range(15):
            if ring.opaque(x, y) and not (5 <= x <= 9 or 5 <= y <= 9):
                cv.set(x, y, "white")
    for d in (1, 2, 3):
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            cv.set(7 + dx * (d + 3), 7 + dy * (d + 3), "white")
    cv.set(7, 7, "red1")
    cv.outline("ink")
    return cv


def field_tint():
    # A dim slate rather than white: the game multiplies it by yellow by day and
    # blue by night, and at night's 0.75 alpha white would paint the field bright blue.
    return Canvas(960, 512, fill=(104, 104, 132, 255))


def shadow():
    cv = Canvas(26, 9)
    for y in range(9):
        for x in range(26):
            d = ((x - 12.5) / 13) ** 2 + ((y - 4) / 4.5) ** 2
            if d < 1:
                a = 0.42 if d < 0.55 else (0.3 if d < 0.8 else 0.16)
                cv.set(x, y, ("ink", int(a * 255)))
    return cv


def clock(night=False):
    # The hand turns once per phase; the face says which: bone with a sun by
    # day, night blue with a moon and stars by night, both at twelve o'clock,
    # with the mark at the left where each phase starts and ends.
    cv = Canvas(44, 44)
    cx = cy = 21.5
    for y in range(44):
        for x in range(44):
            d = math.hypot(x - cx, y - cy)
            if d > 21.6:
                continue
            if d > 19.6:
                cv.set(x, y, "wood3" if y > cy + (x - cx) * 0.3 else "wood2")
            elif d > 18.2:
                cv.set(x, y, "straw2" if y < cy else "straw3")
            else:
                t = math.hypot(x - cx + 5, y - cy + 5) / 26  # lit from the top left
                if night:
                    cv.set(x, y, dither_pick(x, y, t, "night2", "night3"))
                else:
                    cv.set(x, y, dither_pick(x, y, t, "bone", "paper2"))
    if night:
        for sx, sy in ((12, 14), (31, 27), (14, 29), (29, 12), (22, 33)):
            cv.set(sx, sy, "moon2")
        # a crescent: the moon's disc less a disc shifted towards the lower left
        mx, my = 22.5, 11.5
        for y in range(5, 19):
            for x in range(15, 30):
                if math.hypot(x - mx, y - my) <= 5.2 and math.hypot(x - mx + 2.6, y - my - 1.6) > 4.4:
                    cv.set(x, y, "moon1" if x > mx + 1 else "moon2")
    else:
        sx, sy = 21.5, 11
        for k in range(8):
            a = math.radians(k * 45)
            for r in (4.4, 5.4):
                cv.set(sx + math.cos(a) * r, sy + math.sin(a) * r, "orange")
        cv.disc(sx, sy, 3.1, "yellow")
        cv.set(20, 10, "straw1")
    # hour ticks, the quarters longer
    for i in range(12):
        a = math.radians(i * 30)
        for r in ((14.5, 16.5) if i % 3 == 0 else (15.5, 16.5)):
            tick = ("moon1" if i % 3 == 0 else "night1") if night else ("ink" if i % 3 == 0 else "paper4")
            cv.set(cx + math.cos(a) * r, cy + math.sin(a) * r, tick)
    # the start mark at nine o'clock
    for k, half in enumerate((2, 1, 0)):
        for dy in range(-half, half + 1):
            cv.set(3 + k, round(cy) + dy, "red2")
    cv.disc(cx, cy, 2, "wood4")
    cv.outline("ink")
    return cv


def hit_mark():
    """A flat ring on the ground round the farmer's feet, where enemy shots
    hit him: brightest in front, fainter behind his legs, softly filled."""
    cv = Canvas(25, 11)
    cx, cy, rx, ry = 12, 5, 11.6, 4.8
    for y in range(11):
        for x in range(25):
            d = math.hypot((x - cx) / rx, (y - cy) / ry)
            if 0.74 < d <= 1.0:
                cv.set(x, y, ("cyan1", 240 if y >= cy else 120))
            elif d <= 0.74:
                cv.set(x, y, ("cyan2", 45))
    return cv


def clock_hand():
    cv = Canvas(18, 4)
    cv.rect(0, 1, 13, 2, "red2")
    cv.hline(0, 13, 1, "red1")
    cv.rect(13, 0, 15, 3, "red2")
    cv.set(16, 1, "red2")
    cv.set(16, 2, "red3")
    cv.set(17, 1, "red3")
    cv.rect(0, 0, 2, 3, "ink")
    return cv


HEART = [
    ".KK.KK..",
    "KrrKrrK.",
    "KrhrrrrK",
    "KrrrrrRK",
    ".KrrrRK.",
    "..KrRK..",
    "...KK...",
]


def heart(full):
    cv = Canvas(9, 8)
    m = {"K": "ink", "r": "red2", "R": "red3", "h": "white"} if full else {"K": "ink", "r": "g5", "R": "g6", "h": "g4"}
    rows = [r + "." for r in HEART] + ["........."]
    cv.template(rows, 0, 0, m)
    # widen to 9 with a symmetric right lobe
    cv2 = Canvas(9, 8)
    cv2.template([
        ".KK...KK.",
        "KrrK.KrrK",
        "KrhrKrrRK",
        "KrrrrrrRK",
        ".KrrrrRK.",
        "..KrrRK..",
        "...KRK...",
        "....K....",
    ], 0, 0, m)
    return cv2


def icon_bullet():
    cv = Canvas(3, 7)
    cv.template([".y.", "yYy", "uuu", "uYu", "uYu", "uYu", "UUU"], 0, 0,
                {"y": "straw2", "Y": "straw1", "u": "orange", "U": "rust3"})
    cv.template([".y.", "yYy", "ooo", "oOo", "oOo", "oOo", "UUU"], 0, 0,
                {"y": "g2", "Y": "g1", "o": "straw2", "O": "straw1", "U": "straw4"})
    return cv


def icon_shell():
    cv = Canvas(4, 7)
    cv.template(["RrrR", "RrrR", "RrrR", "RrrR", "qqqq", "yYYy", "uuuu"], 0, 0,
                {"R": "red3", "r": "red1", "q": "red4", "y": "straw2", "Y": "straw1", "u": "straw3"})
    return cv


def sign(text, face, edge, ink):
    cv = Canvas(40, 11)
    cv.rect(1, 1, 38, 9, face)
    cv.hline(2, 37, 1, "white")
    cv.hline(2, 37, 9, edge)
    cv.frame(0, 0, 39, 10, "ink")
    for x, y in ((0, 0), (39, 0), (0, 10), (39, 10)):
        cv.set(x, y, (0, 0, 0, 0))
    tw = tinyfont.width(text)
    tinyfont.draw(cv, text, (40 - tw) // 2, 3, ink)
    return cv


def box():
    """The supply crate: planks, cross brace, a lid overhanging the top."""
    cv = Canvas(30, 30)
    cv.rect(2, 7, 27, 28, "wood2")
    for y in (12, 18, 24):
        cv.hline(2, 27, y, "wood3")
        cv.hline(2, 27, y - 5, "wood1") if y == 12 else None
    cv.line(3, 27, 26, 9, "wood3", 1)
    cv.line(3, 26, 26, 8, "wood1", 1)
    cv.rect(2, 7, 3, 28, "wood1")
    cv.rect(26, 7, 27, 28, "wood3")
    cv.hline(2, 27, 28, "wood4")
    # lid
    cv.rect(0, 2, 29, 6, "wood2")
    cv.hline(0, 29, 2, "wood1")
    cv.hline(0, 29, 6, "wood4")
    cv.hline(1, 28, 5, "wood3")
    for x in (4, 25):
        cv.set(x, 4, "g2")
        for y in (10, 26):
            cv.set(x, y, "g2")
    out = Canvas(30, 30)
    out.paste(cv, 0, 0)
    out.outline("ink")
    return cv if False else _outline_inside(cv)


def _outline_inside(cv):
    """Outline drawn over the sprite's own edge pixels (keeps the size exact)."""
    out = cv.copy()
    for y in range(cv.h):
        for x in range(cv.w):
            if not cv.opaque(x, y):
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if not cv.opaque(x + dx, y + dy):
                    out.set(x, y, "ink")
                    break
    return out


def button():
    cv = Canvas(200, 30)
    r = rng(7)
    cv.rect(0, 0, 199, 29, "wood4")
    for y in range(1, 29):
        for x in range(1, 199):
            if r.random() < 0.06:
                cv.set(x, y, "wood5" if r.random() < 0.7 else "wood3")
    cv.hline(2, 197, 1, "wood2")
    cv.vline(1, 2, 27, "wood3")
    cv.vline(198, 2, 27, "wood5")
    cv.hline(2, 197, 28, "wood5")
    for x in (6, 193):
        for y in (6, 23):
            cv.set(x, y, "g2")
            cv.set(x + 1, y + 1, "g5")
    cv = _outline_inside(cv)
    for x, y in ((0, 0), (199, 0), (0, 29), (199, 29)):
        cv.set(x, y, (0, 0, 0, 0))
    cv.set(1, 1, "ink")
    cv.set(198, 1, "ink")
    cv.set(1, 28, "ink")
    cv.set(198, 28, "ink")
    # Captions are written 6 px below the sprite's top and the button font's
    # letters start 6 px lower still: the board sits 3 px down to centre them.
    out = Canvas(200, 33)
    out.im.paste(cv.im, (0, 3))
    return out


def small_button(plus):
    cv = Canvas(24, 24)
    cv.rect(0, 0, 23, 23, "wood4")
    cv.hline(2, 21, 1, "wood2")
    cv.vline(1, 2, 21, "wood3")
    cv.vline(22, 2, 21, "wood5")
    cv.hline(2, 21, 22, "wood5")
    cv = _outline_inside(cv)
    for x, y in ((0, 0), (23, 0), (0, 23), (23, 23)):
        cv.set(x, y, (0, 0, 0, 0))
    cv.rect(6, 11, 17, 13, "ink")
    cv.rect(6, 10, 17, 12, "lime")
    if plus:
        cv.rect(11, 5, 13, 18, "ink")
        cv.rect(11, 5, 13, 17, "lime")
        cv.rect(6, 10, 17, 12, "lime")
    cv.hline(6, 17, 10, "plasma1")
    return cv


def paper():
    """A letter page: aged, with fibres and stains, ragged edges and a curled corner."""
    w, h = 310, 480
    r = rng(1234)
    cv = Canvas(w, h)
    # ragged edge depth per position, so the outline wanders by 0-2 px
    def edge_depth(n, seed):
        rr = rng(seed)
        d, out = 0, []
        for _ in range(n):
            if rr.random() < 0.25:
                d = max(0, min(2, d + rr.choice((-1, 1))))
            out.append(d)
        return out
    top, bottom = edge_depth(w, 1), edge_depth(w, 2)
    left, right = edge_depth(h, 3), edge_depth(h, 4)
    curl = 26  # the bottom-right corner is folded up
    for y in range(h):
        for x in range(w):
            if y < top[x] or y >= h - bottom[x] or x < left[y] or x >= w - right[y]:
                continue
            if (w - 1 - x) + (h - 1 - y) < curl:
                continue
            # darker towards the edges (age), fibres speckled in
            e = min(x, y, w - 1 - x, h - 1 - y)
            base = "paper1"
            if e < 3:
                base = "paper3"
            elif e < 9:
                base = dither_pick(x, y, (9 - e) / 8, "paper1", "paper2")
            elif r.random() < 0.05:
                base = "paper2"
            cv.set(x, y, base)
    # the ruled lines under each line of the letter (13 px apart, text from y 5)
    for k in range(37):
        yy = 5 + 13 * k + 12
        if yy < h - 6:
            for x in range(8, w - 8):
                if cv.get(x, yy)[:3] == (0xf5, 0xe9, 0xc8):
                    cv.set(x, yy, "paper2")
    # a faded coffee ring near the bottom left
    for y in range(h):
        for x in range(w):
            d = math.hypot(x - 70, y - 440)
            if 15 < d < 18 and r.random() < 0.7 and cv.opaque(x, y):
                cv.set(x, y, "paper3")
    # folded corner: the back of the paper, with its shadow line
    for y in range(h - curl, h):
        for x in range(w - curl, w):
            s = (w - 1 - x) + (h - 1 - y)
            if s < curl and (x - (w - curl)) + (y - (h - curl)) >= curl - 2:
                pass
    for i in range(curl):
        for j in range(curl - i):
            x, y = w - curl + i, h - curl + j
            if i + j >= curl - 1 - 0 and False:
                continue
            # triangle with the fold along the diagonal, turned back towards the page
            fx, fy = w - curl + j, h - curl + i
            if (w - 1 - fx) + (h - 1 - fy) >= curl:
                cv.set(fx, fy, dither_pick(fx, fy, j / curl, "paper2", "paper3"))
    for i in range(curl + 1):
        cv.set(w - curl + i, h - 1 - i, "paper4")
    # crease shading and the page edge
    cv = _outline_inside_colour(cv, "paper4")
    return cv


def _outline_inside_colour(cv, colour):
    out = cv.copy()
    for y in range(cv.h):
        for x in range(cv.w):
            if cv.opaque(x, y) and any(not cv.opaque(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                out.set(x, y, colour)
    return out


TITLE_GLYPHS = {
    "N": ["XX..XX", "XXX.XX", "XXXXXX", "XX.XXX", "XX..XX", "XX..XX", "XX..XX"],
    "I": ["XXXXXX", "..XX..", "..XX..", "..XX..", "..XX..", "..XX..", "XXXXXX"],
    "G": [".XXXX.", "XX..XX", "XX....", "XX.XXX", "XX..XX", "XX..XX", ".XXXXX"],
    "H": ["XX..XX", "XX..XX", "XX..XX", "XXXXXX", "XX..XX", "XX..XX", "XX..XX"],
    "T": ["XXXXXX", "..XX..", "..XX..", "..XX..", "..XX..", "..XX..", "..XX.."],
    "A": [".XXXX.", "XX..XX", "XX..XX", "XXXXXX", "XX..XX", "XX..XX", "XX..XX"],
    "C": [".XXXX.", "XX..XX", "XX....", "XX....", "XX....", "XX..XX", ".XXXX."],
    "R": ["XXXXX.", "XX..XX", "XX..XX", "XXXXX.", "XX.XX.", "XX..XX", "XX..XX"],
    "E": ["XXXXXX", "XX....", "XX....", "XXXXX.", "XX....", "XX....", "XXXXXX"],
}


def title():
    W, H = 420, 90
    cell = 6
    letters = "NIGHT ACRE"
    gw, gap, space = 6 * cell, cell, 3 * cell
    total = sum(space if ch == " " else gw for ch in letters) + gap * (len(letters) - 1)
    x = (W - total) // 2
    y0 = 20
    body = Canvas(W, H)
    word_of = {}
    for ch in letters:
        if ch == " ":
            x += space + gap
            continue
        for j, row in enumerate(TITLE_GLYPHS[ch]):
            for i, p in enumerate(row):
                if p == "X":
                    body.rect(x + i * cell, y0 + j * cell, x + i * cell + cell - 1, y0 + j * cell + cell - 1, "white")
        word_of[x] = "night" if x < W // 2 else "acre"
        x += gw + gap
    gh = 7 * cell
    cv = Canvas(W, H)
    # drop shadow, then a thick outline, then the gradient fill
    for yy in range(H):
        for xx in range(W):
            if body.opaque(xx, yy - 5) or body.opaque(xx - 2, yy - 5):
                cv.set(xx, yy, "purple4")
    thick = Canvas(W, H)
    for yy in range(H):
        for xx in range(W):
            if any(body.opaque(xx + dx, yy + dy) for dx in (-2, -1, 0, 1, 2) for dy in (-2, -1, 0, 1, 2) if abs(dx) + abs(dy) <= 3):
                thick.set(xx, yy, "ink")
    cv.paste(thick, 0, 0)
    split = W // 2
    for yy in range(H):
        for xx in range(W):
            if not body.opaque(xx, yy):
                continue
            t = (yy - y0) / gh
            if xx < split:
                ramp = ["moon1", "cyan2", "cyan3", "cyan4"]
            else:
                ramp = ["straw1", "straw2", "orange", "rust2"]
            k = t * (len(ramp) - 1)
            i = min(int(k), len(ramp) - 2)
            colour = dither_pick(xx, yy, k - i, ramp[i], ramp[i + 1])
            if not body.opaque(xx, yy - 1):
                colour = "white"
            elif not body.opaque(xx, yy + 1) or not body.opaque(xx + 1, yy):
                colour = ramp[-1] if xx < split else "rust3"
            cv.set(xx, yy, colour)
    # a few stars twinkling round the letters (the menu's sky has the moon and the saucer)
    for sx, sy in ((118, 8), (205, 12), (262, 6), (396, 16), (16, 72), (300, 84), (140, 84), (30, 10)):
        cv.set(sx, sy, "moon1")
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            cv.set(sx + dx, sy + dy, "cyan2")
    return cv


def sprites():
    return [
        ("spr_cursor", [cursor()], (0, 0), None),
        ("spr_crosshair", [crosshair()], (7, 7), None),
        ("spr_field_tint", [field_tint()], (0, 0), None),
        ("spr_shadow", [shadow()], (13, 4), None),
        ("spr_clock", [clock()], (22, 22), None),
        ("spr_clock_hand", [clock_hand()], (1, 2), None),
        ("spr_heart_full", [heart(True)], (0, 0), None),
        ("spr_heart_empty", [heart(False)], (0, 0), None),
        ("spr_icon_bullet", [icon_bullet()], (1, 3), None),
        ("spr_icon_shell", [icon_shell()], (2, 3), None),
        ("spr_sign_noammo", [sign("NO AMMO", "red2", "red3", "white")], (20, 5), None),
        ("spr_sign_reload", [sign("RELOAD", "straw2", "straw3", "ink")], (20, 5), None),
        ("spr_box", [box()], (15, 29), (1, 2, 28, 29)),
        ("spr_button", [button()], (100, 0), (0, 3, 199, 32)),
        ("spr_button_plus", [small_button(True)], (0, 0), (0, 0, 23, 23)),
        ("spr_button_minus", [small_button(False)], (0, 0), (0, 0, 23, 23)),
        ("spr_paper", [paper()], (0, 0), None),
        ("spr_title", [title()], (210, 45), None),
    ]


def late_sprites():
    return [
        ("spr_clock_night", [clock(night=True)], (22, 22), None),
        ("spr_hit_mark", [hit_mark()], (12, 6), None),
    ]
