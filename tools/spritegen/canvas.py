"""Pixel-level drawing on RGBA images: the primitives every sprite is built from."""
import math
import random

from PIL import Image

from pal import c

# 4x4 ordered-dither thresholds, for gradients drawn from palette colours only.
BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def col(v):
    """Accepts a palette name, ('name', alpha) or an RGBA tuple."""
    if v is None:
        return None
    if isinstance(v, str):
        return c(v)
    if len(v) == 2 and isinstance(v[0], str):
        return c(v[0], v[1])
    if len(v) == 3:
        return (v[0], v[1], v[2], 255)
    return tuple(v)


class Canvas:
    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.im = Image.new("RGBA", (w, h), col(fill) if fill else (0, 0, 0, 0))
        self.px = self.im.load()

    # --- single pixels -----------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def set(self, x, y, v):
        x, y = int(x), int(y)
        if self.inside(x, y):
            self.px[x, y] = col(v)

    def get(self, x, y):
        if self.inside(x, y):
            return self.px[x, y]
        return (0, 0, 0, 0)

    def opaque(self, x, y):
        return self.get(x, y)[3] > 0

    def blend(self, x, y, v, a):
        """Alpha-composites colour v with strength a (0..1) over the pixel."""
        x, y = int(x), int(y)
        if not self.inside(x, y) or a <= 0:
            return
        r, g, b, _ = col(v)
        pr, pg, pb, pa = self.px[x, y]
        a = min(1.0, a)
        na = a + pa / 255 * (1 - a)
        if na <= 0:
            return
        mixc = lambda s, d: round((s * a + d * (pa / 255) * (1 - a)) / na)
        self.px[x, y] = (mixc(r, pr), mixc(g, pg), mixc(b, pb), round(na * 255))

    # --- shapes ------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, v):
        """Filled rectangle, corners inclusive."""
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.set(x, y, v)

    def frame(self, x0, y0, x1, y1, v):
        self.hline(x0, x1, y0, v)
        self.hline(x0, x1, y1, v)
        self.vline(x0, y0, y1, v)
        self.vline(x1, y0, y1, v)

    def hline(self, x0, x1, y, v):
        for x in range(int(min(x0, x1)), int(max(x0, x1)) + 1):
            self.set(x, y, v)

    def vline(self, x, y0, y1, v):
        for y in range(int(min(y0, y1)), int(max(y0, y1)) + 1):
            self.set(x, y, v)

    def line(self, x0, y0, x1, y1, v, width=1):
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            if width == 1:
                self.set(x0, y0, v)
            else:
                self.disc(x0, y0, (width - 1) / 2, v)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ellipse(self, cx, cy, rx, ry, v):
        """Filled ellipse centred on (cx, cy); half-integer centres give even sizes."""
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            for x in range(int(math.floor(cx - rx)), int(math.ceil(cx + rx)) + 1):
                if rx <= 0 or ry <= 0:
                    continue
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.set(x, y, v)

    def disc(self, cx, cy, r, v):
        self.ellipse(cx, cy, r + 0.35, r + 0.35, v)

    def ring(self, cx, cy, r, v, thick=1.0):
        for y in range(int(cy - r - 2), int(cy + r + 3)):
            for x in range(int(cx - r - 2), int(cx + r + 3)):
                d = math.hypot(x - cx, y - cy)
                if r - thick < d <= r:
                    self.set(x, y, v)

    def poly(self, pts, v):
        """Filled polygon by even-odd scanline over pixel centres."""
        ys = [p[1] for p in pts]
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.set(x, y, v)

    def template(self, rows, x0, y0, cmap, flip=False):
        """Stamps an ASCII picture; '.' and ' ' are transparent, other chars look up cmap."""
        for j, row in enumerate(rows):
            n = len(row)
            for i, ch in enumerate(row):
                if ch in ". ":
                    continue
                xi = (n - 1 - i) if flip else i
                self.set(x0 + xi, y0 + j, cmap[ch])

    # --- whole-image passes ------------------------------------------------
    def outline(self, v="ink", diagonal=False, only_outside=True):
        """Rings every opaque region with a 1-pixel line of colour v."""
        src = [[self.px[x, y][3] > 0 for x in range(self.w)] for y in range(self.h)]
        nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            nb += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if src[y][x]:
                    continue
                for dx, dy in nb:
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < self.w and 0 <= yy < self.h and src[yy][xx]:
                        self.set(x, y, v)
                        break

    def recolor(self, mapping):
        """Replaces exact colours (palette names both sides)."""
        m = {col(k)[:3]: col(v) for k, v in mapping.items()}
        for y in range(self.h):
            for x in range(self.w):
                p = self.px[x, y]
                if p[3] and p[:3] in m:
                    nv = m[p[:3]]
                    self.px[x, y] = (nv[0], nv[1], nv[2], p[3])

    def paste(self, other, x, y):
        """Draws another canvas over this one (normal alpha blending)."""
        self.im.alpha_composite(other.im, (int(x), int(y)))
        self.px = self.im.load()

    def copy(self):
        n = Canvas(self.w, self.h)
        n.im = self.im.copy()
        n.px = n.im.load()
        return n

    def flipped(self):
        n = Canvas(self.w, self.h)
        n.im = self.im.transpose(Image.FLIP_LEFT_RIGHT)
        n.px = n.im.load()
        return n


def dither_pick(x, y, t, a, b):
    """Chooses colour a or b for a blend factor t (0 = a, 1 = b) by ordered dither."""
    return b if t * 16 > BAYER4[y % 4][x % 4] + 0.5 else a


def rng(seed):
    return random.Random(seed)
