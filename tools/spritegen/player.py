"""The farmer: straw hat, red shirt, denim overalls. Six frames per sprite:
0-3 running, 4 airborne, 5 standing; facing right (the game mirrors it).
Frame 32x48, feet on row 47, origin (16, 47)."""
from canvas import Canvas

W, H = 32, 48

CMAP = {
    "K": "ink", "Y": "straw1", "y": "straw2", "u": "straw3", "U": "straw4",
    "r": "red2", "R": "red3", "S": "skin1", "s": "skin2", "z": "skin3",
    "n": "wood3", "N": "wood4", "e": "ink", "b": "red1",
    "p": "red1", "P": "red2", "q": "red3", "B": "blue1", "d": "blue2", "D": "blue3", "E": "blue4",
    "o": "straw1", "w": "wood3", "W": "wood4", "V": "wood5", "h": "white",
}

# Rows 5..19: hat and face, seen from the front, turned to the right.
HEAD_FRONT = [
    "..............yYYy..............",
    "...........uyyYYYYYy............",
    "..........uyyyyYYYYYy...........",
    "..........uyyyyyyyYYy...........",
    "..........RRrrrrrrrrR...........",
    "......uuyyyyyyyyyyyyyyYy........",
    ".....uyyyyyyyyyyyyyyyyyyyy......",
    "......Uuuuuuuuuuuuuuuuuuu.......",
    ".........NNnzzssssssssz.........",
    ".........NnsSSSSSSeSSSeS........",
    ".........NnzSSSSSSeSSSeS........",
    ".........NnsSSSSSSSSSSSSs.......",
    ".........NnSSSSbSSSSSsSS........",
    "..........NsSSSSSSSzzSS.........",
    "...........sssssSSSSss..........",
]

# Rows 5..19 from behind: the hat's crown, the back of the head and neck.
HEAD_BACK = [
    "..............yYYy..............",
    "...........uyyYYYYYy............",
    "..........uyyyyYYYYYy...........",
    "..........uyyyyyyyYYy...........",
    "..........RRrrrrrrrrR...........",
    "......uuyyyyyyyyyyyyyyYy........",
    ".....uyyyyyyyyyyyyyyyyyyyy......",
    "......Uuuuuuuuuuuuuuuuuuu.......",
    ".........NNNnnnnnnnnnnN.........",
    ".........NNnnnnnnnnnnnNs........",
    ".........NNnnnnnnnnnnnNS........",
    ".........NNNnnnnnnnnnNNs........",
    "..........NNNNnnnnnNNNs.........",
    "...........zsssssssssz..........",
    "............ssssssss............",
]

# Rows 20..34: the torso with the arms hanging (bare-handed).
TORSO_FRONT = [
    "...........PpppzsspppP..........",
    "........PppppdBBBBdppppP........",
    ".......PPpppPdBoBBoBdpppPP......",
    ".......PqPppPdBBBBBBdPppqP......",
    ".......PqPpPPdBBBBBBdPPpqP......",
    ".......sqPpPPdBBBBBBdPPpqs......",
    ".......SsqppDdBBBBBBddppsS......",
    ".......SsqpDddBBdBBBdddpSs......",
    ".......SSsdddBBBBBBBBdddSS......",
    "........ssDddBBBBBBBBBdDs.......",
    "..........DdBBBBBBBBBBdD........",
    "..........DddBBBBBBBBddD........",
    "..........DDddddddddddDD........",
    "..........DDdddddEddddDD........",
    "..........DDddddEEEdddDD........",
]

TORSO_BACK = [
    "...........PpppssspppP..........",
    "........PppppPdddddPppppP.......",
    ".......PPpppPPdDddDdPPpppP......",
    ".......PqPppPPPdDDdPPPppqP......",
    ".......PqPpPPPPdDDdPPPPpqP......",
    ".......sqPpPPPdDddDdPPPpqs......",
    ".......SsqpPPdDdddddDdPpsS......",
    ".......SsqpDDdddddddddDpSs......",
    ".......SSsDddddddddddddDSS......",
    "........ssDddddddddddddDs.......",
    "..........DddddddddddddD........",
    "..........DddWddddddWddD........",
    "..........DDddddddddddDD........",
    "..........DDdddddEddddDD........",
    "..........DDddddEEEdddDD........",
]


def _stamp(cv, rows, y0, dy=0):
    cv.template(rows, 0, y0 + dy, CMAP)


def _erase_arms(cv, y0, dy):
    """Clears the hanging arms (columns left and right of the body) for other poses."""
    for y in range(y0 + dy, y0 + dy + 11):
        for x in list(range(0, 10)) + list(range(23, 32)):
            cv.px[x, y] = (0, 0, 0, 0)


def _leg(cv, hip_x, ankle_dx, lift, near, back):
    """One overall leg from the hip (row 34) to the boot, plus the boot."""
    shade = "blue3" if near else "blue4"
    main = "blue2" if near else "blue3"
    ankle_y = 44 - lift
    top = 34
    for y in range(top, ankle_y + 1):
        t = (y - top) / max(1, ankle_y - top)
        x = round(hip_x + ankle_dx * t)
        cv.rect(x, y, x + 3, y, main)
        cv.set(x + (3 if back else 0), y, shade)
    x = hip_x + ankle_dx
    # boot: toe points the way the farmer faces (right), or is hidden from behind
    by = ankle_y + 1
    if back:
        cv.rect(x, by, x + 3, by + 2, "wood4")
        cv.hline(x, x + 3, by, "wood3")
        cv.hline(x, x + 3, by + 2, "wood5")
    else:
        cv.rect(x, by, x + 4, by + 2, "wood3")
        cv.hline(x, x + 4, by, "wood2")
        cv.hline(x, x + 4, by + 2, "wood5")
        cv.set(x + 4, by, "wood3")


# (far leg dx, far lift, near leg dx, near lift, body bob)
POSES = [
    (-3, 0, 3, 1, 0),
    (0, 2, 0, 0, -1),
    (3, 1, -3, 0, 0),
    (0, 0, 0, 2, -1),
    (-2, 3, 2, 2, -1),
    (0, 0, 0, 0, 0),
]


def _limb(cv, pts, width, fill, shade):
    """A bent limb along a polyline of (x, y) points, with a shaded edge."""
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            cv.rect(x, y, x + width - 1, y, fill)
            cv.set(x + width - 1, y, shade)


def _arms_carry(cv, dy, back):
    """Both arms raised beside the hat, hands up where the load sits."""
    for sx in (1, -1):
        # mirrored about x = 15.5: shoulder, elbow out, hand in
        pts = [(8, 22), (5, 15), (7, 5)] if sx == 1 else [(21, 22), (24, 15), (22, 5)]
        pts = [(x, y + dy) for x, y in pts]
        _limb(cv, pts[:2], 3, "red1", "red3")
        _limb(cv, pts[1:], 3, "skin1", "skin2")
        hx, hy = pts[2]
        cv.rect(hx, hy - 2, hx + 2, hy, "skin1")
        cv.set(hx + (2 if sx == 1 else 0), hy - 2, "skin2")


def _arm_out(cv, dy, back):
    """Near arm held out to the right at gun height (row 27); far arm hangs."""
    y = 26 + dy
    cv.rect(22, y - 1, 26, y + 1, "red1")
    cv.hline(22, 26, y + 1, "red3")
    cv.rect(27, y - 1, 29, y + 1, "skin1")
    cv.set(29, y + 1, "skin2")
    cv.set(30, y, "skin1")


def frame(view, arms, pose_i):
    cv = Canvas(W, H)
    fdx, flift, ndx, nlift, bob = POSES[pose_i]
    back = view == "back"
    # far leg first, then the near one over it
    _leg(cv, 11, fdx, flift, near=False, back=back)
    _leg(cv, 16, ndx, nlift, near=True, back=back)
    _stamp(cv, TORSO_BACK if back else TORSO_FRONT, 20, bob)
    if arms != "bare":
        _erase_arms(cv, 20, bob)
    _stamp(cv, HEAD_BACK if back else HEAD_FRONT, 5, bob)
    if arms == "carry":
        _arms_carry(cv, bob, back)
    elif arms == "armed":
        _arm_out(cv, bob, back)
        # the far arm still hangs at the side
        for yy in range(21 + bob, 30 + bob):
            cv.rect(8, yy, 9, yy, "red2" if yy < 26 + bob else "skin2")
    cv.outline("ink")
    return cv


def sprites():
    out = []
    for view in ("front", "back"):
        for arms, tag in (("bare", ""), ("carry", "carry_"), ("armed", "armed_")):
            name = f"spr_player_{tag}{view}"
            frames = [frame(view, arms, i) for i in range(6)]
            out.append((name, frames, (16, 47), (10, 34, 21, 47)))
    return out
