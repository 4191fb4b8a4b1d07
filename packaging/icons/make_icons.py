#!/usr/bin/env python3
"""Draws the game's icon in the hicolor sizes from its own sprites.

The farmer, an alien over his shoulder and the moon on a night sky, at 32x32
pixels, scaled by whole numbers for the large sizes, and as one .ico file for
the Windows executable. The small sizes get a
16x16 drawing of their own (a fruit under the moon), since pixel art cannot be
shrunk. Run with Debian's python3 and python3-pil from the checkout's root:

    /usr/bin/python3 packaging/icons/make_icons.py
"""
import os
from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SPRITES = os.path.join(ROOT, "assets", "sprites")
OUT = os.path.dirname(os.path.abspath(__file__))

SKY = (28, 30, 58, 255)
SKY_LOW = (44, 40, 78, 255)
FIELD = (70, 52, 40, 255)
MOON = (236, 230, 190, 255)
EDGE = (12, 12, 24, 255)


def frame(name, index, width, height):
    img = Image.open(os.path.join(SPRITES, name + ".png")).convert("RGBA")
    return img.crop((index * width, 0, (index + 1) * width, height))


def sky(size):
    """A night sky in a rounded square with a dark edge."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    r = max(2, size // 6)
    d.rounded_rectangle((0, 0, size - 1, size - 1), r, fill=EDGE)
    d.rounded_rectangle((1, 1, size - 2, size - 2), r - 1, fill=SKY)
    d.rectangle((2, size * 2 // 3, size - 3, size - 3), fill=SKY_LOW)
    return img


def clip_to(img, mask):
    """Keeps img only where the rounded background is."""
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.paste(img, (0, 0), mask.split()[3])
    return out


def big():
    img = sky(32)
    d = ImageDraw.Draw(img)
    d.ellipse((22, 3, 28, 9), fill=MOON)
    d.ellipse((20, 2, 25, 7), fill=SKY)  # a crescent
    alien = frame("spr_enemy_planthunter", 0, 28, 40)
    img.alpha_composite(alien.crop((3, 0, 25, 24)), (11, 7))
    farmer = frame("spr_player_front", 5, 32, 48)
    img.alpha_composite(farmer.crop((3, 3, 28, 29)), (0, 8))
    return clip_to(img, sky(32))


def small():
    img = sky(16)
    d = ImageDraw.Draw(img)
    d.ellipse((9, 2, 13, 6), fill=MOON)
    d.ellipse((8, 1, 11, 4), fill=SKY)
    d.rectangle((2, 12, 13, 13), fill=FIELD)
    fruit = frame("spr_item_fruit", 1, 12, 12)
    img.alpha_composite(fruit, (1, 3))
    return clip_to(img, sky(16))


def main():
    art32, art16 = big(), small()
    icons = {}
    for size in (16, 22, 24, 32, 48, 64, 128, 256):
        src = art16 if size < 32 or size == 48 else art32
        scale = max(1, size // src.width)
        art = src.resize((src.width * scale, src.height * scale), Image.NEAREST)
        canvas = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        off = (size - art.width) // 2
        canvas.alpha_composite(art, (off, off))
        canvas.save(os.path.join(OUT, "%d.png" % size), optimize=True)
        icons[size] = canvas
    # The Windows executable's icon: the same drawings, not resampled.
    ico = [icons[s] for s in (16, 24, 32, 48, 64, 128, 256)]
    ico[-1].save(os.path.join(OUT, "nightacre.ico"), sizes=[i.size for i in ico], append_images=ico[:-1])


if __name__ == "__main__":
    main()
