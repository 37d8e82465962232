#!/usr/bin/env python3
"""Draws Tobrin's pictures and writes its error sound into assets/.

pictures/ and icons/ are built into the program as resources; example.png (the
placeholder picture) and aladmin.wav (the error sound) stay files, because the database
stores their paths.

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
    beep(os.path.join(folder, "aladmin.wav"))


if __name__ == "__main__":
    main()
