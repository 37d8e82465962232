#!/usr/bin/env python3
"""Draws Tobrin's pictures and writes its error sound into assets/.

pictures/ and icons/ are built into the program as resources (icons/toolbar/ into the
record screens); example.png (the placeholder picture) and aladmin.wav (the error sound)
stay files, because the database stores their paths.

Standard library only, so the files can be remade anywhere:
    python3 tools/make_assets.py [OUTPUT_FOLDER]
The pictures are built from a few anti-aliased shapes (circles, ellipses, capsules,
polygons) and a 5x7 block font; the sound is two short sine beeps.
"""

import math
import os
import struct
import sys
import wave
import zlib

SAMPLES = 3  # sub-samples per pixel side when a shape's edge is anti-aliased


class Canvas:
    def __init__(self, width, height, colour=(255, 255, 255)):
        self.w, self.h = width, height
        self.px = [[list(colour) + [255] for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, alpha):
        if alpha <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[y][x]
        a = alpha * (colour[3] / 255.0 if len(colour) > 3 else 1.0)
        for i in range(3):
            p[i] = p[i] * (1 - a) + colour[i] * a
        p[3] = max(p[3], 255 * a)

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = [top[i] * (1 - t) + bottom[i] * t for i in range(3)]
            for x in range(self.w):
                self.px[y][x] = c[:] + [255]

    def clear(self):
        for row in self.px:
            for p in row:
                p[:] = [0, 0, 0, 0]

    def fill(self, shape, colour):
        """Paints every pixel in proportion to how much of it lies inside the shape."""
        x0, y0, x1, y1 = shape.bounds()
        step = 1.0 / SAMPLES
        for y in range(max(0, int(y0) - 1), min(self.h, int(y1) + 2)):
            for x in range(max(0, int(x0) - 1), min(self.w, int(x1) + 2)):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if shape.inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                self.blend(x, y, colour, hits / (SAMPLES * SAMPLES))

    def png(self, path):
        raw = b"".join(
            b"\x00" + bytes(int(max(0, min(255, round(v)))) for p in row for v in p)
            for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)  # 8-bit RGBA
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                      + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Ellipse:
    def __init__(self, cx, cy, rx, ry, angle=0.0):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.c, self.s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def bounds(self):
        r = max(self.rx, self.ry)
        return self.cx - r, self.cy - r, self.cx + r, self.cy + r

    def inside(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        u, v = dx * self.c + dy * self.s, -dx * self.s + dy * self.c
        return (u / self.rx) ** 2 + (v / self.ry) ** 2 <= 1.0


def circle(cx, cy, r):
    return Ellipse(cx, cy, r, r)


class Capsule:  # a thick line with round ends
    def __init__(self, x0, y0, x1, y1, r):
        self.a, self.b, self.r = (x0, y0), (x1, y1), r

    def bounds(self):
        return (min(self.a[0], self.b[0]) - self.r, min(self.a[1], self.b[1]) - self.r,
                max(self.a[0], self.b[0]) + self.r, max(self.a[1], self.b[1]) + self.r)

    def inside(self, x, y):
        ax, ay = self.a
        bx, by = self.b
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1e-9
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= self.r * self.r


class Rect:
    def __init__(self, x0, y0, x1, y1, radius=0.0):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, radius

    def bounds(self):
        return self.x0, self.y0, self.x1, self.y1

    def inside(self, x, y):
        if not (self.x0 <= x <= self.x1 and self.y0 <= y <= self.y1):
            return False
        cx = min(max(x, self.x0 + self.r), self.x1 - self.r)
        cy = min(max(y, self.y0 + self.r), self.y1 - self.r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= self.r * self.r + 1e-9


class Polygon:
    def __init__(self, points):
        self.p = points

    def bounds(self):
        xs, ys = [p[0] for p in self.p], [p[1] for p in self.p]
        return min(xs), min(ys), max(xs), max(ys)

    def inside(self, x, y):
        hit = False
        n = len(self.p)
        for i in range(n):
            (x0, y0), (x1, y1) = self.p[i], self.p[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit


class Union:
    def __init__(self, *shapes):
        self.shapes = shapes

    def bounds(self):
        b = [s.bounds() for s in self.shapes]
        return min(v[0] for v in b), min(v[1] for v in b), max(v[2] for v in b), max(v[3] for v in b)

    def inside(self, x, y):
        return any(s.inside(x, y) for s in self.shapes)


class Scaled:  # a shape drawn on one grid, painted on a canvas of another size
    def __init__(self, shape, scale):
        self.shape, self.s = shape, scale

    def bounds(self):
        return tuple(v * self.s for v in self.shape.bounds())

    def inside(self, x, y):
        return self.shape.inside(x / self.s, y / self.s)


class Grown:  # the shape widened by `by` all round (eight directions), for outlines
    def __init__(self, shape, by):
        self.shape, self.by = shape, by
        self.offsets = [(0.0, 0.0)] + [(by * math.cos(a), by * math.sin(a))
                                       for a in (i * math.pi / 4 for i in range(8))]

    def bounds(self):
        x0, y0, x1, y1 = self.shape.bounds()
        return x0 - self.by, y0 - self.by, x1 + self.by, y1 + self.by

    def inside(self, x, y):
        return any(self.shape.inside(x + dx, y + dy) for dx, dy in self.offsets)


class Mirrored:  # the shape flipped left to right within a canvas `width` wide
    def __init__(self, shape, width):
        self.shape, self.w = shape, width

    def bounds(self):
        x0, y0, x1, y1 = self.shape.bounds()
        return self.w - x1, y0, self.w - x0, y1

    def inside(self, x, y):
        return self.shape.inside(self.w - x, y)


class Stick:
    """Places parts along a straight tool (a pencil, an eraser) that starts at (x, y) and
    lies at `angle` degrees: t runs along it, side across it."""

    def __init__(self, x, y, angle):
        self.x, self.y = x, y
        self.ux, self.uy = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def at(self, t, side=0.0):
        return self.x + self.ux * t - self.uy * side, self.y + self.uy * t + self.ux * side

    def part(self, t0, t1, half):
        return Polygon([self.at(t0, half), self.at(t1, half), self.at(t1, -half), self.at(t0, -half)])


class Minus:
    def __init__(self, shape, hole):
        self.shape, self.hole = shape, hole

    def bounds(self):
        return self.shape.bounds()

    def inside(self, x, y):
        return self.shape.inside(x, y) and not self.hole.inside(x, y)


def dog(x, y, s):
    """A standing dog facing right; (x, y) is the top-left of its 100x80 box scaled by s."""
    def P(u, v):
        return x + u * s, y + v * s
    legs = [Capsule(*P(u, 45), *P(u + dx, 72), 5 * s) for u, dx in ((28, -3), (37, 2), (65, 2), (74, -2))]
    return Union(
        Ellipse(*P(52, 42), 31 * s, 16 * s),          # body
        Capsule(*P(74, 36), *P(82, 20), 8 * s),        # neck
        circle(*P(84, 17), 10 * s),                     # head
        Ellipse(*P(95, 20), 8 * s, 5 * s, 10),          # muzzle
        Ellipse(*P(79, 13), 4 * s, 10 * s, 25),         # ear
        Capsule(*P(24, 36), *P(8, 18), 3.5 * s),        # tail
        *legs)


def paw(cx, cy, r):
    """A paw print: one pad and four toes, r is the pad's radius."""
    toes = [circle(cx + r * dx, cy + r * dy, r * 0.42) for dx, dy in
            ((-1.05, -0.75), (-0.38, -1.3), (0.38, -1.3), (1.05, -0.75))]
    return Union(Ellipse(cx, cy + r * 0.2, r * 0.95, r * 0.8), *toes)


FONT = {  # 5x7 block letters, one string per row, '#' set
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    " ": ["....."] * 7,
}


def text(canvas, message, cx, top, cell, colour):
    """Writes message centred on cx, each font dot a rounded square of side `cell`."""
    width = len(message) * 6 * cell - cell
    x = cx - width / 2
    for ch in message:
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    canvas.fill(Rect(x + col * cell, top + row * cell, x + (col + 1) * cell,
                                     top + (row + 1) * cell, cell * 0.12), colour)
        x += 6 * cell


def splash(path):
    c = Canvas(640, 400)
    c.gradient((120, 170, 225), (250, 236, 205))
    c.fill(circle(585, 52, 34), (255, 214, 120))
    c.fill(Ellipse(320, 470, 460, 150), (118, 170, 92))
    c.fill(dog(200, 196, 2.4), (92, 60, 38))
    for i, (x, y) in enumerate(((70, 350), (120, 325), (160, 365), (480, 360), (530, 330), (585, 358))):
        c.fill(paw(x, y, 9 + i % 2 * 2), (80, 120, 64, 200))
    text(c, "TOBRIN", 320, 40, 11, (40, 52, 92))
    text(c, "KENNEL RECORDS", 320, 134, 4, (40, 52, 92))
    c.png(path)


def main_menu(path):
    c = Canvas(467, 412)
    c.gradient((232, 222, 200), (190, 160, 120))
    for x, y, r in ((60, 90, 30), (400, 330, 34), (233, 205, 60), (110, 370, 22), (370, 60, 22)):
        c.fill(paw(x, y, r), (255, 255, 255, 70))
    c.fill(dog(40, 300, 1.0), (120, 90, 60, 120))
    c.fill(dog(330, 300, 0.9), (120, 90, 60, 120))
    c.png(path)


def placeholder(path):
    c = Canvas(200, 200, (236, 236, 236))
    c.fill(Minus(Rect(6, 6, 194, 194, 12), Rect(12, 12, 188, 188, 8)), (170, 170, 170))
    c.fill(dog(30, 32, 1.4), (150, 150, 150))
    text(c, "NO PHOTO", 100, 160, 3, (110, 110, 110))
    c.png(path)


def icon(path, size, draw):
    c = Canvas(size, size)
    c.clear()
    draw(c)
    c.png(path)


def draw_program_icon(c):
    c.fill(Rect(2, 2, 62, 62, 12), (92, 60, 38))
    c.fill(paw(32, 36, 13), (250, 236, 205))


def draw_paw(c):
    c.fill(paw(12, 14, 6), (92, 60, 38))


def draw_book(c):
    c.fill(Rect(4, 3, 20, 21, 2), (40, 70, 140))
    c.fill(Rect(7, 6, 18, 18, 1), (245, 245, 235))
    for y in (9, 12, 15):
        c.fill(Rect(9, y, 16, y + 1), (120, 120, 120))


def draw_door(c):
    c.fill(Rect(5, 2, 17, 22, 1), (120, 80, 40))
    c.fill(circle(14, 12, 1.4), (240, 210, 90))
    c.fill(Polygon([(17, 12), (22, 8), (22, 16)]), (200, 40, 40))


def draw_gear(c):
    teeth = [Capsule(12, 12, 12 + 9 * math.cos(a), 12 + 9 * math.sin(a), 2.2)
             for a in (i * math.pi / 4 for i in range(8))]
    c.fill(Minus(Union(circle(12, 12, 7), *teeth), circle(12, 12, 3)), (90, 90, 100))


def lock(closed):
    def draw(c):
        shackle = Minus(circle(12, 9, 6), circle(12, 9, 3.6))
        cut = Rect(0, 9, 24, 24) if closed else Union(Rect(0, 9, 24, 24), Rect(12, 9, 24, 12))
        c.fill(Minus(shackle, cut), (110, 110, 120))
        if closed:
            c.fill(Union(Rect(6, 8, 8.4, 12), Rect(15.6, 8, 18, 12)), (110, 110, 120))
        else:
            c.fill(Rect(6, 8, 8.4, 12), (110, 110, 120))
        c.fill(Rect(4, 11, 20, 22, 2), (200, 150, 40) if closed else (90, 160, 80))
        c.fill(circle(12, 16, 1.8), (40, 40, 40))
    return draw


# The record screens' tool-bar icons: drawn on a 32-unit grid and written at 16 pixels (the
# tool bar's size, which keeps the tool bar within the narrowest record screen) and at 24 and
# 48 for denser screens. Dark outlines keep them readable on any tool-bar colour.

INK = (45, 50, 62)  # outline colour


class Pen:
    def __init__(self, canvas, scale):
        self.c, self.s = canvas, scale

    def fill(self, shape, colour):
        self.c.fill(Scaled(shape, self.s), colour)

    def outlined(self, shape, colour, width=1.2):
        self.fill(Grown(shape, width), INK)
        self.fill(shape, colour)


BLUE, RED, GREEN = (45, 110, 205), (210, 45, 45), (45, 160, 70)
PAPER, RULE = (252, 252, 248), (150, 155, 170)


def page(p):
    """A sheet with a folded top-right corner, the 'record' that add and abort start."""
    sheet = Polygon([(5, 3), (18, 3), (24, 9), (24, 29), (5, 29)])
    p.outlined(sheet, PAPER, 1.0)
    p.fill(Polygon([(18, 3), (18, 9), (24, 9)]), (205, 210, 220))
    for y in (11, 15, 19):
        p.fill(Rect(8.5, y, 17, y + 1.2), RULE)


def tool_delete(p):
    p.outlined(Minus(Rect(12, 2.5, 20, 7.5, 1.5), Rect(14.2, 4.5, 17.8, 8)), (120, 130, 145), 0.8)
    p.outlined(Polygon([(8, 9.5), (24, 9.5), (22, 29), (10, 29)]), (120, 130, 145))
    p.outlined(Rect(5.5, 6.5, 26.5, 10, 1.2), (150, 160, 175))
    for x in (12.5, 16, 19.5):
        p.fill(Capsule(x, 13, x - (x - 16) * 0.1, 25.5, 0.9), (220, 225, 232))


def tool_arrow(pointing, with_bar):
    def draw(p):
        if with_bar:
            arrow = Union(Polygon([(27, 6), (27, 26), (10, 16)]), Rect(4.5, 6, 9, 26, 0.8))
        else:
            arrow = Polygon([(24, 6), (24, 26), (7, 16)])
        p.outlined(Mirrored(arrow, 32) if pointing == "right" else arrow, BLUE)
    return draw


def tool_find(p):
    p.outlined(Capsule(19.5, 19.5, 27.5, 27.5, 2.8), (150, 100, 50))
    p.outlined(circle(13, 13, 9.5), (90, 95, 110))
    p.fill(circle(13, 13, 6.8), (200, 228, 252))
    p.fill(Ellipse(11, 10.5, 2.6, 1.6, -40), (255, 255, 255))


def plus(p, cx, cy, arm, half, colour):
    cross = Union(Rect(cx - arm, cy - half, cx + arm, cy + half, 0.8),
                  Rect(cx - half, cy - arm, cx + half, cy + arm, 0.8))
    p.fill(Grown(cross, 1.6), (255, 255, 255))
    p.outlined(cross, colour, 1.0)


def tool_add(p):
    page(p)
    plus(p, 23, 23, 7, 2.4, GREEN)


def tool_abort(p):
    page(p)
    cross = Union(Capsule(17.5, 17.5, 28, 28, 2.4), Capsule(28, 17.5, 17.5, 28, 2.4))
    p.fill(Grown(cross, 1.6), (255, 255, 255))
    p.outlined(cross, RED, 1.0)


def tool_edit(p):
    pencil = Stick(4, 28, -45)  # from its point up to the right
    wood = Polygon([pencil.at(0), pencil.at(7, 4), pencil.at(7, -4)])
    p.fill(Grown(Union(wood, pencil.part(7, 33, 4)), 1.1), INK)
    p.fill(wood, (238, 205, 160))
    p.fill(Polygon([pencil.at(0), pencil.at(2.6, 1.5), pencil.at(2.6, -1.5)]), INK)
    p.fill(pencil.part(7, 25, 4), (245, 190, 40))
    p.fill(pencil.part(7, 25, 1.2), (255, 222, 110))
    p.fill(pencil.part(25, 28, 4), (170, 175, 185))
    p.fill(pencil.part(28, 33, 4), (235, 125, 145))


def tool_erase(p):
    eraser = Stick(7, 22, -35)
    p.fill(Grown(eraser.part(0, 21, 5), 1.2), INK)
    p.fill(eraser.part(0, 9, 5), (235, 120, 145))
    p.fill(eraser.part(9, 21, 5), (70, 115, 205))
    p.fill(Capsule(3.5, 29, 18, 29, 1.0), RULE)


def small_page(p):
    """A sheet of written lines in the top-left corner: what a description edit touches."""
    sheet = Polygon([(2, 2), (16, 2), (16, 19), (2, 19)])
    p.outlined(sheet, PAPER, 1.0)
    for y in (6, 10, 14):
        p.fill(Rect(4.5, y, 13.5, y + 1.5), RULE)


def coin(p):
    """A gold coin in the top-left corner: what an amount edit touches."""
    p.outlined(circle(10, 10, 8.5), (240, 190, 50))
    p.fill(Minus(circle(10, 10, 6), circle(10, 10, 4.6)), (190, 135, 25))
    p.fill(Rect(9.2, 6.5, 10.8, 13.5), (190, 135, 25))


def tool_with(background, tool):
    def draw(p):
        background(p)
        tool(p)
    return draw


def tool_photo(p):
    p.outlined(Rect(10, 5, 19, 10, 1.5), (90, 95, 108))
    p.outlined(Rect(3, 8.5, 29, 26.5, 3), (90, 95, 108))
    p.fill(circle(16, 17.5, 7), (215, 220, 230))
    p.fill(circle(16, 17.5, 4.8), (50, 95, 170))
    p.fill(circle(14.3, 15.8, 1.5), (255, 255, 255))
    p.fill(Rect(23, 11, 27, 13.5, 0.6), (250, 210, 80))


def tool_memo(p):
    note = Polygon([(5, 4), (27, 4), (27, 21), (20, 28), (5, 28)])
    p.outlined(note, (252, 226, 110))
    p.fill(Polygon([(27, 21), (20, 21), (20, 28)]), (215, 180, 60))
    for y, x1 in ((9, 23), (13.5, 23), (18, 16.5)):
        p.fill(Rect(9, y, x1, y + 1.5, 0.5), (150, 115, 35))


def tool_save(p):
    body = Polygon([(4, 5.5), (5.5, 4), (24.5, 4), (28, 7.5), (28, 26.5), (26.5, 28), (5.5, 28), (4, 26.5)])
    p.outlined(body, (45, 85, 170))
    p.fill(Rect(10, 4, 22, 12), (215, 220, 230))
    p.fill(Rect(18, 5.5, 20.5, 10.5), (60, 70, 90))
    p.fill(Rect(8, 16, 24, 28, 1), PAPER)
    for y in (19, 22.5):
        p.fill(Rect(10.5, y, 21.5, y + 1.2), RULE)


def tool_help(p):
    p.outlined(circle(16, 16, 13.5), BLUE)
    hook = Minus(Minus(circle(16, 11.5, 6.4), circle(16, 11.5, 3.2)), Rect(0, 11.5, 16, 32))
    white = (255, 255, 255)
    p.fill(Union(hook, Rect(14.4, 15.5, 17.6, 20.5, 0.6)), white)
    p.fill(circle(16, 24.5, 2), white)


def tool_mail(p):
    p.outlined(Rect(3, 7, 29, 25, 1.5), (250, 240, 205))
    p.fill(Union(Capsule(4.5, 8.5, 16, 17.5, 1.1), Capsule(16, 17.5, 27.5, 8.5, 1.1)), (150, 115, 60))
    p.fill(Union(Capsule(4.5, 23.5, 12.5, 16.5, 0.8), Capsule(27.5, 23.5, 19.5, 16.5, 0.8)), (200, 170, 110))


def tool_print(p):
    p.outlined(Rect(9, 3, 23, 13), PAPER, 1.0)
    p.outlined(Rect(3, 11, 29, 23, 2.5), (120, 126, 138))
    p.fill(Rect(5, 12.5, 27, 15, 1), (160, 166, 178))
    p.fill(circle(25.5, 18, 1.3), (80, 220, 90))
    p.outlined(Rect(8, 19, 24, 29.5, 0.5), PAPER, 1.0)
    for y in (22, 25):
        p.fill(Rect(10.5, y, 21.5, y + 1.2), RULE)


def tool_exit(p):
    p.outlined(Rect(4, 3, 19, 29, 1), (95, 62, 32))
    p.fill(Rect(6, 5, 17, 29), (45, 30, 20))
    p.outlined(Polygon([(6, 5), (13, 8), (13, 30), (6, 29)]), (170, 115, 60), 0.8)
    p.fill(circle(11.5, 19, 1.1), (245, 210, 90))
    arrow = Union(Rect(14, 14, 24, 18.5), Polygon([(23, 9.5), (30.5, 16.25), (23, 23)]))
    p.outlined(arrow, RED, 1.0)


def tool_medical(p):
    """A first-aid box: the medical records."""
    p.outlined(Rect(3, 8, 29, 28, 2.5), PAPER)
    p.fill(Rect(11, 4, 21, 8.5, 1.5), INK)
    p.fill(Rect(12.8, 5.6, 19.2, 8.5, 0.8), (255, 255, 255))
    plus(p, 16, 18, 6.5, 2.2, RED)


def tool_seasons(p):
    """A calendar page with a day ringed: a dam's seasons."""
    p.outlined(Rect(4, 6, 28, 28, 2), PAPER)
    p.fill(Rect(4, 6, 28, 12, 2), RED)
    for x in (10, 22):
        p.fill(Rect(x - 1.2, 3, x + 1.2, 9, 0.8), INK)
    for row, y in enumerate((15, 19.5, 24)):
        for x in (7.5, 12.5, 17.5, 22.5):
            p.fill(Rect(x, y, x + 2.5, y + 2.5, 0.4), RULE)
    p.fill(Minus(circle(18.75, 20.75, 4.2), circle(18.75, 20.75, 2.8)), RED)


def tool_mates(p):
    """Bars growing longer down a list, the shortest green: mates ranked, least inbred first."""
    for top, length, colour in ((4, 12, GREEN), (13, 19, BLUE), (22, 26, RED)):
        p.outlined(Rect(3, top, 3 + length, top + 6, 1), colour, 1.0)


TOOLBAR = (
    ("delete", tool_delete), ("first", tool_arrow("left", True)), ("previous", tool_arrow("left", False)),
    ("next", tool_arrow("right", False)), ("last", tool_arrow("right", True)), ("find", tool_find),
    ("add", tool_add), ("abort", tool_abort), ("edit", tool_edit), ("erase", tool_erase),
    ("edit_text", tool_with(small_page, tool_edit)), ("edit_amount", tool_with(coin, tool_edit)),
    ("erase_text", tool_with(small_page, tool_erase)), ("erase_amount", tool_with(coin, tool_erase)),
    ("photo", tool_photo), ("medical", tool_medical), ("seasons", tool_seasons), ("mates", tool_mates), ("memo", tool_memo),
    ("save", tool_save), ("help", tool_help),
    ("mail", tool_mail), ("print", tool_print), ("exit", tool_exit),
)


def toolbar_icons(folder):
    os.makedirs(folder, exist_ok=True)
    for name, draw in TOOLBAR:
        for size in (16, 24, 48):
            c = Canvas(size, size)
            c.clear()
            draw(Pen(c, size / 32))
            c.png(os.path.join(folder, "%s_%d.png" % (name, size)))


def beep(path, rate=22050):
    """Two short 880 Hz beeps with soft edges, 16-bit mono."""
    frames = bytearray()
    for start, length in ((0.0, 0.12), (0.18, 0.12)):
        gap = int((start * rate)) - len(frames) // 2
        frames += b"\x00\x00" * max(0, gap)
        n = int(length * rate)
        for i in range(n):
            envelope = min(1.0, i / 200, (n - i) / 200)
            frames += struct.pack("<h", int(12000 * envelope * math.sin(2 * math.pi * 880 * i / rate)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    icons, pictures = os.path.join(folder, "icons"), os.path.join(folder, "pictures")
    os.makedirs(icons, exist_ok=True)
    os.makedirs(pictures, exist_ok=True)
    splash(os.path.join(pictures, "splash.png"))
    main_menu(os.path.join(pictures, "mainmenu.png"))
    icon(os.path.join(pictures, "tobrin.png"), 64, draw_program_icon)
    placeholder(os.path.join(folder, "example.png"))
    for name, draw in (("paw", draw_paw), ("book", draw_book), ("door", draw_door),
                       ("gear", draw_gear), ("lock_open", lock(False)), ("lock_closed", lock(True))):
        icon(os.path.join(icons, name + ".png"), 24, draw)
    toolbar_icons(os.path.join(icons, "toolbar"))
    beep(os.path.join(folder, "aladmin.wav"))


if __name__ == "__main__":
    main()
