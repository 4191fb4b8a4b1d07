#!/usr/bin/env python3
"""Turns an `xwd` dump (24-bit colour, 24 or 32 bits a pixel) into a PNG, optionally
cropped: xwd_png.py OUT.png [X Y W H] < dump.xwd. The window tests use it to look
at what the X server shows."""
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


def main():
    width, height, rows = read_xwd(sys.stdin.buffer.read())
    if len(sys.argv) == 6:
        x, y, w, h = (int(v) for v in sys.argv[2:6])
        rows = [r[3 * x:3 * (x + w)] for r in rows[y:y + h]]
        width, height = w, h
    write_png(sys.argv[1], width, height, rows)


if __name__ == "__main__":
    main()
