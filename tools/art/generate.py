"""Makes every picture under data/images/ and every sound under data/sounds/.

Run through tools/art/generate.sh.  The output is committed; running this
again rewrites the same files.  It also writes tools/art/manifest.txt (every
file with its grid, read by the asset test), tools/art/contact_sheet.png
(all tiles at a glance) and the desktop icons under desktop/icons/.
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw  # noqa: E402

import anims  # noqa: E402
import artlib  # noqa: E402
import icons  # noqa: E402
import sounds  # noqa: E402
import tiles  # noqa: E402
import ui  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_COPYRIGHT = "/usr/share/doc/fonts-dejavu-core/copyright"


def clean():
    for sub in ("images", "sounds"):
        path = os.path.join(artlib.DATA, sub)
        if os.path.isdir(path):
            shutil.rmtree(path)
        os.makedirs(path)


def contact_sheet(pictures):
    """All tile sheets and strips on one page, labelled, at twice their size."""
    pad, label = 10, 14
    maxw = 1200
    f = artlib.font(11, bold=False)
    items = list(pictures.items())
    x = y = 0
    rowh = 0
    places = []
    for name, img in items:
        w, h = img.size[0] * 2, img.size[1] * 2
        tw = int(f.getlength(name)) + 4
        cw = max(w, tw)
        if x + cw > maxw:
            x, y, rowh = 0, y + rowh + pad, 0
        places.append((x, y))
        x += cw + pad
        rowh = max(rowh, h + label)
    out = Image.new("RGBA", (maxw, y + rowh + pad), (255, 255, 255, 255))
    d = ImageDraw.Draw(out)
    for (name, img), (x, y) in zip(items, places):
        d.text((x, y), name, font=f, fill=(60, 60, 60, 255))
        big = img.resize((img.size[0] * 2, img.size[1] * 2), Image.NEAREST)
        # a light grid shows the cells
        d.rectangle([x, y + label, x + big.size[0] - 1, y + label + big.size[1] - 1], fill=(238, 238, 238, 255))
        out.alpha_composite(big, (x, y + label))
    out.convert("RGB").save(os.path.join(HERE, "contact_sheet.png"), optimize=True)


def main():
    clean()
    pictures = {}
    made = tiles.generate()
    # the default tiles first, then the animations, then each tileset's replacements
    pictures.update({k: v for k, v in made.items() if not k.startswith("images32_")})
    pictures.update(anims.generate())
    pictures.update({k: v for k, v in made.items() if k.startswith("images32_")})
    ui.generate()
    icons.generate()
    names = sounds.generate()
    shutil.copyfile(FONT_COPYRIGHT, os.path.join(artlib.IMAGES, "FONT-LICENCE.txt"))
    with open(os.path.join(HERE, "manifest.txt"), "w") as m:
        m.write("# Written by tools/art/generate.py: every generated file, for tests/presentation/assets_test.cpp.\n")
        m.write("# image lines: path cols rows cell_w cell_h [kind]   sound lines: path\n")
        for rel, cols, rows, cw, ch, note in sorted(artlib.MANIFEST):
            m.write("images/%s %d %d %d %d%s\n" % (rel, cols, rows, cw, ch, (" " + note) if note else ""))
        for s in names:
            m.write("sounds/%s.wav\n" % s)
    contact_sheet(pictures)
    print("%d pictures, %d sounds" % (len(artlib.MANIFEST), len(names)))


if __name__ == "__main__":
    main()
