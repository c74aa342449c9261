#!/usr/bin/env python3
"""Draws the program's pictures and writes them beside this script.

    kontekstor.ico   the window and file icon: 16, 32, 48 and 256 pixels
                     (32-bit with alpha; the 256-pixel image is stored as PNG)
    tree_images.bmp  the seventeen 16 x 16 images of the key tree in one strip
                     of 272 x 16 pixels, 24-bit, magenta (255, 0, 255) where the
                     picture is transparent; the image list loads it masked
                     with that colour.
    tree_images_20.bmp, tree_images_24.bmp, tree_images_32.bmp
                     the same images drawn for 20, 24 and 32 pixels, for
                     displays at 125, 150 and 200 percent.

Tree images, left to right:
    0 plain blue square   1 plain green square   2 plain red square
    3 blue cog wheel      4 red cog wheel        5 two blue arrows pointing right
    6 blue stack of horizontal bars
    7 grey cog wheel (the blue one in greys)
    8 green cog wheel (an entry of the user's own classes only)
    9 amber cog wheel (an entry shown only with Shift held)
    10 blue jigsaw piece (the group of a menu's shell extensions)
    11 purple jigsaw piece (a shell extension handler)
    12 grey jigsaw piece (a handler that is switched off, or a block left behind)
    13 teal app tiles, four rounded squares (a packaged app's command, and their group)
    14 grey app tiles (a packaged app's command that is switched off)
    15 white sheet with a folded corner and a green plus (an item of the New menu)
    16 the same sheet and plus in greys (a New item switched off or not offered)

The generated files are checked in, so the build never needs Python. Run again
after a change (Python 3, standard library only):

    python3 src/app/layout/draw_images.py [--preview DIR]

--preview also writes the pictures as PNG files into DIR for a look.
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MAGENTA = (255, 0, 255)

# --------------------------------------------------------------------------- shapes
# A shape is a signed distance function in pixels: negative inside, positive
# outside. Coordinates are continuous, pixel (i, j) covers [i, i+1) x [j, j+1).


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, radius=0.0, angle=0.0):
    """A rectangle of half sizes hw, hh with rounded corners, turned by angle."""
    ca, sa = math.cos(angle), math.sin(angle)

    def d(x, y):
        px, py = x - cx, y - cy
        u, v = abs(px * ca + py * sa), abs(-px * sa + py * ca)
        qx, qy = u - (hw - radius), v - (hh - radius)
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return d


def polygon(points):
    """Exact signed distance to a simple polygon."""
    n = len(points)

    def d(x, y):
        best = float("inf")
        sign = 1.0
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            bx, by = wx - ex * t, wy - ey * t
            best = min(best, bx * bx + by * by)
            c1 = y >= yi
            c2 = y < yj
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                sign = -sign
            j = i
        return sign * math.sqrt(best)

    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def inset(shape, amount):
    return lambda x, y: shape(x, y) + amount


def cog(cx, cy, root, tip, hole, teeth, tooth_half_width, base_half_width=None, phase=0.0):
    """A cog wheel: a disc of radius root with teeth out to radius tip (each a
    trapezoid, base_half_width wide at the root) and a round hole."""
    if base_half_width is None:
        base_half_width = tooth_half_width
    parts = [circle(cx, cy, root)]
    foot = root - 0.5 * (tip - root)
    for k in range(teeth):
        a = phase + 2 * math.pi * k / teeth
        ca, sa = math.cos(a), math.sin(a)
        corners = [(foot, -base_half_width), (tip, -tooth_half_width), (tip, tooth_half_width),
                   (foot, base_half_width)]
        parts.append(polygon([(cx + u * ca - v * sa, cy + u * sa + v * ca) for u, v in corners]))
    return subtract(union(*parts), circle(cx, cy, hole))


# --------------------------------------------------------------------------- canvas


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def hexcolour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def vertical(top, bottom, y0, y1):
    """A colour that runs from top at y0 to bottom at y1."""
    top, bottom = hexcolour(top), hexcolour(bottom)
    return lambda x, y: mix(top, bottom, max(0.0, min(1.0, (y - y0) / max(1e-6, y1 - y0))))


def flat(colour):
    c = hexcolour(colour)
    return lambda x, y: c


class Canvas:
    """Premultiplied RGBA pixels, painted with antialiased shapes.

    Shapes and colours are given in drawing units; `unit` pixels make one unit
    (the tree images are drawn on a grid of 16 units, whatever their size)."""

    def __init__(self, width, height, samples=4, unit=1.0):
        self.width, self.height, self.samples, self.unit = width, height, samples, unit
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, shape, colour, opacity=1.0):
        if self.unit != 1.0:
            k, unscaled_shape, unscaled_colour = 1.0 / self.unit, shape, colour
            shape = lambda x, y: unscaled_shape(x * k, y * k) / k
            colour = lambda x, y: unscaled_colour(x * k, y * k)
        n = self.samples
        offsets = [(k + 0.5) / n for k in range(n)]
        for j in range(self.height):
            for i in range(self.width):
                # Whole pixels far from the edge need no sampling.
                centre = shape(i + 0.5, j + 0.5)
                if centre > 0.75:
                    continue
                if centre < -0.75:
                    cover = 1.0
                else:
                    hits = 0
                    for oy in offsets:
                        for ox in offsets:
                            if shape(i + ox, j + oy) <= 0:
                                hits += 1
                    cover = hits / (n * n)
                a = cover * opacity
                if a <= 0:
                    continue
                r, g, b = colour(i + 0.5, j + 0.5)
                p = self.px[j * self.width + i]
                p[0] = r * a + p[0] * (1 - a)
                p[1] = g * a + p[1] * (1 - a)
                p[2] = b * a + p[2] * (1 - a)
                p[3] = a + p[3] * (1 - a)

    def outlined(self, shape, edge, body, width=1.0, opacity=1.0):
        """A shape with an edge of the given width and a body inside it."""
        self.fill(shape, edge, opacity)
        self.fill(inset(shape, width), body, opacity)

    def rgba(self, i, j):
        r, g, b, a = self.px[j * self.width + i]
        if a <= 0:
            return (0, 0, 0, 0)
        return (round(r / a), round(g / a), round(b / a), round(a * 255))

    def rows(self):
        return [[self.rgba(i, j) for i in range(self.width)] for j in range(self.height)]


# --------------------------------------------------------------------------- tree images

BLUE = ("#5aa0ea", "#1d5fb8", "#123f80")    # light, dark, edge
GREEN = ("#6fd36a", "#2c9a2b", "#1b5e1d")
RED = ("#f07167", "#c62a22", "#7f1712")
GREY = ("#d2d2d2", "#8f8f8f", "#5f5f5f")
AMBER = ("#ffd36b", "#e08a00", "#8a4f00")
PURPLE = ("#c39bf0", "#7a3fc4", "#4a2180")
TEAL = ("#5fd6cf", "#0f8f8a", "#0a5653")


def plain_square(c, colours):
    light, dark, edge = colours
    shape = box(8, 8, 7, 7, radius=1.5)
    c.outlined(shape, flat(edge), vertical(light, dark, 2, 14))


def pixel_outlined(c, shape, edge, body):
    """A shape cut to whole pixels (those at least half covered), with a crisp
    one-pixel edge wherever a pixel touches the outside or a hole."""
    probe = Canvas(c.width, c.height, samples=8, unit=c.unit)
    probe.fill(shape, flat("#000000"))
    inside = {(i, j) for j in range(c.height) for i in range(c.width) if probe.rgba(i, j)[3] >= 128}
    for (i, j) in inside:
        is_edge = any((i + di, j + dj) not in inside for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        r, g, b = (edge if is_edge else body)((i + 0.5) / c.unit, (j + 0.5) / c.unit)
        c.px[j * c.width + i] = [r, g, b, 1.0]


def cog_wheel(c, colours):
    light, dark, edge = colours
    shape = cog(8, 8, root=4.6, tip=7.6, hole=2.0, teeth=8, tooth_half_width=1.9)
    pixel_outlined(c, shape, flat(edge), vertical(light, dark, 2, 14))


def puzzle_piece(c, colours):
    """A jigsaw piece: a square with a knob on top and on the right, and a notch
    on the left."""
    light, dark, edge = colours
    body = box(7.0, 9.0, 5.0, 5.0, radius=0.8)
    shape = subtract(union(body, circle(7.0, 3.6, 2.1), circle(12.4, 9.0, 2.1)), circle(2.0, 9.0, 1.9))
    pixel_outlined(c, shape, flat(edge), vertical(light, dark, 2, 14))


def app_tiles(c, colours):
    """Four rounded squares in a square, as a start menu shows apps."""
    light, dark, edge = colours
    for cx, cy in ((4.5, 4.5), (11.5, 4.5), (4.5, 11.5), (11.5, 11.5)):
        shape = box(cx, cy, 3.4, 3.4, radius=1.0)
        c.outlined(shape, flat(edge), vertical(light, dark, cy - 3, cy + 3))


def arrow(tail, y, length, shaft_half, head_len, head_half):
    tip = tail + length
    neck = tip - head_len
    return polygon([(tail, y - shaft_half), (neck, y - shaft_half), (neck, y - head_half), (tip, y),
                    (neck, y + head_half), (neck, y + shaft_half), (tail, y + shaft_half)])


def two_arrows(c, colours):
    light, dark, edge = colours
    for tail, y in ((0.0, 4.5), (2.0, 11.5)):
        shape = arrow(tail, y, 14.0, 1.5, 5.0, 4.0)
        c.outlined(shape, flat(edge), vertical(light, dark, y - 2, y + 2), width=1.0)


def bar_stack(c, colours):
    light, dark, edge = colours
    for k in range(4):
        top = k * 4.0
        shape = box(8, top + 1.5, 7.5, 1.5, radius=1.0)
        c.fill(shape, flat(edge))
        c.fill(box(8, top + 1.0, 6.5, 1.0), vertical(light, dark, top, top + 2))
        c.fill(box(8, top + 0.5, 6.5, 0.5), flat("#9ccaf7"))


def new_sheet(c, plus_colours, sheet_edge="#44546a", sheet_body=("#ffffff", "#d6e3f2")):
    """A sheet of paper with its upper right corner folded, and a plus over its lower
    left corner."""
    light, dark, edge = plus_colours
    sheet = polygon([(3.0, 1.0), (10.0, 1.0), (14.0, 5.0), (14.0, 15.0), (3.0, 15.0)])
    pixel_outlined(c, sheet, flat(sheet_edge), vertical(sheet_body[0], sheet_body[1], 1, 15))
    fold = polygon([(10.0, 1.0), (14.0, 5.0), (10.0, 5.0)])
    pixel_outlined(c, fold, flat(sheet_edge), flat(sheet_body[1]))
    plus = union(box(5.5, 10.5, 4.5, 1.5), box(5.5, 10.5, 1.5, 4.5))
    pixel_outlined(c, plus, flat(edge), vertical(light, dark, 6, 15))


TREE_IMAGES = [
    lambda c: plain_square(c, BLUE),
    lambda c: plain_square(c, GREEN),
    lambda c: plain_square(c, RED),
    lambda c: cog_wheel(c, BLUE),
    lambda c: cog_wheel(c, RED),
    lambda c: two_arrows(c, BLUE),
    lambda c: bar_stack(c, BLUE),
    lambda c: cog_wheel(c, GREY),
    lambda c: cog_wheel(c, GREEN),
    lambda c: cog_wheel(c, AMBER),
    lambda c: puzzle_piece(c, BLUE),
    lambda c: puzzle_piece(c, PURPLE),
    lambda c: puzzle_piece(c, GREY),
    lambda c: app_tiles(c, TEAL),
    lambda c: app_tiles(c, GREY),
    lambda c: new_sheet(c, GREEN),
    lambda c: new_sheet(c, GREY, sheet_edge="#6f6f6f", sheet_body=("#f2f2f2", "#c8c8c8")),
]


TREE_IMAGE_SIZES = (16, 20, 24, 32)


def tree_strip(size=16):
    """The images of size x size pixels as rows of opaque colours, magenta
    where transparent.

    The list draws them with a one-bit mask, so every pixel is either shown or
    not: a pixel at least half covered keeps its colour, the rest become the
    mask colour."""
    rows = [[MAGENTA] * (size * len(TREE_IMAGES)) for _ in range(size)]
    for index, draw in enumerate(TREE_IMAGES):
        c = Canvas(size, size, samples=8, unit=size / 16.0)
        draw(c)
        for j, row in enumerate(c.rows()):
            for i, (r, g, b, a) in enumerate(row):
                if a >= 128:
                    colour = (r, g, b)
                    if colour == MAGENTA:
                        colour = (254, 0, 255)
                    rows[j][index * size + i] = colour
    return rows


def tree_strip_name(size):
    return "tree_images.bmp" if size == 16 else "tree_images_%d.bmp" % size


# --------------------------------------------------------------------------- program icon


# The cog of the 16-pixel icon, drawn by hand: at that size no geometry reads as
# well. E is its edge, B its body.
SMALL_COG = [
    "....EEE....",
    ".EE.EBE.EE.",
    ".EBEBBBEBE.",
    ".EBBBBBBBE.",
    "EEBBBEBBBEE",
    "EBBBE.EBBBE",
    "EEBBBEBBBEE",
    ".EBBBBBBBE.",
    ".EBEBBBEBE.",
    ".EE.EBE.EE.",
    "....EEE....",
]


def program_icon(size):
    """A light menu card with three items, the middle one highlighted, and a blue
    cog wheel over its lower right corner. Drawn on a grid of 16 units whose
    edges fall on whole pixels at every size."""
    s = size / 16.0
    c = Canvas(size, size, samples=8 if size <= 48 else 3)
    line = {16: 1.0, 32: 1.0, 48: 2.0}.get(size, 0.3 * s)

    # The card, with a soft shadow where there is room for one.
    card = box(6.5 * s, 8.0 * s, 6.5 * s, 7.0 * s, radius=1.0 * s)
    if size >= 32:
        c.fill(box(7.0 * s, 8.5 * s, 6.5 * s, 7.0 * s, radius=1.3 * s), flat("#000000"), opacity=0.2)
    c.outlined(card, flat("#44546a"), vertical("#ffffff", "#d6e3f2", 1 * s, 15 * s), width=line)

    # Menu items: grey bars, the second one white on a blue highlight.
    c.fill(box(6.5 * s, 7.5 * s, 5.5 * s, 2.5 * s), vertical("#5b9ded", "#2a67bf", 5 * s, 10 * s))
    bars = ((2.0, 3.0, 7.0, "#5b6b80"), (2.0, 7.0, 6.0, "#ffffff"), (2.0, 11.0, 3.0, "#5b6b80"))
    for left, top, width, colour in bars:
        r = 0.0 if size == 16 else 0.5 * s
        c.fill(box((left + width / 2) * s, (top + 0.5) * s, width / 2 * s, 0.5 * s, radius=r), flat(colour))

    # The cog wheel, lower right.
    body = vertical("#67aaf0", "#1d5fb8", 7 * s, 16 * s)
    edge = hexcolour("#123f80")
    if size == 16:
        for j, line_text in enumerate(SMALL_COG):
            for i, ch in enumerate(line_text):
                if ch != ".":
                    x, y = 5 + i, 5 + j
                    colour = edge if ch == "E" else body(x + 0.5, y + 0.5)
                    c.px[y * size + x] = [*colour, 1.0]
    else:
        cx = cy = 11.5 * s
        wheel = cog(cx, cy, root=2.9 * s, tip=4.45 * s, hole=1.1 * s, teeth=8, tooth_half_width=0.75 * s,
                    base_half_width=1.1 * s)
        c.fill(inset(wheel, -0.5 * s), flat("#000000"), opacity=0.2)
        c.outlined(wheel, flat("#123f80"), body, width={32: 1.0, 48: 1.5}.get(size, 0.3 * s))
    return c.rows()


# --------------------------------------------------------------------------- file formats


def png_bytes(rows):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw.extend(px if len(px) == 4 else (*px, 255))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def bmp24_bytes(rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line.extend((b, g, r))
        line.extend(b"\0" * (stride - len(line)))
        pixels.extend(line)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def ico_dib_bytes(rows):
    """An icon image as a DIB: BGRA colours, then the one-bit AND mask."""
    size = len(rows)
    colours = bytearray()
    mask = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    for row in reversed(rows):
        for r, g, b, a in row:
            colours.extend((b, g, r, a))
        bits = bytearray(mask_stride)
        for i, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask.extend(bits)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colours) + len(mask), 0, 0, 0, 0)
    return info + colours + mask


def ico_bytes(images):
    """images: (size, rows) pairs; 256 is stored as PNG, the others as DIBs."""
    blobs = [(size, png_bytes(rows) if size >= 256 else ico_dib_bytes(rows)) for size, rows in images]
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for size, blob in blobs:
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _, blob in blobs:
        out += blob
    return out


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    print("wrote", os.path.relpath(path))


def main(argv):
    preview = None
    if len(argv) == 2 and argv[0] == "--preview":
        preview = argv[1]
    elif argv:
        print(__doc__)
        return 2

    strips = {size: tree_strip(size) for size in TREE_IMAGE_SIZES}
    for size, strip in strips.items():
        write(os.path.join(HERE, tree_strip_name(size)), bmp24_bytes(strip))

    icons = [(size, program_icon(size)) for size in (16, 32, 48, 256)]
    write(os.path.join(HERE, "kontekstor.ico"), ico_bytes(icons))

    if preview:
        os.makedirs(preview, exist_ok=True)
        for size, strip in strips.items():
            write(os.path.join(preview, tree_strip_name(size)[:-4] + ".png"), png_bytes(strip))
        for size, rows in icons:
            write(os.path.join(preview, "icon-%d.png" % size), png_bytes(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
