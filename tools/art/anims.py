"""Tile and death animation strips.

A strip of square frames runs across.  The animation player stacks the
frames of a strip that is wider than tall (the 64 x 32 deaths of a ball or
arrow coming from the side) downwards instead, so those strips are one
column of frames; the 32 x 64 ones run across like the others.

An animation is drawn over a picture of the board from which the animated
piece has been left out, so each strip shows the piece itself as well as
what happens to it (the stairs under the owl, the hole under the ball).
"""
import math

import pieces as P
from artlib import INK, alpha, rot, save, sheet, shade

# name, frames, drawing(pen, frame, frames); all 32 x 32 frames in one row
def _owlstairs(p, i, n):
    P.stairs(p, 0, 0)
    if i < 3:
        s = [0.95, 0.7, 0.45][i]
        p.stamp(lambda q: P.owl(q), 16, 15 + i * 2.5, s)
    else:
        # just the tufts peeking out; also the stairs' look once the level is done
        p.poly([(12, 17), (13.5, 13), (15.5, 16.5)], "#8a5a34", INK, 1)
        p.poly([(20, 17), (18.5, 13), (16.5, 16.5)], "#8a5a34", INK, 1)


def _blockdestroyed(p, i, n):
    if i == 0:
        P.stone_block(p)
        for a in (20, 110, 200, 290):
            r = math.radians(a)
            p.line([(16, 16), (16 + math.cos(r) * 9, 16 + math.sin(r) * 9),
                    (16 + math.cos(r + 0.4) * 14, 16 + math.sin(r + 0.4) * 14)], INK, 1.5)
        return
    # the block falls apart in four chunks that fly off and crumble
    spread = [0, 1.0, 2.5, 4.0][i]
    size = [0, 6.5, 5, 3][i]
    for k, (dx, dy) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        cx, cy = 16 + dx * (6 + spread), 16 + dy * (6 + spread) + i * 1.5
        pts = [(cx - size, cy - size * 0.8), (cx + size * 0.9, cy - size), (cx + size, cy + size * 0.7),
               (cx - size * 0.7, cy + size)]
        p.poly(rot(pts, cx, cy, (k * 37 + i * 25) * (1 if dx > 0 else -1)), P.T["stone"], INK, 1.3)
    for k in range(8):
        a = math.radians(k * 45 + 20)
        r = 4 + i * 4
        p.circle(16 + math.cos(a) * r, 18 + math.sin(a) * r, 1.5 + (i == 3), (170, 160, 150, 200 - i * 30), None)


def _icypbdissolving(p, i, n):
    P.flames(p, i % 2)
    s = 1 - i / (n - 1) * 0.85
    p.stamp(lambda q: P.pushblock(q, 1, 0), 16, 18 + i, s, opacity=1 - i / n * 0.7)
    for k in range(i):
        p.circle(8 + k * 5, 10 - k * 1.5, 1.5 + k * 0.4, (220, 230, 240, 170), None)


def _icypbhole(p, i, n):
    t = i / (n - 1)
    if i < n - 1:
        P.hole(p, 0, 0)
        p.stamp(lambda q: P.pushblock(q, 1, 0), 16, 16, 1 - t * 0.45, opacity=1 - t * 0.3)
    # the ice floor appears as the block settles
    if i >= n - 3:
        p.stamp(lambda q: P.ice_tile(q, 0, 0), 16, 16, 1.0, opacity=[0.4, 0.75, 1.0][i - (n - 3)])


def _fall_into(p, i, n, thing, pit):
    pit(p)
    s = 1 - (i + 1) / (n + 1)
    p.stamp(thing, 16, 16 + i * 1.5, s * 0.95)


def _ballhole(p, i, n):
    _fall_into(p, i, n, lambda q: P.ball(q, 0, 0), lambda q: P.hole(q, 0, 0))


def _fallfloorball(p, i, n):
    _fall_into(p, i, n, lambda q: P.ball(q, 0, 0), lambda q: P.fallfloor(q, 3, 0))


def _carthole(p, i, n):
    _fall_into(p, i, n, lambda q: P.cart(q, 0, 0), lambda q: P.hole(q, 0, 0))


def _balloonpop(p, i, n):
    if i == 0:
        P.balloon_shape(p)
        p.poly([(20, 5), (24, 3), (22, 8)], "#ffffff", None)
        return
    for k in range(8):
        a = math.radians(k * 45 + i * 10)
        r0, r1 = 4 + i * 4, 8 + i * 5
        p.line([(16 + math.cos(a) * r0, 13 + math.sin(a) * r0), (16 + math.cos(a) * r1, 13 + math.sin(a) * r1)],
               "#e8413c" if k % 2 else "#ffd040", 2)
    if i == 1:
        p.circle(16, 13, 5, (255, 255, 255, 200), None)


def _spiderelectrocution(p, i, n):
    flash = i % 2 == 0
    col = "#fff080" if flash else "#3a2a4a"
    if i < n - 1:
        p.stamp(lambda q: P.spider_shape(q, "down", i % 2, col), 16, 16, 1 - i * 0.08)
        for k in range(3):
            a = math.radians(i * 50 + k * 120)
            x, y = 16 + math.cos(a) * 11, 16 + math.sin(a) * 11
            p.line([(x, y), (x + 3, y + 4), (x - 1, y + 5), (x + 2, y + 9)], "#ffe23a", 1.5)
    else:
        for k in range(5):
            p.circle(9 + k * 3.5, 22 - (k % 2) * 3, 2.5, (90, 80, 80, 170), None)


def _turretrecharging(p, i, n):
    P.turret_shape(p, i / (n - 1) * 0.6)


def _meltingice(p, i, n):
    """A fireball hits ice: it fizzles into steam over a spreading puddle."""
    water = P.T["water"]
    p.ellipse(16 - 4 - i * 3, 22 - i, 16 + 4 + i * 3, 26 + i, alpha(water, 120 + 25 * i), shade(water, 0.7), 1)
    if i == 0:
        p.stamp(lambda q: P.fireball_shape(q, (0, 1), 0), 16, 13, 0.85)
    for k in range(1 + i):
        x = 16 + (k - i / 2) * 6
        y = 14 - k * 2 - i * 2
        r = 4 + i * 1.5 - k * 0.5
        p.circle(x, y, r, (245, 248, 250, 210 - i * 35), (200, 210, 220, 200 - i * 35), 1)


def _fireballwall(p, i, n):
    r = 5 + i * 3.5
    for k in range(10):
        a = math.radians(k * 36 + i * 9)
        p.line([(16 + math.cos(a) * r * 0.5, 16 + math.sin(a) * r * 0.5),
                (16 + math.cos(a) * r, 16 + math.sin(a) * r)], "#f79a26" if k % 2 else "#ffe45a", 2.5 - i * 0.4)
    if i < 3:
        p.circle(16, 16, 8 - i * 2.5, "#fff080", None)
    else:
        p.circle(16, 16, 4, (90, 80, 80, 140), None)


def _select(p, i, n):
    a = 170 if i == 0 else 90
    p.rect(1, 1, 31, 31, (255, 240, 90, a), "#ffe23a", 2, r=4)


def _raftwhirlpool(p, i, n):
    p.stamp(lambda q: P.raft(q, 0, 0), 16, 16, 1 - i * 0.18, angle=i * 50, opacity=1 - i * 0.15)


def _sleepyowl(p, i, n):
    P.sleepyowl(p, i, 0)


ANIMS = [
    ("animations/owlstairs.png", 4, _owlstairs),
    ("animations/blockdestroyed.png", 4, _blockdestroyed),
    ("animations/icypbdissolving.png", 5, _icypbdissolving),
    ("animations/icypbhole.png", 6, _icypbhole),
    ("animations/ballhole.png", 4, _ballhole),
    ("animations/fallfloorball.png", 4, _fallfloorball),
    ("animations/balloonpop.png", 3, _balloonpop),
    ("animations/spiderelectrocution.png", 6, _spiderelectrocution),
    ("animations/turretrecharging.png", 4, _turretrecharging),
    ("animations/meltingice.png", 4, _meltingice),
    ("animations/fireballwall.png", 4, _fireballwall),
    ("animations/select.png", 2, _select),
    ("animations/raftwhirlpool.png", 5, _raftwhirlpool),
    ("animations/carthole.png", 4, _carthole),
    ("animations/sleepyowl.png", 4, _sleepyowl),
]
# Strips that a piece also draws as its own picture, so previews need them.
PREVIEWED = {"animations/owlstairs.png", "animations/turretrecharging.png", "animations/sleepyowl.png"}


# ---------------------------------------------------------------- deaths

def _owl_at(p, cx=16, cy=16, s=1.0, angle=0, opacity=1.0, eyes="open", tint=None):
    p.stamp(lambda q: P.owl(q, eyes=eyes, tint=tint), cx, cy, s, angle, opacity)


def _fallfloordeath(p, i, n):
    P.fallfloor(p, 3, 0)
    _owl_at(p, 16, 16 + i, 1 - i / n * 0.9, angle=i * 25, eyes="half" if i else "open")


def _seadeath(p, i, n):
    sink = i * 4
    _owl_at(p, 16, 16 + sink, 1 - i * 0.1, eyes="half" if i > 1 else "open")
    p.rect(0, 22, 32, 32, alpha(P.T["water"], 230), None, 0)
    for k in range(i + 1):
        p.arc(6 - k * 2, 18 - k, 26 + k * 2, 26 + k, 190, 350, (255, 255, 255, 220 - k * 40), 1.5)
    if i >= 3:
        for k in range(i - 2):
            p.circle(10 + k * 6, 14 - k * 3, 1.5, (220, 240, 255, 220), None)


def _whirlpooldeath(p, i, n):
    _owl_at(p, 16, 16, 1 - i / n * 0.9, angle=i * 70, opacity=1 - i * 0.12, eyes="half")


def _firedeath(p, i, n):
    tint = ["#8a5a34", "#6a3a20", "#3a2418", "#1e1410"][i]
    if i < 3:
        _owl_at(p, 16, 16 + i, 1 - i * 0.1, eyes="dead" if i else "open", tint=tint)
    else:
        p.ellipse(6, 24, 26, 31, "#2a2420", None)
        p.circle(12, 20, 2, "#3a3430", None)
    P.flames(p, i % 2, 0.55 + i * 0.1, 16, 31)


def _holedeath(p, i, n):
    _owl_at(p, 16, 16 + i, 1 - (i + 1) / (n + 1), angle=i * 30, eyes="half")


def _laserdeath(p, i, n):
    if i < 2:
        _owl_at(p, 16, 16, 1, eyes="dead" if i else "open", tint="#c04030" if i else None)
        p.line([(0, 16), (32, 16)], (255, 60, 40, 230), 3)
    else:
        for k in range(8):
            a = math.radians(k * 45)
            r = 4 + (i - 1) * 5
            p.circle(16 + math.cos(a) * r, 16 + math.sin(a) * r, 2.2 - (i - 2) * 0.6, "#ff6a40", None)
        p.circle(16, 16, 6 - (i - 2) * 2.5, (60, 40, 40, 200), None)


def _electricdeath(p, i, n):
    if i % 2 == 0 and i < 3:
        _owl_at(p, 16, 16, 1, eyes="dead" if i else "open", tint="#f0e070" if i else None)
    elif i < 3:
        # the flash shows the bones
        p.ellipse(5, 5, 27, 30, (40, 40, 60, 230), None)
        p.circle(11.5, 12, 3.5, "#ffffff", None)
        p.circle(20.5, 12, 3.5, "#ffffff", None)
        for y in (19, 22, 25):
            p.line([(11, y), (21, y)], "#ffffff", 1.5)
    else:
        p.ellipse(7, 22, 25, 30, "#2a2420", None)
        p.line([(12, 20), (14, 12), (16, 18), (19, 10)], "#ffe23a", 1.5)
    for k in range(3):
        a = math.radians(k * 120 + i * 40)
        x, y = 16 + math.cos(a) * 13, 16 + math.sin(a) * 13
        p.line([(x, y - 4), (x + 2, y), (x - 2, y + 1), (x, y + 5)], "#ffe23a", 1.5)


def _spiderdeath(p, i, n):
    if i < 6:
        _owl_at(p, 16, 16 + (i > 3) * 2, 1 - max(0, i - 3) * 0.15, eyes="open" if i < 2 else "dead")
        p.stamp(lambda q: P.spider_shape(q, "down", i % 2), 16, 4 + min(i, 3) * 3, 0.8)
        if i >= 2:
            p.line([(16, 0), (16, 10)], (240, 240, 240, 200), 1)
    else:
        # wrapped in silk
        p.ellipse(8, 6, 24, 30, "#e8e4dc", INK, 1.5)
        for y in range(9, 29, 4):
            p.line([(8, y), (24, y + 2)], "#b8b2a6", 1)
        if i == 7:
            p.line([(16, 0), (16, 6)], (240, 240, 240, 220), 1)


def _hawkdeath(p, i, n):
    lift = [0, 0, 2, 5, 9, 14, 20][i]
    if i < 6:
        _owl_at(p, 16, 16 - lift, 1 - i * 0.06, eyes="open" if i < 2 else "half")
    dive = [-12, -4, 0, 0, 0, 0, 0][i]
    p.stamp(lambda q: P.hawk(q, i % 4, 0), 16, 10 + dive - lift, 1.0 - i * 0.05)


def _seamonsterdeath(p, i, n):
    rise = [0, 2, 5, 8, 10, 10, 8, 5, 2, 0, 0][i]
    if i < 6:
        _owl_at(p, 16, 15 - (i >= 4) * 4, 1 - max(0, i - 3) * 0.15, eyes="open" if i < 3 else "dead")
    # the serpent rises from the water, closes over the owl and sinks
    p.stamp(lambda q: P.serpent(q, "up", i % 2), 16, 30 - rise * 1.4, 1.0)
    p.rect(0, 26, 32, 32, alpha(P.T["water"], 220), None, 0)
    if i >= 6:
        for k in range(i - 5):
            p.circle(8 + k * 4, 22 - k * 2, 1.3, (220, 240, 255, 220), None)


def _colddeath(p, i, n):
    _owl_at(p, 16, 16, 1, eyes="open" if i == 0 else "dead", tint=["#8a5a34", "#7a7a90", "#9ab0c8", "#b0c8e0"][i])
    if i >= 1:
        a = [0, 70, 110, 140][i]
        p.rect(2, 2, 30, 31, (200, 235, 255, a), "#6aa8d0", 1.5, r=3)
        p.poly([(5, 5), (16, 5), (5, 16)], (255, 255, 255, a + 60), None)
        for k in range(i):
            x = 6 + k * 9
            p.poly([(x, 31), (x + 2, 25 - k), (x + 4, 31)], (220, 245, 255, 230), "#6aa8d0", 1)


def _impact(p, i, n, horizontal, owl_first, thing):
    """A ball or arrow coming from the next cell into the owl's cell.

    The owl stands in the second cell when owl_first is False."""
    # the thing travels from its cell to the owl's edge, the owl is knocked flat
    reach = [0.0, 0.45, 0.62, 0.62][i]
    if horizontal:
        owl_c, thing_c0 = ((16, 16), (48, 16)) if owl_first else ((48, 16), (16, 16))
    else:
        owl_c, thing_c0 = ((16, 16), (16, 48)) if owl_first else ((16, 48), (16, 16))
    dx = (owl_c[0] - thing_c0[0]) / 32
    dy = (owl_c[1] - thing_c0[1]) / 32
    squash = [1.0, 1.0, 0.75, 0.6][i]
    # the owl is pushed away from the hit and shrinks towards the far side
    ox, oy = owl_c[0] + dx * (1 - squash) * 14, owl_c[1] + dy * (1 - squash) * 14
    if not horizontal and dy < 0:
        oy = owl_c[1] - (1 - squash) * 14
    _owl_at(p, ox, oy + (0 if not horizontal else (1 - squash) * 8), squash, eyes="open" if i < 2 else "dead")
    tx = thing_c0[0] + (owl_c[0] - thing_c0[0]) * reach
    ty = thing_c0[1] + (owl_c[1] - thing_c0[1]) * reach
    p.stamp(thing, tx, ty, 1.0)
    if i >= 2:
        for k in range(6):
            a = math.radians(k * 60)
            p.line([(owl_c[0] + math.cos(a) * 9, owl_c[1] + math.sin(a) * 9),
                    (owl_c[0] + math.cos(a) * 13, owl_c[1] + math.sin(a) * 13)], "#ffd040", 1.5)


def _ball_thing(q):
    P.ball(q, 0, 0)


def _arrow_thing(d):
    return lambda q: P.arrow_shape(q, d)


DEATHS = [
    ("fallfloordeath.png", 5, _fallfloordeath),
    ("seadeath.png", 5, _seadeath),
    ("whirlpooldeath.png", 5, _whirlpooldeath),
    ("firedeath.png", 4, _firedeath),
    ("holedeath.png", 4, _holedeath),
    ("laserdeath.png", 4, _laserdeath),
    ("electricdeath.png", 4, _electricdeath),
    ("spiderdeath.png", 8, _spiderdeath),
    ("hawkdeath.png", 7, _hawkdeath),
    # the sea monster plays 11 frames (at 120 or 130 ms, by which monster it is)
    ("seamonsterdeath.png", 11, _seamonsterdeath),
    ("colddeath.png", 4, _colddeath),
]

# Deaths that cover two cells: (name, horizontal, owl in the first cell, what hits)
TWO_CELL = [
    ("balldeathdown.png", False, False, _ball_thing),   # ball falls from the cell above
    ("balldeathup.png", False, True, _ball_thing),      # ball rises from the cell below
    ("balldeathright.png", True, False, _ball_thing),   # ball comes from the left
    ("balldeathleft.png", True, True, _ball_thing),     # ball comes from the right
    ("arrowdeathright.png", True, False, _arrow_thing((1, 0))),
    ("arrowdeathleft.png", True, True, _arrow_thing((-1, 0))),
    ("arrowdeathdown.png", False, False, _arrow_thing((0, 1))),
    ("arrowdeathup.png", False, True, _arrow_thing((0, -1))),
]


def strip(n, fn, size=32):
    return sheet(n, 1, lambda p, c, r: fn(p, c, n), size)


def _plate_wires(p, c, r):
    """animations/plate.png: 48 x 48 frames with the plate in the middle; the
    game shows only the four wire strips around it, lighting outward."""
    glow = [(120, 255, 230, 255), (60, 240, 210, 255), (30, 200, 180, 230), (30, 160, 150, 170)][c]
    # frame units: 48 x 48, plate at 8..40
    for (x0, y0, x1, y1) in ((8, 0, 40, 8), (40, 8, 48, 40), (8, 40, 40, 48), (0, 8, 8, 40)):
        p.rect(x0, y0, x1, y1, (40, 60, 60, 90), None, 0)
        if x1 - x0 > y1 - y0:
            ym = (y0 + y1) / 2
            p.line([(x0, ym), (x1, ym)], glow, 3)
            p.line([(x0, ym), (x1, ym)], (255, 255, 255, 220), 1)
        else:
            xm = (x0 + x1) / 2
            p.line([(xm, y0), (xm, y1)], glow, 3)
            p.line([(xm, y0), (xm, y1)], (255, 255, 255, 220), 1)


def generate():
    out = {}
    P.set_theme("")
    for name, n, fn in ANIMS:
        img = strip(n, fn)
        save(img, "images32/" + name, (n, 1, 32, 32))
        out[name] = img
        if name in PREVIEWED:
            save(strip(n, fn, 8), "images8/" + name, (n, 1, 8, 8), "preview")
    # the owl leaves by the cave's ladder shaft in that tileset
    P.set_theme("cave")
    save(strip(4, _owlstairs), "images32_cave/animations/owlstairs.png", (4, 1, 32, 32), "tileset")
    P.set_theme("")
    # the door opening: frame 0 shut, frame 3 open; row 0 vertical, row 1 horizontal
    img = sheet(4, 2, P.door_anim, 32)
    save(img, "images32/animations/door.png", (4, 2, 32, 32))
    out["animations/door.png"] = img
    img = sheet(4, 1, _plate_wires, 32, cell=(1.5, 1.5))
    save(img, "images32/animations/plate.png", (4, 1, 48, 48))
    out["animations/plate.png"] = img
    for name, n, fn in DEATHS:
        img = strip(n, fn)
        save(img, "images32/animations/" + name, (n, 1, 32, 32), "death")
        out["animations/" + name] = img
    for name, horizontal, owl_first, thing in TWO_CELL:
        fn = (lambda h, o, t: (lambda p, c, r: _impact(p, r if h else c, 4, h, o, t)))(horizontal, owl_first, thing)
        if horizontal:
            img = sheet(1, 4, fn, 32, cell=(2, 1))   # 64 x 32 frames, stacked
            save(img, "images32/animations/" + name, (1, 4, 64, 32), "death")
        else:
            img = sheet(4, 1, fn, 32, cell=(1, 2))   # 32 x 64 frames, across
            save(img, "images32/animations/" + name, (4, 1, 32, 64), "death")
        out["animations/" + name] = img
    return out
