"""The one palette every sprite and background is drawn from.

Names are roles, so a sprite module never invents a colour of its own; change a
value here and rerun make_sprites.py to recolour the whole game.
"""

_HEX = {
    # outlines and shadows
    "ink": "1b1423", "ink2": "2e2238",
    "white": "ffffff", "bone": "f4ecd8",
    # cool greys (metal, UI)
    "g1": "e3e6ec", "g2": "b7bdc8", "g3": "8d94a3", "g4": "646b7b", "g5": "454b5a", "g6": "2d313d",
    # skin
    "skin1": "f8d2a8", "skin2": "e2a478", "skin3": "b4704e",
    # straw and gold
    "straw1": "fbe48e", "straw2": "e9bd54", "straw3": "bb8a35", "straw4": "7e5a25",
    # reds
    "red1": "f2665a", "red2": "cf3b3b", "red3": "922535", "red4": "5c1a2b",
    # denim
    "blue1": "86aeea", "blue2": "5580cc", "blue3": "385799", "blue4": "233668",
    # wood
    "wood1": "dda46a", "wood2": "b87d46", "wood3": "8c5733", "wood4": "603a23", "wood5": "3e2519",
    # grass greens
    "grn0": "c2e67a", "grn1": "94cc55", "grn2": "68ad40", "grn3": "4a8e36", "grn4": "326d2e",
    "grn5": "224e26", "grn6": "15321f",
    # tilled soil
    "soil1": "8d603d", "soil2": "6f4930", "soil3": "543524", "soil4": "3b2519",
    # dirt path
    "dirt1": "dcb57e", "dirt2": "bd935f", "dirt3": "977341",
    # aliens
    "alien1": "d2dccb", "alien2": "a2b09c", "alien3": "748370", "alien4": "4c5a52",
    "hulk1": "a9b6d6", "hulk2": "7686b0", "hulk3": "4f5c88", "hulk4": "333c60",
    "rust1": "e09a6a", "rust2": "b86a44", "rust3": "80452e", "rust4": "52291e",
    # plasma and light
    "plasma1": "efffd0", "plasma2": "a4ff74", "plasma3": "42da52", "plasma4": "1c8c3c",
    "cyan1": "eaffff", "cyan2": "94f2ff", "cyan3": "40c2e2", "cyan4": "2079aa",
    "pink1": "ffa6da", "pink2": "ff4fb0", "pink3": "c8287e",
    "purple1": "c690e2", "purple2": "8d5cba", "purple3": "5c3c8a", "purple4": "36235a",
    # sky
    "night1": "3d4d84", "night2": "2b3564", "night3": "1d2346", "night4": "12162e", "night5": "0b0d1c",
    "dusk1": "f2a472", "dusk2": "d5728a", "dusk3": "8f5190",
    "moon1": "fdf8e4", "moon2": "e4dcc0", "moon3": "bcb294",
    # accents
    "yellow": "ffe36a", "orange": "f69c3c", "lime": "7ef04a",
    # paper
    "paper1": "f5e9c8", "paper2": "e8d5a8", "paper3": "cfb27e", "paper4": "a58551", "paper5": "7a5e36",
}

PAL = {k: (int(v[0:2], 16), int(v[2:4], 16), int(v[4:6], 16)) for k, v in _HEX.items()}


def c(name, alpha=255):
    """RGBA tuple of a palette colour."""
    r, g, b = PAL[name]
    return (r, g, b, alpha)


def mix(a, b, t):
    """Blend of two palette colours, for the rare soft effect (glows, fades)."""
    ra, ga, ba = PAL[a]
    rb, gb, bb = PAL[b]
    return (round(ra + (rb - ra) * t), round(ga + (gb - ga) * t), round(ba + (bb - ba) * t), 255)
