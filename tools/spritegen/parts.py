"""Shapes with a material, rasterised with automatic light and shade.

Guns, tools, boxes and machines are lists of parts in coordinates relative to an
origin. Each part is filled with its material's middle tone, its top edge gets
the light tone and its bottom edge the dark one, so the same description reads
at full size and shrunk to an icon (scale kx, ky)."""
import math

from canvas import Canvas

MATERIALS = {
    # light, mid, dark
    "metal": ("g1", "g2", "g3"),
    "steel": ("g2", "g3", "g4"),
    "dark": ("g4", "g5", "g6"),
    "black": ("g5", "g6", "ink2"),
    "chrome": ("white", "g1", "g3"),
    "wood": ("wood1", "wood2", "wood3"),
    "darkwood": ("wood2", "wood3", "wood4"),
    "orange": ("yellow", "orange", "rust2"),
    "gold": ("straw1", "straw2", "straw3"),
    "red": ("red1", "red2", "red3"),
    "alien": ("alien1", "alien2", "alien3"),
    "hulk": ("hulk1", "hulk2", "hulk3"),
    "rust": ("rust1", "rust2", "rust3"),
    "plasma": ("plasma1", "plasma2", "plasma3"),
    "purple": ("purple1", "purple2", "purple3"),
    "glass": ("cyan1", "cyan2", "cyan3"),
    "leather": ("wood3", "wood4", "wood5"),
}


def _mask(shape, ox, oy, kx, ky, w, h):
    m = Canvas(w, h)
    X = lambda x: ox + x * kx
    Y = lambda y: oy + y * ky
    kind = shape[0]
    if kind == "rect":
        _, x0, y0, x1, y1 = shape
        a, b = int(math.floor(X(x0) + 0.5)), int(math.floor(X(x1) + 0.5))
        c, d = int(math.floor(Y(y0) + 0.5)), int(math.floor(Y(y1) + 0.5))
        m.rect(a, c, max(a, b), max(c, d), "white")
    elif kind == "poly":
        m.poly([(X(x) + 0.5, Y(y) + 0.5) for x, y in shape[1]], "white")
        # thin polygons must not vanish when shrunk
        for x, y in shape[1]:
            m.set(int(round(X(x))), int(round(Y(y))), "white")
    elif kind == "disc":
        _, cx, cy, r = shape
        m.ellipse(X(cx), Y(cy), max(0.5, r * kx + 0.35), max(0.5, r * ky + 0.35), "white")
    elif kind == "line":
        _, x0, y0, x1, y1, wd = shape
        m.line(X(x0), Y(y0), X(x1), Y(y1), "white", max(1, int(round(wd * min(kx, ky)))))
    elif kind == "px":
        _, x, y = shape
        m.set(int(round(X(x))), int(round(Y(y))), "white")
    return m


def _rod(cv, shape, mat, ox, oy, kx, ky):
    """A shaft (tool handle): parallel lines light, mid, dark, so steps don't stripe."""
    _, x0, y0, x1, y1, wd = shape
    lo, mid, dk = MATERIALS[mat]
    t = max(2, int(round(wd * ky)))
    tones = [lo] + [mid] * (t - 2) + [dk] if t > 2 else [lo, dk]
    for i, tone in enumerate(tones):
        off = i - t // 2
        cv.line(ox + x0 * kx, oy + y0 * ky + off, ox + x1 * kx, oy + y1 * ky + off, tone)


def render(parts, w, h, ox, oy, kx=1.0, ky=1.0, outline="ink"):
    """Draws parts = [(shape, material or colour name, flags...)] into a new canvas."""
    cv = Canvas(w, h)
    for p in parts:
        shape, mat = p[0], p[1]
        if shape[0] == "rod":
            _rod(cv, shape, mat, ox, oy, kx, ky)
            continue
        flat = len(p) > 2 and "flat" in p[2]
        m = _mask(shape, ox, oy, kx, ky, w, h)
        if mat in MATERIALS:
            lo, mid, dk = MATERIALS[mat]
        else:
            lo = mid = dk = mat
        for y in range(h):
            for x in range(w):
                if not m.opaque(x, y):
                    continue
                colour = mid
                if not flat:
                    if not m.opaque(x, y - 1):
                        colour = lo
                    elif not m.opaque(x, y + 1):
                        colour = dk
                cv.set(x, y, colour)
    if outline:
        cv.outline(outline)
    return cv
