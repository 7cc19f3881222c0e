"""The game's icon for the desktop: the owl, drawn afresh at each icon size
(not a blown-up tile), with a small margin so that its feet and ear tufts are
not cut off by the desktop's icon frame.  Written to desktop/icons/<size>/,
which the install puts in the hicolor icon theme.
"""
import os

import pieces as P
from artlib import ROOT, sheet

SIZES = (48, 64, 128, 256)
ICONS = os.path.join(ROOT, "desktop", "icons")


def owl_icon(p, c, r):
    p.stamp(lambda q: P.owl(q), 16, 16.5, 0.9)


def generate():
    P.set_theme("")
    made = {}
    for size in SIZES:
        img = sheet(1, 1, owl_icon, size)
        folder = os.path.join(ICONS, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        img.save(os.path.join(folder, "mirvok.png"), optimize=True)
        made["icon %d" % size] = img
    return made


if __name__ == "__main__":
    generate()
