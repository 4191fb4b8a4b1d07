#!/usr/bin/env python3
"""Looks at an `xwd` dump of the X screen (24-bit colour, 24 or 32 bits a pixel)
read from stdin, within the rectangle X Y W H:

  xwd_png.py png OUT.png X Y W H    writes it as a PNG
  xwd_png.py mean X Y W H           prints its mean brightness (0-255)
  xwd_png.py crc X Y W H            prints a checksum of its pixels, to see it change
  xwd_png.py red X Y W H            prints the share of its pixels that are plainly red
  xwd_png.py picture X Y W H N      prints the box of its non-black pixels
                                    ("x y w h") and the share of N x N blocks,
                                    counted from the box's corner, of one colour

The window tests use it to see what the player sees. Only the rectangle is
decoded, a row at a time with slices, so a look at a large screen stays quick.
An empty or cut-off capture is said so, with exit 1."""
import array
import operator
import struct
import sys
import zlib


def fail(message):
    print("xwd_png: " + message, file=sys.stderr)
    sys.exit(1)


def read_xwd(data, x, y, w, h):
    """The rectangle as rows of 32-bit pixels whose bytes are R, G, B, 0."""
    if len(data) < 100:
        fail("the capture is empty or cut off (%d bytes)" % len(data))
    f = struct.unpack(">25I", data[0:100])
    header_size, width, height = f[0], f[4], f[5]
    byte_order, bpp, line, ncolors = f[7], f[11], f[12], f[19]
    if bpp not in (24, 32):
        fail("expected 24 or 32 bits a pixel, got %d" % bpp)
    if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > width or y + h > height:
        fail("the rectangle %d %d %d %d is not inside the %dx%d screen" % (x, y, w, h, width, height))
    start = header_size + 12 * ncolors
    if len(data) < start + line * height:
        fail("the capture is cut off (%d bytes of %d)" % (len(data), start + line * height))
    step = bpp // 8

    def offset(mask):  # the byte of a pixel that holds the channel
        byte = (mask.bit_length() - 8) // 8
        return byte if byte_order == 0 else step - 1 - byte

    channels = [offset(m) for m in f[14:17]]
    rows = []
    for row in range(y, y + h):
        base = start + row * line + step * x
        raw = data[base:base + step * w]
        rgb0 = bytearray(4 * w)
        for k, c in enumerate(channels):
            rgb0[k::4] = raw[c::step]
        rows.append(array.array("I", bytes(rgb0)))
    return rows


def write_png(path, rows):
    width, height = len(rows[0]), len(rows)
    raw = bytearray()
    for r in rows:
        b = r.tobytes()
        rgb = bytearray(3 * width)
        for k in range(3):
            rgb[k::3] = b[k::4]
        raw += b"\0" + rgb

    def chunk(kind, body):
        c = struct.pack(">I", len(body)) + kind + body
        return c + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
        out.write(chunk(b"IEND", b""))


def red(rows):
    n = 0
    for r in rows:
        b = r.tobytes()
        n += sum(1 for i in range(0, len(b), 4) if b[i] > 160 and b[i + 1] < 70 and b[i + 2] < 70)
    return n / float(len(rows) * len(rows[0]))


def mean(rows):
    return sum(sum(r.tobytes()) for r in rows) / (3.0 * len(rows) * len(rows[0]))


# Bytes of 9 and more are lit: a pixel is lit where any channel is above 8.
LIT = bytes(0 if v <= 8 else 1 for v in range(256))


def picture(rows, n):
    lit = [r.tobytes().translate(LIT) for r in rows]
    ys = [y for y, b in enumerate(lit) if 1 in b]
    if not ys:
        return (0, 0, 0, 0), 0.0
    firsts = [lit[y].find(1) // 4 for y in ys]
    lasts = [lit[y].rfind(1) // 4 for y in ys]
    bx, by = min(firsts), ys[0]
    bw, bh = max(lasts) - bx + 1, ys[-1] - by + 1
    even = total = 0
    blocks = bw // n
    for y in range(by, by + bh - n + 1, n):
        corner = rows[y][bx:bx + blocks * n:n]
        same = -1  # a bit a block, cleared where one of its pixels differs from its corner
        for j in range(n):
            for i in range(n):
                other = rows[y + j][bx + i:bx + blocks * n:n]
                same &= int.from_bytes(bytes(map(operator.eq, corner, other)), "big")
        even += bin(same).count("1")
        total += blocks
    return (bx, by, bw, bh), (even / total if total else 0.0)


def main():
    if len(sys.argv) < 2:
        fail("usage: xwd_png.py png|mean|crc|red|picture ...")
    mode, args = sys.argv[1], sys.argv[2:]
    need = {"png": 5, "mean": 4, "crc": 4, "red": 4, "picture": 5}
    if mode not in need:
        fail("unknown mode " + mode)
    if len(args) != need[mode]:
        fail("%s takes %d arguments, got %d" % (mode, need[mode], len(args)))
    numbers = args[1:] if mode == "png" else args
    try:
        numbers = [int(v) for v in numbers]
    except ValueError:
        fail("not a number in " + " ".join(args))
    data = sys.stdin.buffer.read()
    rows = read_xwd(data, *numbers[0:4])
    if mode == "png":
        write_png(args[0], rows)
    elif mode == "mean":
        print("%.1f" % mean(rows))
    elif mode == "red":
        print("%.4f" % red(rows))
    elif mode == "crc":
        print("%08x" % zlib.crc32(b"".join(r.tobytes() for r in rows)))
    else:
        box, even = picture(rows, numbers[4])
        print("%d %d %d %d %.4f" % (box + (even,)))


if __name__ == "__main__":
    main()
