"""The pictures of the board pieces: one drawing function per piece.

All coordinates are tile units (0..32).  Colours come from the theme, so a
tileset only changes the palette (and a few shapes) of the pieces it
replaces.  Colour families: stone greys for walls, warm wood for things that
move when pushed, gold for chests, blue for water, yellow for electricity,
red for lasers and fire, purple for monsters, teal for switches.
"""
import math

from PIL import Image, ImageDraw

from artlib import INK, Pen, alpha, mix, rgb, shade

THEMES = {
    "": dict(stone="#8d939e", stone_hi="#b9bec7", stone_lo="#666c78", mortar="#5a606b",
             push="#c9a46a", wood="#b87838", obsidian="#2d2540", water="#3f7fd6",
             water_hi="#8fc4ff", shore="#e3cf96", ice="#c6ecf7", slant="#7f96b2",
             snow=False, pumpkin=False, ball="#2a2a36", spider="#3a2a4a", ladder=False),
    "winter": dict(stone="#93a3b8", stone_hi="#d7e2ee", stone_lo="#6b7b91", mortar="#5f6f85",
                   push="#c8b48e", wood="#a8743f", obsidian="#26324a", water="#4a86b8",
                   water_hi="#d8f0ff", shore="#f4f8fc", ice="#d4f4ff", slant="#8fb0cf",
                   snow=True, pumpkin=False, ball="#f2f6fb", spider="#3a2a4a", ladder=False),
    "halloween": dict(stone="#5e5468", stone_hi="#857a90", stone_lo="#3e3548", mortar="#352d3e",
                      push="#e08a2c", wood="#7a4a2a", obsidian="#1c1024", water="#3a5f52",
                      water_hi="#7fbf9f", shore="#7a6a4a", ice="#b8d8e0", slant="#6d5a80",
                      snow=False, pumpkin=True, ball="#1a1a22", spider="#e07a20", ladder=False),
    "cave": dict(stone="#8a6e52", stone_hi="#b0916f", stone_lo="#5e4a36", mortar="#4e3d2c",
                 push="#b89a70", wood="#8a5a30", obsidian="#24303a", water="#2f5f7a",
                 water_hi="#6faac8", shore="#6e5a44", ice="#a9d4e0", slant="#7a7468",
                 snow=False, pumpkin=False, ball="#303036", spider="#7a5a9a", ladder=True),
}
T = dict(THEMES[""])


def set_theme(name):
    T.clear()
    T.update(THEMES[name])


GOLD = "#f2c230"
DIRV = {"up": (0, -1), "right": (1, 0), "down": (0, 1), "left": (-1, 0)}

# Pixel art for the 8-pixel previews of pieces whose direction matters; all
# drawn pointing right and turned.
G_ARROW = ["........",
           "....t...",
           "....tt..",
           "#aaattt.",
           "#aaattt.",
           "....tt..",
           "....t...",
           "........"]
G_CHEVRON = ["........",
             "#...#...",
             "##..##..",
             "###.###.",
             "###.###.",
             "##..##..",
             "#...#...",
             "........"]
G_BIG_ARROW = ["........",
               "...#....",
               "...##...",
               ".#####..",
               ".#####..",
               "...##...",
               "...#....",
               "........"]
G_LASER = ["........",
           ".####...",
           ".#oo##..",
           ".#oorrr.",
           ".#oorrr.",
           ".#oo##..",
           ".####...",
           "........"]


def turn_of(d):
    return {(1, 0): 0, (0, 1): 1, (-1, 0): 2, (0, -1): 3}[tuple(d)]

# ---------------------------------------------------------------- the owl


def owl(p, eyes="open", pickaxe=False, wings=0, dy=0, tint=None):
    """The player: a round brown owl seen from the front."""
    body = rgb("#8a5a34") if tint is None else rgb(tint)
    belly = shade(body, 1.55)
    y = dy
    # ear tufts
    p.poly([(7, 8 + y), (9, 2 + y), (13, 7 + y)], body)
    p.poly([(25, 8 + y), (23, 2 + y), (19, 7 + y)], body)
    # wings behind the body
    if wings:
        p.poly([(6, 14 + y), (0, 14 + y - wings), (5, 24 + y)], shade(body, 0.8))
        p.poly([(26, 14 + y), (32, 14 + y - wings), (27, 24 + y)], shade(body, 0.8))
    p.ellipse(5, 5 + y, 27, 30 + y, body)
    p.ellipse(10, 15 + y, 22, 28 + y, belly, None)
    # belly feathers
    for fx, fy in ((13, 19), (17, 19), (15, 23), (19, 23), (12, 23)):
        if 10 < fx < 22:
            p.arc(fx - 2, fy - 1 + y, fx + 2, fy + 2 + y, 20, 160, shade(body, 0.9), 1)
    # face disc and eyes
    p.ellipse(6.5, 6 + y, 25.5, 19 + y, shade(body, 1.3), None)
    if eyes == "dead":
        for cx in (11.5, 20.5):
            p.line([(cx - 3, 9 + y), (cx + 3, 15 + y)], INK, 2)
            p.line([(cx + 3, 9 + y), (cx - 3, 15 + y)], INK, 2)
    else:
        face = shade(body, 1.3)
        for cx in (11.5, 20.5):
            if eyes == "closed":
                # shut eyes: a sleepy curve under a heavy lid
                p.arc(cx - 4, 8.5 + y, cx + 4, 15 + y, 20, 160, INK, 2)
                continue
            p.circle(cx, 12 + y, 4.6, "#ffffff", INK, 1.5)
            if eyes == "open":
                p.circle(cx + 0.5, 12.5 + y, 2.1, INK, None)
                p.circle(cx + 1.2, 11.6 + y, 0.7, "#ffffff", None)
            else:  # half shut
                p.circle(cx + 0.5, 13.5 + y, 1.6, INK, None)
                p.pieslice(cx - 4.6, 7.4 + y, cx + 4.6, 16.6 + y, 180, 360, face, INK, 1.5)
                p.line([(cx - 4.4, 12 + y), (cx + 4.4, 12 + y)], INK, 1.5)
    p.poly([(14, 15 + y), (18, 15 + y), (16, 19.5 + y)], "#f29a2e", INK, 1.2)
    # feet
    p.line([(12, 30 + y), (12, 31.5 + y)], "#f29a2e", 2)
    p.line([(20, 30 + y), (20, 31.5 + y)], "#f29a2e", 2)
    if pickaxe:
        # held in front, on the owl's right: the handle down to the wing tip
        p.line([(19, 29 + y), (27.5, 17 + y)], INK, 4.5)
        p.line([(19, 29 + y), (27.5, 17 + y)], "#c08a4a", 2.8)
        p.poly([(21.5, 17.5 + y), (25.5, 14.5 + y), (29.5, 14.5 + y), (32, 18 + y), (29, 17 + y), (26, 17 + y)],
               "#b8c2cc", INK, 1.3)
        p.ellipse(17, 23 + y, 22, 28 + y, shade(body, 0.85), INK, 1.2)


def player(p, c, r):
    owl(p, pickaxe=(c == 1))


def sleepyowl(p, c, r):
    owl(p, eyes=["open", "half", "closed", "closed"][c], dy=[0, 0.5, 1, 1][c])
    if c >= 2:
        p.text(27, 5, "z", 7 if c == 2 else 9, "#3060c0")
    if c == 3:
        p.text(23, 1.5, "z", 5, "#3060c0")


# ---------------------------------------------------------------- blocks


def stone_block(p, base=None, hi=None, lo=None, bricks=True):
    base = rgb(base or T["stone"])
    hi = rgb(hi or T["stone_hi"])
    lo = rgb(lo or T["stone_lo"])
    p.rect(0.5, 0.5, 31.5, 31.5, base, INK, 1.5, r=3)
    p.poly([(2, 2), (30, 2), (27, 5), (5, 5)], hi, None)
    p.poly([(2, 30), (30, 30), (27, 27), (5, 27)], lo, None)
    p.poly([(2, 2), (5, 5), (5, 27), (2, 30)], shade(hi, 0.95), None)
    p.poly([(30, 2), (27, 5), (27, 27), (30, 30)], shade(lo, 1.05), None)
    if bricks and not p.small:
        m = rgb(T["mortar"])
        p.line([(5, 16), (27, 16)], m, 1)
        p.line([(14, 5), (14, 16)], m, 1)
        p.line([(19, 16), (19, 27)], m, 1)
    if T["snow"]:
        p.poly([(0.5, 8), (3, 2), (10, 0.5), (22, 0.5), (29, 2), (31.5, 8), (26, 9), (22, 7),
                (16, 9.5), (10, 7), (5, 9.5)], "#ffffff", INK, 1.2)


def block(p, c, r):
    if r == 0 and c == 0:
        stone_block(p)
    elif r == 0 and c == 1:
        # a block that moves when pushed: warm stone with push marks
        stone_block(p, T["push"], shade(T["push"], 1.35), shade(T["push"], 0.7), bricks=False)
        for d in DIRV.values():
            p.arrow(16 + d[0] * 8, 16 + d[1] * 8, d[0], d[1], 4, shade(T["push"], 0.5), None, 0, shaft=False)
        p.circle(16, 16, 2.5, shade(T["push"], 0.5), None)
    elif c == 2:
        obsidian(p, r)
    elif r == 0 and c in (3, 4):
        rock_in_sea(p, c - 3)
    elif r == 1 and c in (0, 1):
        block_join(p, c)
    else:
        stone_block(p)


def obsidian(p, variant):
    base = rgb(T["obsidian"])
    p.rect(0.5, 0.5, 31.5, 31.5, base, INK, 1.5, r=3)
    p.poly([(3, 3), (29, 3), (25, 7), (7, 7)], shade(base, 1.5), None)
    facets = [[(7, 9), (16, 14), (12, 25)], [(18, 8), (26, 12), (22, 24)],
              [(6, 18), (14, 10), (24, 22)], [(9, 8), (25, 9), (15, 26)]][variant % 4]
    p.poly(facets, shade(base, 1.25), shade(base, 1.6), 1)
    p.line([(20 + variant, 5), (27, 12 - variant)], (255, 255, 255, 170), 1.5)
    if T["pumpkin"] and not p.small:
        p.circle(10 + 4 * variant, 24 - 2 * (variant % 2), 1.2, "#ff8a1c", None)


def block_join(p, side):
    """Covers a block's side outline so that neighbouring blocks merge."""
    base = rgb(T["stone"])
    x0, x1 = (0, 6) if side == 0 else (26, 32)
    p.rect(x0, 2, x1, 30, base, None, 0)
    p.rect(x0, 2, x1, 5, rgb(T["stone_hi"]), None, 0)
    p.rect(x0, 27, x1, 30, rgb(T["stone_lo"]), None, 0)
    p.line([(x0, 0.8), (x1, 0.8)], INK, 1.5)
    p.line([(x0, 31.2), (x1, 31.2)], INK, 1.5)


def rock_in_sea(p, frame):
    foam = (255, 255, 255, 200)
    p.ellipse(2 - frame, 19 - frame, 30 + frame, 30 + frame, None, foam, 1.5)
    p.poly([(5, 25), (7, 12), (13, 6), (22, 7), (27, 14), (28, 25), (16, 28)], "#8f8a84")
    p.poly([(9, 13), (14, 8), (20, 9), (16, 14)], "#b5b0a8", None)
    p.line([(6, 25), (16, 27.5), (27, 25)], rgb(T["water_hi"]), 2)


def pushblock(p, c, r):
    if c == 0:
        w = rgb(T["wood"])
        if T["pumpkin"]:
            p.ellipse(1, 4, 31, 31, rgb(T["push"]), INK, 1.5)
            for x in (9, 16, 23):
                p.arc(x - 7, 4, x + 7, 31, 100, 260, shade(T["push"], 0.7), 1)
            p.rect(14, 0.5, 18, 6, "#4a7a2a", INK, 1)
            p.poly([(9, 13), (13, 13), (11, 17)], INK, None)
            p.poly([(19, 13), (23, 13), (21, 17)], INK, None)
            p.poly([(9, 21), (23, 21), (20, 25), (16, 23), (12, 25)], INK, None)
            return
        p.rect(1, 1, 31, 31, w, INK, 1.5, r=2)
        p.rect(4, 4, 28, 28, shade(w, 1.15), shade(w, 0.6), 1)
        p.line([(5, 5), (27, 27)], shade(w, 0.6), 3)
        p.line([(27, 5), (5, 27)], shade(w, 0.6), 3)
        for x, y in ((3, 3), (29, 3), (3, 29), (29, 29)):
            p.circle(x, y, 1, "#d8d0c0", None)
        if T["snow"]:
            p.poly([(1, 6), (4, 1), (28, 1), (31, 6), (24, 7), (16, 5), (8, 7)], "#ffffff", INK, 1.2)
    else:
        ice = rgb(T["ice"])
        p.rect(1, 1, 31, 31, alpha(shade(ice, 0.9), 235), shade(ice, 0.45), 1.8, r=3)
        p.poly([(4, 4), (20, 4), (4, 20)], alpha("#ffffff", 170), None)
        p.line([(22, 8), (26, 12)], "#ffffff", 2)
        p.line([(8, 26), (12, 22)], shade(ice, 0.7), 1.5)
        p.line([(14, 27), (27, 14)], shade(ice, 0.7), 1)


# ---------------------------------------------------------------- slanted walls

D_HALF = 5.0  # half the thickness of a slanted wall, in units
CUT = 8.0  # distance from a corner where an unjoined wall end is rounded off
SQ2 = math.sqrt(2)


def _axis(kind):
    """Corner points of a slanted wall's axis: '/' runs from bottom-left to top-right."""
    return ((0, 32), (32, 0)) if kind == "/" else ((0, 0), (32, 32))


def slant_segment(p, a, b, colour):
    """Thick wall from point a to point b with round ends."""
    p.line([a, b], INK, 2 * D_HALF + 3)
    p.circle(a[0], a[1], D_HALF + 1.5, INK, None)
    p.circle(b[0], b[1], D_HALF + 1.5, INK, None)
    p.line([a, b], colour, 2 * D_HALF)
    p.circle(a[0], a[1], D_HALF, colour, None)
    p.circle(b[0], b[1], D_HALF, colour, None)
    # a light stripe along the mirror face
    p.line([a, b], shade(colour, 1.45), 2)


def _cut_point(corner):
    cx, cy = corner
    vx, vy = 16 - cx, 16 - cy
    n = math.hypot(vx, vy)
    return (cx + vx / n * CUT, cy + vy / n * CUT)


def slant_corner(p, corner, colour):
    """Fills a wall from its rounded end into the cell corner so that it meets
    the wall in the next cell (the corner overlays)."""
    cx, cy = corner
    ux, uy = 16 - cx, 16 - cy
    n = math.hypot(ux, uy)
    ux, uy = ux / n, uy / n
    nx, ny = -uy, ux
    a = (cx + ux * (CUT + 2), cy + uy * (CUT + 2))
    e = D_HALF * SQ2
    # the two band edges meet the cell sides
    if cx == 32 and cy == 0:
        s1, s2 = (32 - e, 0), (32, e)
    elif cx == 0 and cy == 32:
        s1, s2 = (0, 32 - e), (e, 32)
    elif cx == 0 and cy == 0:
        s1, s2 = (e, 0), (0, e)
    else:
        s1, s2 = (32, 32 - e), (32 - e, 32)
    pa = (a[0] + nx * D_HALF, a[1] + ny * D_HALF)
    pb = (a[0] - nx * D_HALF, a[1] - ny * D_HALF)
    # order the polygon so that it runs pa, side, corner, side, pb
    def near(q, r):
        return math.hypot(q[0] - r[0], q[1] - r[1])
    if near(pa, s1) > near(pa, s2):
        s1, s2 = s2, s1
    p.poly([pa, s1, (cx, cy), s2, pb], colour, None)
    p.line([pa, s1], INK, 1.5)
    p.line([pb, s2], INK, 1.5)
    p.line([a, (cx + ux * 1, cy + uy * 1)], shade(colour, 1.45), 2)


def slantedwalls(p, c, r):
    col = rgb(T["slant"])
    kind = "/" if c == 0 else "\\"
    a, b = _axis(kind)
    if r == 0:
        slant_segment(p, _cut_point(a), _cut_point(b), col)
    elif r in (1, 2):
        # joined to a door: the wall fills half the cell on the door's side
        if kind == "/":
            tri = [(32, 0), (32, 32), (0, 32)] if r == 1 else [(0, 0), (32, 0), (0, 32)]
        else:
            tri = [(0, 0), (0, 32), (32, 32)] if r == 1 else [(0, 0), (32, 0), (32, 32)]
        p.poly(tri, shade(col, 0.85), INK, 1.5)
        slant_segment(p, _cut_point(a), _cut_point(b), col)
        p.poly(tri, shade(col, 0.85), None)
        p.line([a, b], col, 2 * D_HALF * 0.9)
        p.line([a, b], shade(col, 1.45), 2)
    else:
        # end pieces: (wall kind, joined corner, door side)
        ends = {(3, 0): ("/", (32, 0), "down"), (4, 1): ("/", (0, 32), "up"),
                (3, 1): ("\\", (0, 0), "down"), (4, 0): ("\\", (32, 32), "up"),
                (5, 0): ("/", (0, 32), "right"), (6, 1): ("/", (32, 0), "left"),
                (5, 1): ("\\", (32, 32), "left"), (6, 0): ("\\", (0, 0), "right")}
        _, corner, side = ends[(r, c)]
        dx, dy = DIRV[side]
        edge = (16 + dx * 16, 16 + dy * 16)
        p.line([(16, 16), edge], INK, 2 * D_HALF + 3)
        slant_segment(p, (16, 16), _cut_point(corner), col)
        p.line([(16, 16), edge], col, 2 * D_HALF)
        p.circle(16, 16, D_HALF, col, None)
        p.line([(16, 16), _cut_point(corner)], shade(col, 1.45), 2)


def slantedwalls_corners(p, c, r):
    col = rgb(T["slant"])
    if c == 0:
        corner = (32, 0) if r == 0 else (0, 32)
    else:
        corner = (0, 0) if r == 0 else (32, 32)
    slant_corner(p, corner, col)


# ---------------------------------------------------------------- balls and balloons


def ball(p, c, r):
    b = rgb(T["ball"])
    p.circle(16, 16, 13, b, INK, 1.8)
    if T["snow"]:
        # a snowball: shaded so that it stands out on the white floor
        p.pieslice(4.8, 4.8, 27.2, 27.2, 10, 170, (150, 180, 215, 255), None)
        p.circle(16, 14.8, 10.2, b, None)
    p.circle(11, 11, 3.5, (255, 255, 255, 120), None)
    p.circle(10.5, 10.5, 1.6, (255, 255, 255, 230), None)


def balloon_shape(p, dy=0, colour="#e8413c"):
    p.line([(16, 24 + dy), (15, 28 + dy), (17, 31 + dy)], INK, 1)
    p.ellipse(6, 2 + dy, 26, 24 + dy, colour, INK, 1.6)
    p.poly([(14, 24.5 + dy), (18, 24.5 + dy), (16, 22 + dy)], shade(colour, 0.8), INK, 1)
    p.ellipse(10, 6 + dy, 14, 12 + dy, (255, 255, 255, 170), None)


def balloon(p, c, r):
    balloon_shape(p, [0, -1, -1.5, -1][c])


# ---------------------------------------------------------------- items


def chest_shape(p, open_, glow=False):
    wood = "#9a5b2a"
    band = "#d9a82e"
    if glow:
        p.rect(0.5, 0.5, 31.5, 31.5, (120, 230, 120, 110), "#2f9a45", 1.5, r=5)
    if open_:
        p.rect(3, 4, 29, 14, shade(wood, 0.7), INK, 1.5, r=2)  # raised lid
        p.rect(4, 5, 28, 8, shade(wood, 0.55), None, 0)
        p.rect(3, 13, 29, 29, wood, INK, 1.5, r=2)
        for x, y in ((9, 14), (14, 12.5), (19, 14), (23, 13), (12, 16), (20, 16.5)):
            p.circle(x, y, 3, GOLD, shade(GOLD, 0.6), 1)
        p.poly([(26, 9), (27, 11), (29, 11.5), (27, 12), (26, 14), (25, 12), (23, 11.5), (25, 11)],
               "#ffffff", None)
        p.rect(3, 19, 29, 22, band, INK, 1)
    else:
        p.rect(3, 7, 29, 29, wood, INK, 1.5, r=2)
        p.rect(3, 7, 29, 15, shade(wood, 1.2), INK, 1.5, r=4)
        p.rect(3, 15, 29, 18, band, INK, 1)
        p.rect(13.5, 13, 18.5, 20, "#5a5f66", INK, 1)
        p.circle(16, 16.5, 1, INK, None)
        p.line([(8, 8), (8, 28)], shade(wood, 0.7), 1)
        p.line([(24, 8), (24, 28)], shade(wood, 0.7), 1)
        if T["snow"]:
            p.poly([(3, 11), (5, 6.5), (27, 6.5), (29, 11), (23, 12), (16, 10), (9, 12)], "#ffffff", INK, 1.2)


def chest(p, c, r):
    if c == 0:
        chest_shape(p, True)
    elif c == 1:
        chest_shape(p, False, glow=True)
    else:
        chest_shape(p, False)


def stairs_shape(p):
    p.rect(1, 1, 31, 31, "#6f5a45", INK, 1.5, r=2)
    for i, colr in enumerate(("#a88c6c", "#8c7358", "#6c5843", "#4c3d2e", "#2c231b")):
        m = 3 + i * 2.6
        p.rect(m, m + i * 0.4, 32 - m, 32 - m + i * 0.9, colr, shade(colr, 0.6), 1)
    p.rect(15, 15, 17, 17, "#100c08", None, 0)


def stairs(p, c, r):
    if T["ladder"]:
        # in the caves the way out is a shaft with a ladder
        p.ellipse(2, 2, 30, 30, "#5e4a36", INK, 1.5)
        p.ellipse(5, 5, 27, 27, "#120e0a", None)
        for x in (11, 21):
            p.line([(x, 4), (x, 28)], "#c89a5a", 2.5)
        for y in (8, 13, 18, 23):
            p.line([(11, y), (21, y)], "#c89a5a", 2)
        return
    stairs_shape(p)


def goal(p, c, r):
    g = "#2fa84f"
    p.circle(16, 16, 13, (47, 168, 79, 50), g, 2.5)
    p.circle(16, 16, 7.5, None, g, 2.5)
    p.circle(16, 16, 2.5, g, None)
    for d in DIRV.values():
        p.line([(16 + d[0] * 13, 16 + d[1] * 13), (16 + d[0] * 16, 16 + d[1] * 16)], g, 2.5)


def pickaxe_item(p, cx=16, cy=16, small=False):
    s = 0.6 if small else 1.0
    def P(x, y):
        return (cx + (x - 16) * s, cy + (y - 16) * s)
    p.line([P(8, 26), P(22, 9)], INK, 5 * s + 1)
    p.line([P(8, 26), P(22, 9)], "#b07a40", 3.5 * s)
    head = [P(9, 8), P(16, 4), P(24, 4), P(30, 9), P(25, 8), P(21, 7), P(17, 8)]
    p.poly(head, "#aab3bd", INK, 1.5 * s + 0.5)
    p.line([P(14, 6.5), P(24, 5.5)], "#e6ecf2", 1)


def pickaxe(p, c, r):
    pickaxe_item(p)


def flames(p, phase, scale=1.0, cx=16, base=30):
    def F(pts):
        return [(cx + (x - 16) * scale, base - (30 - y) * scale) for x, y in pts]
    sway = 1.5 if phase else -1.5
    p.poly(F([(4, 30), (5, 18), (9, 21), (10 + sway, 8), (15, 15), (16 + sway, 2), (21, 13),
              (23 + sway, 9), (24, 19), (27, 16), (28, 30)]), "#e8442a", INK, 1.5)
    p.poly(F([(8, 30), (9, 22), (12, 24), (14 + sway, 14), (17, 19), (20 + sway, 12), (21, 22),
              (24, 21), (24, 30)]), "#f79a26", None)
    p.poly(F([(12, 30), (13, 25), (16 + sway, 19), (19, 25), (20, 30)]), "#ffe45a", None)


def fire(p, c, r):
    p.ellipse(3, 26, 29, 31.5, "#5a4030", INK, 1)
    flames(p, c)


def hole(p, c, r):
    p.ellipse(2, 4, 30, 29, "#6b5440", INK, 1.5)
    p.ellipse(5, 7, 27, 27, "#0c0a08", None)
    p.arc(5, 7, 27, 27, 180, 360, "#2a221a", 2)


def ice_tile(p, c, r):
    ice = rgb(T["ice"])
    if r == 0:
        p.rect(0, 0, 32, 32, ice, None, 0)
        for i, (x, y) in enumerate(((6, 8), (20, 20), (24, 6), (10, 24))):
            p.line([(x, y + 4), (x + 4, y)], shade(ice, 1.5), 1.5)
        sx, sy = ((9, 9), (22, 21))[c % 2]
        p.poly([(sx, sy - 4), (sx + 1, sy - 1), (sx + 4, sy), (sx + 1, sy + 1), (sx, sy + 4),
                (sx - 1, sy + 1), (sx - 4, sy), (sx - 1, sy - 1)], "#ffffff", None)
    else:
        dx, dy = [(0, -1), (1, 0), (0, 1), (-1, 0)][c % 4]
        edge = shade(ice, 0.55)
        if dx == 0:
            y0 = 0 if dy < 0 else 29
            p.rect(0, y0, 32, y0 + 3, edge, None, 0)
        else:
            x0 = 0 if dx < 0 else 29
            p.rect(x0, 0, x0 + 3, 32, edge, None, 0)


# ---------------------------------------------------------------- monsters


def spider_shape(p, facing, frame, colour=None):
    colour = colour or T["spider"]
    dx, dy = DIRV[facing]
    # legs: four each side, perpendicular to the facing
    px, py = -dy, dx
    for i, t in enumerate((-6, -2, 2, 6)):
        off = (2 if (i + frame) % 2 else -2)
        for side in (-1, 1):
            x0, y0 = 16 + dx * t + px * 5 * side, 16 + dy * t + py * 5 * side
            kx, ky = 16 + dx * (t * 1.4 + off) + px * 11 * side, 16 + dy * (t * 1.4 + off) + py * 11 * side
            ex, ey = 16 + dx * (t * 1.8 + off) + px * 15 * side, 16 + dy * (t * 1.8 + off) + py * 15 * side
            p.line([(x0, y0), (kx, ky), (ex, ey)], INK, 1.8)
    p.circle(16 - dx * 4, 16 - dy * 4, 8, colour, INK, 1.5)
    p.circle(16 + dx * 5, 16 + dy * 5, 5, shade(colour, 1.3), INK, 1.5)
    p.circle(16 - dx * 4 - px * 2, 16 - dy * 4 - py * 2, 2, shade(colour, 1.6), None)
    if facing != "up":
        for s in (-1, 1):
            p.circle(16 + dx * 7 + px * 2 * s, 16 + dy * 7 + py * 2 * s, 1.3, "#ff3030", None)


def spider(p, c, r):
    spider_shape(p, ["down", "up", "left", "right"][c], r)


def spikeball(p, cx, cy, rad, spikes, turn=0, lean=None, colour="#8e3cc8"):
    pts = []
    for i in range(spikes * 2):
        a = math.radians(turn + i * 180 / spikes)
        rr = rad + 5 if i % 2 == 0 else rad
        if lean is not None and i % 2 == 0:
            dot = math.cos(a) * lean[0] + math.sin(a) * lean[1]
            rr += 3 * max(0, dot)
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    p.poly(pts, shade(colour, 0.75), INK, 1.5)
    p.circle(cx, cy, rad, colour, INK, 1.5)


def spike(p, c, r):
    if r == 0:
        spikeball(p, 16, 16, 8.5, 8, 22.5 * c)
        for s in (-1, 1):
            p.circle(16 + 3.2 * s, 15, 2, "#ffffff", None)
            p.circle(16 + 3.2 * s, 15.5, 1, INK, None)
    else:
        d = DIRV[["down", "left", "up", "right"][c]]
        px, py = -d[1], d[0]
        # speed lines behind the charging monster
        for k in (-5, 0, 5):
            a = (16 - d[0] * 11 + px * k, 16 - d[1] * 11 + py * k)
            b = (16 - d[0] * (15.5 - abs(k) * 0.3) + px * k, 16 - d[1] * (15.5 - abs(k) * 0.3) + py * k)
            p.line([a, b], (90, 50, 130, 200), 1.5)
        spikeball(p, 16 + d[0] * 2, 16 + d[1] * 2, 8.5, 8, 0, d)
        ex, ey = 16 + d[0] * 5, 16 + d[1] * 5
        px, py = -d[1], d[0]
        for s in (-1, 1):
            p.circle(ex + px * 3 * s, ey + py * 3 * s, 2, "#ffec40", None)
            p.circle(ex + px * 3 * s + d[0], ey + py * 3 * s + d[1], 0.9, INK, None)


def hand(p, c, r):
    skin = "#7fae6a"

    def draw(q):
        q.ellipse(4, 24, 28, 31, "#4a3b30", INK, 1)  # the crack it comes out of
        q.poly([(11, 28), (10, 17), (12, 11), (20, 11), (22, 17), (21, 28)], skin, INK, 1.5)
        for i, x in enumerate((12, 15.5, 19)):
            q.rect(x - 1.6, 3 + (i % 2) * 2, x + 1.6, 13, skin, INK, 1.2, r=1.5)
        q.rect(22, 12, 28, 16, skin, INK, 1.2, r=2)  # thumb
        for x in (12, 15.5, 19):
            q.line([(x - 1, 4.5 + (x > 14 and x < 17) * 2), (x + 1, 4.5 + (x > 14 and x < 17) * 2)], "#e8f0d0", 1)
    if c == 0:
        p.stamp(draw)
    else:
        p.stamp(lambda q: _mirrored(q, draw))


def _mirrored(q, draw):
    """Draw, then mirror left to right (the hand reaching the other way)."""
    tmp = Image.new("RGBA", q.img.size, (0, 0, 0, 0))
    draw(Pen(ImageDraw.Draw(tmp), 0, 0, q.k, q.small, tmp))
    q.img.alpha_composite(tmp.transpose(Image.FLIP_LEFT_RIGHT))


def hawk(p, c, r):
    body = "#8a6a4a"
    lift = [0, 4, 7, 4][c]
    for s in (-1, 1):
        tip = (16 + s * 15, 12 - lift + 4)
        p.poly([(16 + s * 3, 12), tip, (16 + s * 13, 18 - lift * 0.3), (16 + s * 4, 19)],
               shade(body, 0.85), INK, 1.5)
        p.line([(16 + s * 7, 13 - lift * 0.4), (16 + s * 11, 17 - lift * 0.3)], shade(body, 0.6), 1)
    p.poly([(13, 20), (19, 20), (21, 28), (16, 26), (11, 28)], shade(body, 0.75), INK, 1.5)
    p.ellipse(11, 9, 21, 22, body, INK, 1.5)
    p.circle(16, 9, 4.5, "#f0ece4", INK, 1.5)
    p.poly([(14.5, 10), (17.5, 10), (16, 13.5)], "#f2c030", INK, 1)
    p.circle(14.3, 8.2, 0.9, INK, None)
    p.circle(17.7, 8.2, 0.9, INK, None)


def evilblock(p, c, r):
    stone_block(p, "#8c5a5a", "#b08080", "#603a3a", bricks=False)
    if c == 0:
        for s in (-1, 1):
            p.arc(16 + s * 6 - 3, 12, 16 + s * 6 + 3, 16, 20, 160, INK, 1.5)
        p.line([(11, 22), (21, 22)], INK, 1.5)
    else:
        for s in (-1, 1):
            p.poly([(16 + s * 3, 11), (16 + s * 10, 9), (16 + s * 9, 15), (16 + s * 4, 15)], "#ffe040", INK, 1.2)
            p.circle(16 + s * 6.5, 13, 1.3, "#c01010", None)
        p.rect(8, 19, 24, 26, "#2a0a0a", INK, 1.2, r=1)
        for x in (10, 14, 18, 22):
            p.poly([(x - 1.8, 19), (x + 1.8, 19), (x, 22)], "#ffffff", None)


def serpent(p, facing, frame):
    """A sea serpent rising out of the water: neck, crest, head towards its way."""
    green, belly = "#3e9a5a", "#b8d890"
    bob = frame * 1.5
    p.ellipse(3, 22, 29, 31, None, (255, 255, 255, 180), 1.3)
    if facing in ("left", "right"):
        s_ = -1 if facing == "left" else 1
        # a hump behind, then the neck curving up into the head
        p.ellipse(16 - s_ * 12 - 4, 21, 16 - s_ * 12 + 4, 29, green, INK, 1.4)
        neck = [(16 - s_ * 6, 28), (16 - s_ * 7, 18 - bob), (16 - s_ * 2, 11 - bob), (16 + s_ * 3, 12 - bob),
                (16 + s_ * 1, 18 - bob), (16 + s_ * 2, 28)]
        p.poly(neck, green, INK, 1.5)
        p.line([(16 - s_ * 2, 27), (16 - s_ * 3, 19 - bob)], belly, 2)
        hx, hy = 16 + s_ * 5, 11 - bob
        p.ellipse(hx - 7, hy - 5, hx + 7, hy + 4, green, INK, 1.5)
        p.poly([(hx + s_ * 5, hy - 2), (hx + s_ * 12, hy + 1), (hx + s_ * 5, hy + 3)], green, INK, 1.2)
        p.line([(hx + s_ * 3, hy + 1.5), (hx + s_ * 11, hy + 1)], INK, 1)
        p.circle(hx + s_ * 1.5, hy - 1.5, 1.9, "#ffe84a", INK, 0.8)
        p.poly([(hx - s_ * 3, hy - 4), (hx - s_ * 7, hy - 9), (hx - s_ * 5, hy - 3)], "#e0b030", INK, 1)
    else:
        p.ellipse(5, 21, 12, 28, green, INK, 1.4)
        p.ellipse(20, 21, 27, 28, green, INK, 1.4)
        p.rect(11, 14 - bob, 21, 28, green, INK, 1.5, r=4)
        cy = 11 - bob
        p.ellipse(8, cy - 7, 24, cy + 7, green, INK, 1.5)
        for sx in (-1, 1):
            p.poly([(16 + sx * 5, cy - 5), (16 + sx * 10, cy - 11), (16 + sx * 8, cy - 3)], "#e0b030", INK, 1)
        if facing == "down":
            p.line([(12, 21 - bob), (12, 27)], belly, 1.5)
            p.line([(20, 21 - bob), (20, 27)], belly, 1.5)
            for sx in (-1, 1):
                p.circle(16 + sx * 3.5, cy - 1, 1.9, "#ffe84a", INK, 0.8)
            p.arc(11, cy - 1, 21, cy + 5, 20, 160, INK, 1.2)
        else:
            p.line([(16, cy - 6), (16, 26)], shade(green, 0.7), 1.5)


def shark(p, facing, frame):
    dx, dy = DIRV[facing]
    bob = frame * 1.0
    p.ellipse(4, 19, 28, 29, None, (255, 255, 255, 170), 1.2)
    if dx != 0:
        p.poly([(16 - dx * 8, 25), (16 + dx * 2, 7 + bob), (16 + dx * 8, 25)], "#6c7a88", INK, 1.5)
        p.poly([(16 - dx * 8, 25), (16 - dx * 2, 13 + bob), (16 - dx * 1, 25)], "#8a98a6", None)
    else:
        p.poly([(11, 25), (16, 6 + bob + (3 if dy > 0 else 0)), (21, 25)], "#6c7a88", INK, 1.5)
        p.line([(16, 9 + bob), (16, 24)], "#8a98a6", 1.5)
    p.line([(5, 25), (27, 25)], (255, 255, 255, 220), 1.5)


def seamonster(p, c, r):
    facing = ["left", "right", "down", "up"][c]
    if r < 2:
        serpent(p, facing, r)
    else:
        shark(p, facing, r - 2)


def turret_shape(p, glow):
    p.rect(3, 3, 29, 29, "#5a6470", INK, 1.5, r=6)
    p.rect(6, 6, 26, 26, "#778290", INK, 1, r=4)
    for x, y in ((7, 7), (25, 7), (7, 25), (25, 25)):
        p.circle(x, y, 1.2, "#3a424c", None)
    core = mix("#401010", "#ff5020", glow)
    p.circle(16, 16, 7, core, INK, 1.5)
    p.circle(16, 16, 3.5 * (0.5 + glow / 2), mix("#602010", "#ffe070", glow), None)


def turret(p, c, r):
    turret_shape(p, [0.8, 1.0][c])


def fireball_shape(p, d, frame):
    dx, dy = d
    px, py = -dy, dx
    w = 2.5 if frame else -2.5
    # a flickering flame tail behind the ball
    tail = [(16 + dx * 4 + px * 7, 16 + dy * 4 + py * 7),
            (16 - dx * 6 + px * (6 + w), 16 - dy * 6 + py * (6 + w)),
            (16 - dx * 9 + px * 2, 16 - dy * 9 + py * 2),
            (16 - dx * 15 + px * w, 16 - dy * 15 + py * w),
            (16 - dx * 9 - px * 2, 16 - dy * 9 - py * 2),
            (16 - dx * 6 - px * (6 - w), 16 - dy * 6 - py * (6 - w)),
            (16 + dx * 4 - px * 7, 16 + dy * 4 - py * 7)]
    p.poly(tail, "#e8442a", INK, 1.3)
    p.poly([(16 + dx * 4 + px * 4, 16 + dy * 4 + py * 4), (16 - dx * 9 + px * w * 0.5, 16 - dy * 9 + py * w * 0.5),
            (16 + dx * 4 - px * 4, 16 + dy * 4 - py * 4)], "#f79a26", None)
    p.circle(16 + dx * 4, 16 + dy * 4, 7.5, "#f7b030", INK, 1.5)
    p.circle(16 + dx * 5, 16 + dy * 5, 4, "#fff080", None)


def fireball(p, c, r):
    fireball_shape(p, DIRV[["left", "right", "down", "up"][r]], c)


def arrow_shape(p, d, colour="#a06a3a"):
    dx, dy = d
    px, py = -dy, dx
    a, b = (16 - dx * 13, 16 - dy * 13), (16 + dx * 7, 16 + dy * 7)
    p.line([a, b], INK, 4.5)
    p.line([a, b], colour, 2.5)
    # fletching
    for s in (-1, 1):
        p.poly([(16 - dx * 7, 16 - dy * 7), (16 - dx * 14 + px * 6 * s, 16 - dy * 14 + py * 6 * s),
                (16 - dx * 15.5 + px * 2 * s, 16 - dy * 15.5 + py * 2 * s), (16 - dx * 12, 16 - dy * 12)],
               "#d84a3a", INK, 1)
    # head
    p.poly([(16 + dx * 15, 16 + dy * 15), (16 + dx * 5 + px * 6, 16 + dy * 5 + py * 6),
            (16 + dx * 7, 16 + dy * 7), (16 + dx * 5 - px * 6, 16 + dy * 5 - py * 6)],
           "#b8c2cc", INK, 1.5)


def arrows(p, c, r):
    d = {(0, 0): (-1, 0), (1, 0): (1, 0), (0, 1): (0, -1), (1, 1): (0, 1)}[(c, r)]
    if p.small:
        p.glyph(G_ARROW, {"#": "#e8e2d2", "a": "#7a4a20", "t": "#c8d2dc"}, turn_of(d))
        return
    arrow_shape(p, d)


def slantedarrows(p, c, r):
    d = DIRV[["up", "left", "right", "down"][c]]
    if p.small:
        p.glyph(G_ARROW, {"#": "#e8e2d2", "a": "#7a4a20", "t": "#c8d2dc"}, turn_of(d))
        return
    tilt = 20 if r == 0 else -20
    p.stamp(lambda q: arrow_shape(q, d), angle=tilt, scale=0.9)


def arrowpassages(p, c, r):
    p.rect(0.5, 0.5, 31.5, 31.5, "#a09080", INK, 1, r=2)
    slot = "#3a3028"
    if c in (0, 2):
        p.rect(12, 0, 20, 32, slot, None, 0)
        p.line([(12, 0), (12, 32)], "#d8c8b0", 1)
    if c in (1, 2):
        p.rect(0, 12, 32, 20, slot, None, 0)
        p.line([(0, 12), (32, 12)], "#d8c8b0", 1)
    for x, y in ((5, 5), (27, 5), (5, 27), (27, 27)):
        p.circle(x, y, 1.4, "#6a5a48", None)


# ---------------------------------------------------------------- switches


def lever(p, c, r):
    p.rect(6, 20, 26, 29, "#5c6670", INK, 1.5, r=2)
    p.rect(10, 22, 22, 25, "#2a3038", None, 0)
    ang = -40 if c == 0 else 40
    tip = (16 + math.sin(math.radians(ang)) * 16, 23 - math.cos(math.radians(ang)) * 16)
    p.line([(16, 23), tip], INK, 4)
    p.line([(16, 23), tip], "#c0c8d0", 2)
    p.circle(tip[0], tip[1], 3.8, "#e0453a" if c == 0 else "#3ac05a", INK, 1.5)


def plate_shape(p):
    p.rect(2, 2, 30, 30, "#8a949e", INK, 1.5, r=3)
    p.rect(5, 5, 27, 27, "#aab4be", "#6a747e", 1, r=2)
    p.rect(9, 9, 23, 23, "#2bb3a3", INK, 1, r=2)


def plate(p, c, r):
    plate_shape(p)


def pushbutton(p, c, r):
    if r == 0:
        # a round plate showing how many balls it still waits for
        missing = 4 - c
        p.circle(16, 16, 14, "#4a5560", INK, 1.5)
        p.circle(16, 16, 11, "#2bb3a3", INK, 1.2)
        for k in range(missing):
            # one dark socket for each ball still to come
            a = math.radians(-90 + k * 90)
            p.circle(16 + math.cos(a) * 7.5, 16 + math.sin(a) * 7.5, 2.6, "#15403a", "#d8f4f0", 0.8)
        if missing:
            p.text(16, 16.5, str(missing), 9, "#ffffff")
        else:
            p.circle(16, 16, 3.5, GOLD, INK, 1)
    elif c < 4:
        d = DIRV[["right", "left", "down", "up"][c]]
        if p.small:
            p.glyph(["........", "........", "........", ".......#", ".......#", "........", "........",
                     "........"], {"#": "#ffdf40"}, turn_of(d))
            return
        p.arrow(16 + d[0] * 12, 16 + d[1] * 12, d[0], d[1], 4, "#ffdf40", INK, 1.2, shaft=False)


# ---------------------------------------------------------------- doors and bridges


def door_shape(p, vertical, openness):
    """openness 0 = shut, 1 = open; the two halves slide into the posts at
    the ends of the doorway (top and bottom for a vertical door)."""
    def R(x0, y0, x1, y1, **kw):
        if vertical:
            p.rect(x0, y0, x1, y1, **kw)
        else:
            p.rect(y0, x0, y1, x1, **kw)
    post = "#5a5048"
    R(6, 0, 26, 6, fill=post, outline=INK, width=1.5)
    R(6, 26, 26, 32, fill=post, outline=INK, width=1.5)
    half = 10 * (1 - openness)
    if half > 0.5:
        wood = "#b06a30"
        R(8, 6, 24, 6 + half, fill=wood, outline=INK, width=1.5)
        R(8, 26 - half, 24, 26, fill=wood, outline=INK, width=1.5)
        if half > 4:
            for y in (9, 23):
                if 6 < y < 6 + half or 26 - half < y < 26:
                    R(8, y - 1, 24, y + 1, fill="#6a6e74", outline=None, width=0)
        if openness == 0:
            R(12, 14, 20, 18, fill="#2bb3a3", outline=INK, width=1.2)
    else:
        # open: the floor shows, with the track the halves run in
        R(14.5, 6, 17.5, 26, fill=(90, 80, 72, 90), outline=None, width=0)


def door(p, c, r):
    door_shape(p, r == 0, 0 if c == 0 else 1)


def door_anim(p, c, r):
    door_shape(p, r == 0, c / 3.0)


def beamdoor(p, c, r):
    beam_col = (255, 60, 50, 255)
    if c == 1:  # vertical door: beam from the left (row 1) or the right (row 0)
        x0, x1 = (0, 12) if r == 1 else (20, 32)
        p.rect(x0, 13, x1, 19, (255, 80, 60, 120), None, 0)
        p.rect(x0, 14.5, x1, 17.5, beam_col, None, 0)
        p.rect(x0, 15.5, x1, 16.5, "#fff0e0", None, 0)
        xe = 12 if r == 1 else 20
        p.circle(xe, 16, 3, (255, 200, 120, 200), None)
    else:  # horizontal door: beam from above (row 1) or below (row 0)
        y0, y1 = (0, 12) if r == 1 else (20, 32)
        p.rect(13, y0, 19, y1, (255, 80, 60, 120), None, 0)
        p.rect(14.5, y0, 17.5, y1, beam_col, None, 0)
        p.rect(15.5, y0, 16.5, y1, "#fff0e0", None, 0)
        ye = 12 if r == 1 else 20
        p.circle(16, ye, 3, (255, 200, 120, 200), None)


def drawbridge(p, c, r):
    """c0 lowered ... c4 raised; row 0 spans left-right, row 1 up-down."""
    lift = c / 4.0
    wood = "#a8743c"

    def deck(q):
        # drawn for a bridge crossing left to right; the hinge is on the left
        length = 32 - 24 * lift
        q.rect(0, 3, 6, 29, "#6a5a4a", INK, 1.5)  # hinge post
        if length > 6:
            q.rect(0, 5, length, 27, shade(wood, 1 - 0.35 * lift), INK, 1.5)
            n = max(1, int(length // 6))
            for i in range(1, n + 1):
                x = i * length / (n + 1)
                q.line([(x, 6), (x, 26)], shade(wood, 0.6), 1)
            q.line([(0, 9), (length, 9)], shade(wood, 0.75), 1)
            q.line([(0, 23), (length, 23)], shade(wood, 0.75), 1)
        if lift > 0:
            # chains running up to the raised end
            q.line([(2, 4), (length, 5)], "#30302e", 1.2)
            q.line([(2, 28), (length, 27)], "#30302e", 1.2)
        if c == 4:
            q.rect(6, 5, 10, 27, shade(wood, 0.5), INK, 1.5)
    if r == 0:
        p.stamp(deck)
    else:
        p.stamp(deck, angle=90)


# ---------------------------------------------------------------- electricity


def fence(p, c, r):
    live = c < 2
    post = "#6a6e74" if live else "#6e6a66"
    wire = "#ffe23a" if live else "#8a8480"
    if live:
        p.rect(1, 1, 31, 31, (255, 230, 60, 40), None, 0, r=4)
    for x in (3, 29):
        p.rect(x - 2.5, 2, x + 2.5, 30, post, INK, 1.2, r=1)
    for y in (8, 16, 24):
        p.line([(5, y), (27, y)], INK, 2.5)
        p.line([(5, y), (27, y)], wire, 1.3)
    if live:
        off = 0 if c == 0 else 4
        pts = [(6 + off, 4), (10 + off, 12), (8 + off, 14), (14 + off, 20), (12 + off, 22), (18 + off, 30)]
        p.line(pts, (255, 250, 200, 230), 2)
        p.line(pts, "#fff8a0", 1)
    else:
        p.line([(8, 20), (12, 26)], "#8a8480", 1)


def generator_body(p, lit):
    p.rect(2, 4, 30, 30, "#4c5864", INK, 1.5, r=4)
    p.rect(5, 7, 27, 27, "#66737f", INK, 1, r=3)
    p.circle(16, 17, 7, mix("#303438", "#ffe23a", lit), INK, 1.5)
    if lit > 0.5:
        p.poly([(17, 11), (13, 18), (16, 18), (15, 23), (19, 15), (16, 15)], "#fffbe0", None)


def generator(p, c, r):
    if r == 0:
        generator_body(p, 1.0)
        a = 45 + c * 90
        for k in range(2):
            ang = math.radians(a + k * 180)
            p.circle(16 + math.cos(ang) * 11, 17 + math.sin(ang) * 11, 1.8, "#fff6a0", INK, 0.8)
    elif c == 0:
        generator_body(p, 0.0)
        p.line([(12, 14), (20, 20)], "#c0c4c8", 1)
    else:
        generator_body(p, 0.15)


def generator2(p, c, r):
    if c == 2:
        generator_body(p, 0.15)
        return
    generator_body(p, 0.8)
    # the powered sides: right and up (row 0) or left and down (row 1)
    sides = ("right", "up") if r == 0 else ("left", "down")
    for s in sides:
        d = DIRV[s]
        p.arrow(16 + d[0] * 12, 17 + d[1] * 11, d[0], d[1], 4 + c, "#ffe23a", INK, 1, shaft=False)
    for s in ({"right", "up", "left", "down"} - set(sides)):
        d = DIRV[s]
        p.rect(16 + d[0] * 12 - 2, 17 + d[1] * 11 - 2, 16 + d[0] * 12 + 2, 17 + d[1] * 11 + 2, "#30343a", None, 0)


# ---------------------------------------------------------------- lasers

BEAM = (255, 50, 40, 255)
BEAM_GLOW = (255, 90, 70, 110)


def beam_segment(p, a, b, strength=1.0):
    p.line([a, b], alpha(BEAM_GLOW, 110 * strength), 8)
    p.line([a, b], BEAM, 3.5)
    p.line([a, b], (255, 235, 220, int(255 * strength)), 1.2)


def laser(p, c, r):
    d = {(0, 0): (-1, 0), (1, 0): (1, 0), (0, 1): (0, -1), (1, 1): (0, 1)}[(c, r)]
    dx, dy = d
    if p.small:
        p.glyph(G_LASER, {"#": "#2e3038", "o": "#60656f", "r": "#ff3a2a"}, turn_of(d))
        return
    p.rect(5, 5, 27, 27, "#4a4e58", INK, 1.5, r=4)
    p.rect(8, 8, 24, 24, "#60656f", None, 0, r=3)
    # barrel towards the facing
    p.rect(min(16, 16 + dx * 15) - abs(dy) * 4.5, min(16, 16 + dy * 15) - abs(dx) * 4.5,
           max(16, 16 + dx * 15) + abs(dy) * 4.5, max(16, 16 + dy * 15) + abs(dx) * 4.5,
           "#2e3038", INK, 1.5)
    p.circle(16 + dx * 14, 16 + dy * 14, 2.5, "#ff4a3a", None)
    p.circle(16, 16, 5, "#ff4a3a", INK, 1.2)
    p.circle(15, 15, 1.5, "#ffd0c0", None)


def beam(p, c, r):
    s = 1.0 if r == 0 else 0.7
    if c == 0:
        beam_segment(p, (16, 0), (16, 32), s)
    else:
        beam_segment(p, (0, 16), (32, 16), s)


def slantedlasers(p, c, r):
    # c0r0: lower right, c1r0: lower left, c0r1: upper right, c1r1: upper left
    ends = {(0, 0): [(32, 16), (16, 32)], (1, 0): [(0, 16), (16, 32)],
            (0, 1): [(32, 16), (16, 0)], (1, 1): [(0, 16), (16, 0)]}[(c, r)]
    for e in ends:
        beam_segment(p, e, (16, 16))
    p.circle(16, 16, 3, (255, 240, 200, 230), None)


# ---------------------------------------------------------------- water


def sea(p, c, r):
    w = rgb(T["water"])
    hi = rgb(T["water_hi"])
    if r == 0 and c == 0:
        p.rect(0, 0, 32, 32, w, None, 0)
        p.rect(0, 0, 32, 32, None, shade(w, 0.93), 1)
    elif r == 0:
        # wave crests that move between the two frames
        off = 0 if c == 1 else 8
        for y in (6, 16, 26):
            x = (off + y) % 16
            for x0 in (x - 16, x, x + 16):
                p.arc(x0, y - 3, x0 + 10, y + 3, 200, 340, alpha(hi, 200), 1.5)
    elif r == 1:
        if c > 3:
            return
        shore = rgb(T["shore"])
        dx, dy = [(0, -1), (1, 0), (0, 1), (-1, 0)][c]
        if dx == 0:
            y0, y1 = (0, 5) if dy < 0 else (27, 32)
            p.rect(0, y0, 32, y1, shore, None, 0)
            yl = y1 if dy < 0 else y0
            p.line([(0, yl), (32, yl)], (255, 255, 255, 220), 1.5)
        else:
            x0, x1 = (0, 5) if dx < 0 else (27, 32)
            p.rect(x0, 0, x1, 32, shore, None, 0)
            xl = x1 if dx < 0 else x0
            p.line([(xl, 0), (xl, 32)], (255, 255, 255, 220), 1.5)
    elif r == 2 and c < 2:
        # the water in front of a floating piece
        top = 22 + (c * 2)
        pts = [(0, 32), (0, top)]
        for i in range(9):
            pts.append((i * 4, top + (1.5 if (i + c) % 2 else -1.5)))
        pts += [(32, top), (32, 32)]
        p.poly(pts, alpha(w, 200), None)
        p.line(pts[1:-1], alpha(hi, 230), 1.5)


def whirlpool(p, c, r):
    turn = 0 if c in (0, 1) else 45
    for k in range(3):
        rad = 14 - k * 4.5
        p.arc(16 - rad, 16 - rad, 16 + rad, 16 + rad, turn + k * 60, turn + k * 60 + 220,
              (255, 255, 255, 200), 2)
        p.arc(16 - rad, 16 - rad, 16 + rad, 16 + rad, turn + k * 60 + 180, turn + k * 60 + 330,
              (20, 40, 90, 160), 1.5)
    p.circle(16, 16, 3, (10, 20, 50, 230), None)


def raft(p, c, r):
    wood = "#b08048"
    for i in range(4):
        x = 3 + i * 6.5
        p.rect(x, 3, x + 6.5, 29, shade(wood, 1 + 0.06 * (i % 2)), INK, 1.2, r=1.5)
    for y in (8, 24):
        p.rect(2, y - 1.5, 30, y + 1.5, shade(wood, 0.65), INK, 1)


# ---------------------------------------------------------------- transport


def conveyor(p, c, r, small_axis=None):
    """Belt running in its direction; odd rows are the first belt of a run and
    show the roller at the back."""
    if small_axis is not None:
        # previews show only the axis: row 0 horizontal, row 1 vertical
        p.glyph(["........", "kkkkkkkk", "gyggyggy", "gyggyggy", "gyggyggy", "gyggyggy", "kkkkkkkk",
                 "........"], {"k": "#2a2e34", "g": "#5a6068", "y": "#f0b030"}, small_axis)
        return
    else:
        d = [(1, 0), (-1, 0), (0, 1), (0, -1)][r // 2]
        frame, first = c, r % 2 == 1

    def belt(q):
        # drawn running right, then turned
        q.rect(0, 3, 32, 29, "#3c4046", INK, 1.5)
        q.rect(0, 6, 32, 26, "#5a6068", None, 0)
        for i in range(-1, 5):
            x = i * 8 + frame * 2
            q.poly([(x, 8), (x + 4, 16), (x, 24), (x + 3, 24), (x + 7, 16), (x + 3, 8)], "#f0b030", None)
        if first:
            q.rect(0, 3, 5, 29, "#7a8088", INK, 1.2, r=2)
            q.line([(2.5, 5), (2.5, 27)], "#a8aeb6", 1)
    ang = {(1, 0): 0, (0, 1): 90, (-1, 0): 180, (0, -1): 270}[d]
    p.stamp(belt, angle=ang)


def fastforward(p, c, r):
    d = DIRV[["left", "right", "down", "up"][c]]
    p.rect(1, 1, 31, 31, "#55606a", INK, 1.2, r=3)
    if p.small:
        p.glyph(G_CHEVRON, {"#": "#ffd23a"}, turn_of(d))
        return
    bright = "#ffd23a" if r == 0 else "#ff9a2a"
    dim = "#a07a2a" if r == 0 else "#ffd23a"
    p.arrow(16 - d[0] * 6, 16 - d[1] * 6, d[0], d[1], 7, dim, INK, 1, shaft=False)
    p.arrow(16 + d[0] * 5, 16 + d[1] * 5, d[0], d[1], 7, bright, INK, 1, shaft=False)


def cart(p, c, r):
    if r == 0:
        if c != 0:
            return
        for x, y in ((5, 6), (27, 6), (5, 26), (27, 26)):
            p.rect(x - 3, y - 3, x + 3, y + 3, "#2a2a2a", INK, 1, r=1)
        p.rect(4, 3, 28, 29, "#7a5a3a", INK, 1.6, r=3)
        p.rect(7, 6, 25, 26, "#3a2a1c", INK, 1, r=2)
        p.line([(4, 16), (28, 16)], "#a07850", 1)
    else:
        d = DIRV[["left", "right", "up", "down"][c]]
        p.arrow(16 + d[0] * 12, 16 + d[1] * 12, d[0], d[1], 4.5, "#ffe040", INK, 1, shaft=False)


def crane(p, c, r):
    y = "#f0b020"
    p.rect(4, 22, 28, 30, "#555a60", INK, 1.5, r=2)
    p.rect(13, 4, 19, 24, y, INK, 1.5)
    p.rect(4, 4, 30, 9, y, INK, 1.5)
    for x in (16, 22):
        p.line([(x - 3, 5), (x, 8)], INK, 1)
    p.line([(26, 9), (26, 17)], INK, 1)
    p.arc(23, 15, 29, 21, 300, 180, INK, 1.5)


def gravityshifts(p, c, r):
    p.circle(16, 16, 13, "#6a3ab0", INK, 1.6)
    p.circle(16, 16, 10, "#8a5ad0", None)
    if p.small:
        if r < 2:
            d = ((-1, 0) if r == 0 else (1, 0)) if c == 0 else ((0, -1) if r == 0 else (0, 1))
            p.glyph(G_BIG_ARROW, {"#": "#ffe040"}, turn_of(d))
        else:
            p.glyph(["........", "........", "........", ".##..##.", ".##..##.", "........", "........",
                     "........"], {"#": "#c8b8e0"}, 0 if c == 0 else 1)
        return
    if r < 2:
        if c == 0:
            d = (-1, 0) if r == 0 else (1, 0)
        else:
            d = (0, -1) if r == 0 else (0, 1)
        p.arrow(16, 16, d[0], d[1], 8.5, "#ffffff", INK, 1.3)
    else:
        d = (1, 0) if c == 0 else (0, 1)
        for s in (-1, 1):
            p.arrow(16 + d[0] * 5 * s, 16 + d[1] * 5 * s, d[0] * s, d[1] * s, 5, "#b8a8d0", INK, 1, shaft=False)


def onewaydoors(p, c, r):
    d = DIRV[["left", "right", "down", "up"][r]]
    p.rect(0.5, 0.5, 31.5, 31.5, "#d8f0d0", "#3a8a3a", 1, r=2)
    if p.small:
        p.glyph(G_CHEVRON, {"#": "#1f7a2a"}, turn_of(d))
        return
    for k in range(3):
        t = -9 + k * 9 + (3 if c else 0)
        if abs(t) > 12:
            continue
        shade_ = "#2f9a3a" if (k + c) % 2 == 0 else "#6cc86c"
        p.arrow(16 + d[0] * t, 16 + d[1] * t, d[0], d[1], 6, shade_, None, 0, shaft=False)


def fallfloor(p, c, r):
    tile = "#d8c8a8"
    if c < 3:
        p.rect(0.5, 0.5, 31.5, 31.5, tile, shade(tile, 0.6), 1)
        cracks = [[(6, 6), (12, 14), (10, 20)], [(20, 4), (18, 12), (26, 18)], [(14, 24), (20, 20), (28, 28)]]
        for i in range(min(3, c + 1)):
            p.line(cracks[i], shade(tile, 0.4), 1 + 0.5 * c)
        if c >= 1:
            p.poly([(12, 14), (18, 12), (20, 20), (10, 20)], shade(tile, 0.75 - 0.15 * c), shade(tile, 0.4), 1)
        if c == 2:
            p.poly([(13, 15), (17, 14), (18, 19), (12, 19)], "#2a2218", None)
    else:
        p.rect(0.5, 0.5, 31.5, 31.5, "#3a3026", INK, 1)
        p.rect(3, 3, 29, 29, "#0e0b08", None, 0)
        for x, y, s in ((6, 7, 2), (24, 10, 1.5), (10, 24, 1.8), (22, 25, 1.3)):
            p.circle(x, y, s, "#6a5a48", None)


def error_tile(p, c, r):
    for i in range(4):
        for j in range(4):
            p.rect(i * 8, j * 8, i * 8 + 8, j * 8 + 8, "#ff00ff" if (i + j) % 2 else "#202020", None, 0)
    p.circle(16, 16, 10, "#ffffff", INK, 2)
    p.text(16, 16.5, "?", 16, "#d00000")
