#!/usr/bin/env python3
"""Looks at an `xwd` dump of the X screen (24-bit colour, 24 or 32 bits a pixel)
read from stdin, within the rectangle X Y W H:

  xwd_png.py png OUT.png X Y W H    writes it as a PNG
  xwd_png.py mean X Y W H           prints its mean brightness (0-255)
  xwd_png.py picture X Y W H N      prints the box of its non-black pixels
                                    ("x y w h") and the share of N x N blocks,
                                    counted from the box's corner, of one colour

The window tests use it to see what the player sees."""
import struct
import sys
import zlib


def read_xwd(data):
    header_size = struct.unpack(">I", data[0:4])[0]
    f = struct.unpack(">25I", data[0:100])
    width, height = f[4], f[5]
    byte_order, bpp, line = f[7], f[11], f[12]
    ncolors = f[19]
    if bpp not in (24, 32):
        raise SystemExit("xwd_png: expected 24 or 32 bits a pixel, got %d" % bpp)
    red_mask = f[14]
    step = bpp // 8
    pixels = data[header_size + 12 * ncolors:]
    fmt = "<I" if byte_order == 0 else ">I"
    rows = []
    for y in range(height):
        row = bytearray()
        base = y * line
        for x in range(width):
            p = base + step * x
            v = struct.unpack_from(fmt, pixels, p)[0] if step == 4 else (
                int.from_bytes(pixels[p:p + 3], "little" if byte_order == 0 else "big"))
            if red_mask == 0xFF0000:
                row += bytes(((v >> 16) & 255, (v >> 8) & 255, v & 255))
            else:
                row += bytes((v & 255, (v >> 8) & 255, (v >> 16) & 255))
        rows.append(row)
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(r) for r in rows)

    def chunk(kind, body):
        c = struct.pack(">I", len(body)) + kind + body
        return c + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def crop(rows, x, y, w, h):
    return [r[3 * x:3 * (x + w)] for r in rows[y:y + h]]


def picture(rows, n):
    h, w = len(rows), len(rows[0]) // 3
    lit = lambda r, x: r[3 * x] > 8 or r[3 * x + 1] > 8 or r[3 * x + 2] > 8
    ys = [y for y in range(h) if any(lit(rows[y], x) for x in range(0, w, 2))]
    if not ys:
        return (0, 0, 0, 0), 0.0
    xs = [x for x in range(w) if any(lit(rows[y], x) for y in range(ys[0], ys[-1] + 1, 4))]
    bx, by, bw, bh = xs[0], ys[0], xs[-1] - xs[0] + 1, ys[-1] - ys[0] + 1
    even = total = 0
    for y in range(by, by + bh - n + 1, n):
        for x in range(bx, bx + bw - n + 1, n):
            first = rows[y][3 * x:3 * x + 3]
            total += 1
            even += all(rows[y + j][3 * (x + i):3 * (x + i) + 3] == first for j in range(n) for i in range(n))
    return (bx, by, bw, bh), (even / total if total else 0.0)


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    _, _, rows = read_xwd(sys.stdin.buffer.read())
    if mode == "png":
        x, y, w, h = (int(v) for v in args[1:5])
        write_png(args[0], w, h, crop(rows, x, y, w, h))
    elif mode == "mean":
        x, y, w, h = (int(v) for v in args[0:4])
        part = crop(rows, x, y, w, h)
        print("%.1f" % (sum(sum(r) for r in part) / (3.0 * w * h)))
    elif mode == "picture":
        x, y, w, h, n = (int(v) for v in args[0:5])
        box, even = picture(crop(rows, x, y, w, h), n)
        print("%d %d %d %d %.4f" % (box + (even,)))
    else:
        raise SystemExit("xwd_png: unknown mode " + mode)


if __name__ == "__main__":
    main()
