"""The tile sheets: name, grid and drawing of every picture a piece draws.

Frames run across (columns), variants down (rows); a piece reads cell
(column x tile, row x tile) with a tile of 32 pixels on the board and 8 in
the level previews, so every sheet here also gets its 8-pixel twin under
images/images8/ with the same grid (the belt sheet is the one exception:
its small twin is one column of two rows, horizontal then vertical).
"""
import pieces as P
from artlib import save, sheet

# name, columns, rows, drawing, 8-pixel grid (None: same as 32, False: none)
TILES = [
    ("tiles/player.png", 2, 1, P.player, None),
    ("tiles/block.png", 5, 4, P.block, None),
    ("tiles/pushblock.png", 2, 1, P.pushblock, None),
    ("tiles/slantedwalls.png", 2, 7, P.slantedwalls, None),
    # the corner pieces are drawn on the board only, always at 32 pixels
    ("tiles/slantedwalls_corners.png", 2, 2, P.slantedwalls_corners, False),
    ("tiles/ball.png", 1, 1, P.ball, None),
    ("tiles/balloon.png", 4, 1, P.balloon, None),
    ("tiles/chest.png", 3, 1, P.chest, None),
    ("tiles/stairs.png", 1, 1, P.stairs, None),
    ("tiles/goal.png", 1, 1, P.goal, None),
    ("tiles/pickaxe.png", 1, 1, P.pickaxe, None),
    ("tiles/fire.png", 2, 1, P.fire, None),
    ("tiles/hole.png", 1, 1, P.hole, None),
    ("tiles/ice.png", 4, 2, P.ice_tile, None),
    ("tiles/spider.png", 4, 2, P.spider, None),
    ("tiles/spike.png", 4, 2, P.spike, None),
    ("tiles/hand.png", 2, 1, P.hand, None),
    ("tiles/hawk.png", 4, 1, P.hawk, None),
    ("tiles/evilblock.png", 2, 1, P.evilblock, None),
    ("tiles/seamonster.png", 4, 4, P.seamonster, None),
    ("tiles/turret.png", 2, 1, P.turret, None),
    ("tiles/fireball.png", 2, 4, P.fireball, None),
    ("tiles/arrows.png", 2, 2, P.arrows, None),
    ("tiles/slantedarrows.png", 4, 2, P.slantedarrows, None),
    ("tiles/arrowpassages.png", 3, 1, P.arrowpassages, None),
    ("tiles/lever.png", 2, 1, P.lever, None),
    ("tiles/plate.png", 1, 1, P.plate, None),
    ("tiles/pushbutton.png", 5, 2, P.pushbutton, None),
    ("tiles/door.png", 2, 2, P.door, None),
    ("tiles/beamdoor.png", 2, 2, P.beamdoor, None),
    ("tiles/drawbridge.png", 5, 2, P.drawbridge, None),
    ("tiles/fence.png", 3, 1, P.fence, None),
    ("tiles/generator.png", 4, 2, P.generator, None),
    ("tiles/generator2.png", 3, 2, P.generator2, None),
    ("tiles/laser.png", 2, 2, P.laser, None),
    ("tiles/beam.png", 2, 2, P.beam, None),
    ("tiles/slantedlasers.png", 2, 2, P.slantedlasers, None),
    ("tiles/sea.png", 4, 3, P.sea, None),
    ("tiles/whirlpool.png", 3, 1, P.whirlpool, None),
    ("tiles/raft.png", 1, 1, P.raft, None),
    ("tiles/conveyor.png", 4, 8, P.conveyor, (1, 2)),
    ("tiles/fastforward.png", 4, 2, P.fastforward, None),
    ("tiles/cart.png", 4, 2, P.cart, None),
    ("tiles/crane.png", 1, 1, P.crane, None),
    ("tiles/gravityshifts.png", 2, 3, P.gravityshifts, None),
    ("tiles/onewaydoors.png", 2, 4, P.onewaydoors, None),
    ("tiles/fallfloor.png", 4, 1, P.fallfloor, None),
    ("tiles/error.png", 1, 1, P.error_tile, None),
]

# What each tileset replaces.  Each folder holds only these pictures.
TILESETS = {
    "winter": ["tiles/block.png", "tiles/pushblock.png", "tiles/ball.png", "tiles/sea.png",
               "tiles/ice.png", "tiles/slantedwalls.png", "tiles/slantedwalls_corners.png", "tiles/chest.png"],
    "halloween": ["tiles/block.png", "tiles/pushblock.png", "tiles/sea.png",
                  "tiles/slantedwalls.png", "tiles/slantedwalls_corners.png", "tiles/ball.png",
                  "tiles/spider.png"],
    "cave": ["tiles/block.png", "tiles/pushblock.png", "tiles/sea.png",
             "tiles/slantedwalls.png", "tiles/slantedwalls_corners.png", "tiles/stairs.png",
             "tiles/spider.png"],
}


def small_conveyor(p, c, r):
    P.conveyor(p, c, r, small_axis=r)


def build(name, cols, rows, fn, small, folder="images32", note=""):
    img = sheet(cols, rows, fn, 32)
    save(img, folder + "/" + name, (cols, rows, 32, 32), note)
    if folder != "images32" or small is False:
        return img
    if small is None:
        save(sheet(cols, rows, fn, 8), "images8/" + name, (cols, rows, 8, 8), "preview")
    else:
        c8, r8 = small
        save(sheet(c8, r8, small_conveyor, 8), "images8/" + name, (c8, r8, 8, 8), "preview")
    return img


def generate():
    out = {}
    P.set_theme("")
    for name, cols, rows, fn, small in TILES:
        out[name] = build(name, cols, rows, fn, small)
    for ts, names in TILESETS.items():
        P.set_theme(ts)
        for name, cols, rows, fn, small in TILES:
            if name in names:
                out["images32_" + ts + "/" + name] = build(name, cols, rows, fn, small, "images32_" + ts, "tileset")
    P.set_theme("")
    return out
