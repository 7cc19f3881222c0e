"""Drawing helpers shared by the picture generators.

Every tile is drawn in a 32 x 32 unit square, on a canvas four times larger
than the output, and then reduced: the shapes get smooth edges while the
game still draws them with nearest filtering.  The same drawing code makes
the 8-pixel previews; there strokes are drawn thicker so that the small
pictures keep their outlines and arrows.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

SS = 4  # supersampling factor
UNIT = 32  # a tile is 32 units wide and high

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "data")
IMAGES = os.path.join(DATA, "images")

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def font(size, bold=True):
    return ImageFont.truetype(FONT_BOLD if bold else FONT_REGULAR, size)


def rgb(h):
    """'#rrggbb' or (r, g, b[, a]) to an RGBA tuple."""
    if isinstance(h, str):
        h = h.lstrip("#")
        return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), 255)
    if len(h) == 3:
        return (h[0], h[1], h[2], 255)
    return tuple(h)


def shade(c, f):
    """Darken (f < 1) or lighten (f > 1) a colour, keeping its alpha."""
    c = rgb(c)
    if f <= 1:
        return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])
    g = f - 1
    return (int(c[0] + (255 - c[0]) * g), int(c[1] + (255 - c[1]) * g),
            int(c[2] + (255 - c[2]) * g), c[3])


def alpha(c, a):
    c = rgb(c)
    return (c[0], c[1], c[2], int(a))


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(4))


INK = (34, 28, 40, 255)  # the outline colour of every piece


class Pen:
    """Draws in tile units (0..32) into one cell of a supersampled canvas."""

    def __init__(self, draw, ox, oy, k, small, img=None):
        self.d = draw
        self.img = img
        self.ox, self.oy, self.k = ox, oy, k
        self.small = small

    def p(self, x, y):
        return (self.ox + x * self.k, self.oy + y * self.k)

    def pts(self, pts):
        return [self.p(x, y) for x, y in pts]

    def w(self, units):
        """Stroke width in canvas pixels; thicker in previews."""
        if units <= 0:
            return 0
        if self.small:
            # at least about one output pixel, or thin lines vanish in previews
            return max(2, int(round(units * self.k)))
        return max(1, int(round(units * self.k)))

    def box(self, x0, y0, x1, y1):
        a, b = self.p(x0, y0), self.p(x1, y1)
        return [a[0], a[1], b[0] - 1, b[1] - 1]

    def _on(self, *colours):
        """The drawing surface for these colours: translucent ones go on a
        layer that is blended in afterwards (PIL writes them unblended)."""
        if self.img is not None and any(c is not None and rgb(c)[3] < 255 for c in colours):
            layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            return layer, ImageDraw.Draw(layer)
        return None, self.d

    def _done(self, layer):
        if layer is not None:
            self.img.alpha_composite(layer)

    def rect(self, x0, y0, x1, y1, fill=None, outline=INK, width=2, r=0):
        if outline is not None and width == 0:
            outline = None
        bx = self.box(x0, y0, x1, y1)
        layer, d = self._on(fill, outline)
        if r > 0:
            d.rounded_rectangle(bx, radius=r * self.k, fill=fill, outline=outline,
                                width=self.w(width) if outline else 0)
        else:
            d.rectangle(bx, fill=fill, outline=outline, width=self.w(width) if outline else 0)
        self._done(layer)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=INK, width=2):
        if outline is not None and width == 0:
            outline = None
        layer, d = self._on(fill, outline)
        d.ellipse(self.box(x0, y0, x1, y1), fill=fill, outline=outline,
                  width=self.w(width) if outline else 0)
        self._done(layer)

    def circle(self, cx, cy, r, fill=None, outline=INK, width=2):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill, outline, width)

    def poly(self, pts, fill=None, outline=INK, width=2):
        q = self.pts(pts)
        if fill is not None:
            layer, d = self._on(fill)
            d.polygon(q, fill=fill)
            self._done(layer)
        if outline is not None and width > 0:
            layer, d = self._on(outline)
            d.line(q + [q[0]], fill=outline, width=self.w(width), joint="curve")
            self._done(layer)

    def line(self, pts, fill=INK, width=2):
        layer, d = self._on(fill)
        d.line(self.pts(pts), fill=fill, width=self.w(width), joint="curve")
        self._done(layer)

    def arc(self, x0, y0, x1, y1, start, end, fill=INK, width=2):
        layer, d = self._on(fill)
        d.arc(self.box(x0, y0, x1, y1), start, end, fill=fill, width=self.w(width))
        self._done(layer)

    def pieslice(self, x0, y0, x1, y1, start, end, fill, outline=INK, width=2):
        layer, d = self._on(fill, outline)
        d.pieslice(self.box(x0, y0, x1, y1), start, end, fill=fill,
                   outline=outline, width=self.w(width) if outline else 0)
        self._done(layer)

    def arrow(self, cx, cy, dx, dy, size, fill, outline=INK, width=2, shaft=True):
        """A bold arrow centred at (cx, cy) pointing along (dx, dy)."""
        s = size
        # arrow drawn pointing right, then rotated
        shape = [(s, 0), (0, -s * 0.8), (0, -s * 0.35), (-s, -s * 0.35), (-s, s * 0.35),
                 (0, s * 0.35), (0, s * 0.8)] if shaft else \
                [(s * 0.7, 0), (-s * 0.5, -s * 0.85), (-s * 0.5, s * 0.85)]
        self.poly([(cx + x * dx - y * dy, cy + x * dy + y * dx) for x, y in shape],
                  fill, outline, width)

    def glyph(self, rows, palette, turn=0):
        """Pixel art for the 8-pixel previews: rows of 8 characters, each a
        key of palette (or '.' for nothing), turned by quarter turns clockwise."""
        g = [list(r) for r in rows]
        for _ in range(turn % 4):
            g = [list(r) for r in zip(*g[::-1])]
        for y, row in enumerate(g):
            for x, ch in enumerate(row):
                if ch in palette:
                    self.rect(x * 4, y * 4, x * 4 + 4, y * 4 + 4, palette[ch], None, 0)

    def stamp(self, fn, cx=16, cy=16, scale=1.0, angle=0, opacity=1.0, span=32):
        """Draw fn(pen) on a fresh span x span unit canvas, then scale, turn and
        fade it and lay it centred on (cx, cy) of this cell."""
        n = int(span * self.k)
        tmp = Image.new("RGBA", (n, n), (0, 0, 0, 0))
        fn(Pen(ImageDraw.Draw(tmp), 0, 0, self.k, self.small, tmp))
        if angle:
            tmp = tmp.rotate(-angle, resample=Image.BICUBIC)
        if scale != 1.0:
            m = max(1, int(n * scale))
            tmp = tmp.convert("RGBa").resize((m, m), Image.LANCZOS).convert("RGBA")
        if opacity < 1.0:
            a = tmp.getchannel("A").point(lambda v: int(v * opacity))
            tmp.putalpha(a)
        x = int(self.ox + cx * self.k - tmp.size[0] / 2)
        y = int(self.oy + cy * self.k - tmp.size[1] / 2)
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(tmp, (x, y))
        self.img.alpha_composite(layer)

    def text(self, x, y, s, size, fill=INK, anchor="mm"):
        f = font(max(4, int(size * self.k)))
        self.d.text(self.p(x, y), s, font=f, fill=fill, anchor=anchor)


def rot(pts, cx, cy, ang):
    """Rotate points about (cx, cy) by ang degrees (clockwise on screen)."""
    a = math.radians(ang)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in pts]


def reduce(img, factor):
    """Shrink a supersampled RGBA canvas by an integer factor, alpha-correctly."""
    w, h = img.size
    small = img.convert("RGBa").resize((w // factor, h // factor), Image.BOX)
    return small.convert("RGBA")


# Every picture written, with its grid, for the manifest the asset test reads.
MANIFEST = []


def save(img, rel, grid=None, note=""):
    """Write an image under data/images/ and note it in the manifest.

    grid is (cols, rows, cell_w, cell_h) for sheets; pictures without a grid
    are recorded with their size only.
    """
    path = os.path.join(IMAGES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if img.mode not in ("RGBA", "RGB"):
        img = img.convert("RGBA")
    img.save(path, optimize=True)
    w, h = img.size
    if grid is None:
        grid = (1, 1, w, h)
    cols, rows, cw, ch = grid
    assert cols * cw == w and rows * ch == h, (rel, img.size, grid)
    MANIFEST.append((rel, cols, rows, cw, ch, note))


def sheet(cols, rows, draw_cell, size=32, cell=(1, 1)):
    """Build a sheet of cols x rows cells of size pixels (cell = cell size in tiles).

    draw_cell(pen, col, row) draws one cell in units; a cell of (2, 1) tiles
    spans 64 x 32 units.  Each cell has its own canvas, so nothing spills into
    the next one.
    """
    cw, ch = cell
    k = size * SS / UNIT
    cwp, chp = int(cw * UNIT * k), int(ch * UNIT * k)
    out = Image.new("RGBA", (cols * cwp // SS, rows * chp // SS), (0, 0, 0, 0))
    for r in range(rows):
        for c in range(cols):
            img = Image.new("RGBA", (cwp, chp), (0, 0, 0, 0))
            pen = Pen(ImageDraw.Draw(img), 0, 0, k, size < 32, img)
            draw_cell(pen, c, r)
            out.paste(reduce(img, SS), (c * cwp // SS, r * chp // SS))
    return out
