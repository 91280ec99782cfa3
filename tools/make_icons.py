#!/usr/bin/env python3
"""Draws the buttons' icons into one atlas and the phone callers' portraits into another, as 8-bit
RGBA PNG under content/assets/textures/ui/.

    python3 tools/make_icons.py            # writes icons.png and portraits.png
    python3 tools/make_icons.py --check    # writes nothing; fails if the files are not what it draws

Python 3 standard library only (the shapes and the PNG writer are tools/make_sprites.py's). Icons
are white inside a dark rim, like the HUD's sprites, so they read on any button colour and an
Image can tint them. The atlas is a grid of CELL-pixel squares, COLUMNS wide, in the order of
ICONS; `cell_rect(name)` gives the part of the texture an Image shows (its sourceMin and
sourceMax, 0..1 from the bottom left), so the menu generator and the scenes agree with this file.
The portraits are drawn from a fixed seed: running this again writes the same bytes.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import RIM, bar, circle, coverage, png_bytes, ring, rounded_box  # noqa: E402

CELL = 64
COLUMNS = 8
PORTRAIT = 128
PORTRAIT_SEED = 24
PORTRAITS = 4
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "assets", "textures", "ui")

WHITE = (1.0, 1.0, 1.0)
DIM = (0.55, 0.58, 0.62)


# ---- more shapes: signed distance in pixels, negative inside ------------------------------------

def polygon(px, py, points):
    """Any simple polygon (convex or not), by the distance to its nearest edge and the crossing
    rule for the sign."""
    d = float("inf")
    inside = False
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        d = min(d, math.hypot(px - (ax + t * dx), py - (ay + t * dy)))
        if (ay > py) != (by > py) and px < ax + (py - ay) * dx / dy:
            inside = not inside
    return -d if inside else d


def ellipse(px, py, cx, cy, rx, ry):
    """Near enough for round shapes a few pixels across: the circle's distance in squashed space."""
    k = min(rx, ry)
    return math.hypot((px - cx) / rx, (py - cy) / ry) * k - k


def arc(px, py, cx, cy, r, half_width, start, end):
    """A ring's part from angle START to END (degrees, 0 to the right, growing clockwise on the
    screen since rows run down), with round ends."""
    a = math.degrees(math.atan2(py - cy, px - cx)) % 360
    s, e = start % 360, end % 360
    within = (s <= a <= e) if s <= e else (a >= s or a <= e)
    if within:
        return abs(math.hypot(px - cx, py - cy) - r) - half_width
    ends = [(cx + r * math.cos(math.radians(v)), cy + r * math.sin(math.radians(v))) for v in (s, e)]
    return min(math.hypot(px - x, py - y) for x, y in ends) - half_width


def rotated(fn, cx, cy, degrees):
    c, s = math.cos(math.radians(-degrees)), math.sin(math.radians(-degrees))
    return lambda x, y: fn(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c)


def union(*fns):
    return lambda x, y: min(f(x, y) for f in fns)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


# ---- the icons: each a list of (shape, colour) drawn white on the dark rim -----------------------
# Coordinates are in a 64-pixel cell, y down.

def play():
    return [(lambda x, y: polygon(x, y, [(22, 14), (50, 32), (22, 50)]), WHITE)]


def pause():
    return [(union(lambda x, y: rounded_box(x, y, 23, 32, 6, 18, 2), lambda x, y: rounded_box(x, y, 41, 32, 6, 18, 2)), WHITE)]


def settings():
    teeth = [rotated(lambda x, y: rounded_box(x, y, 32, 12, 5, 7, 1.5), 32, 32, a) for a in range(0, 360, 45)]
    gear = minus(union(lambda x, y: circle(x, y, 32, 32, 16), *teeth), lambda x, y: circle(x, y, 32, 32, 7))
    return [(gear, WHITE)]


def star_points(cx, cy, outer, inner, count=5, turn=-90):
    pts = []
    for i in range(count * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / count)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star():
    pts = star_points(32, 34, 22, 9.5)
    return [(lambda x, y: polygon(x, y, pts), WHITE)]


def games():
    boxes = [lambda x, y, cx=cx, cy=cy: rounded_box(x, y, cx, cy, 8.5, 8.5, 3) for cx in (21, 43) for cy in (21, 43)]
    return [(union(*boxes), WHITE)]


def globe():
    outline = lambda x, y: ring(x, y, 32, 32, 19, 2.5)
    meridian = lambda x, y: abs(ellipse(x, y, 32, 32, 8, 19)) - 2.2
    lines = union(lambda x, y: bar(x, y, 14, 32, 50, 32, 2.2), lambda x, y: bar(x, y, 17, 22, 47, 22, 2),
                  lambda x, y: bar(x, y, 17, 42, 47, 42, 2))
    inside = lambda x, y: circle(x, y, 32, 32, 19)
    return [(union(outline, lambda x, y: max(meridian(x, y), inside(x, y)), lambda x, y: max(lines(x, y), inside(x, y))), WHITE)]


def power():
    return [(union(lambda x, y: arc(x, y, 32, 34, 17, 3, -50, 230), lambda x, y: bar(x, y, 32, 12, 32, 30, 3.2)), WHITE)]


def coin():
    return [(lambda x, y: circle(x, y, 32, 32, 20), (1.0, 0.82, 0.25)),
            (lambda x, y: ring(x, y, 32, 32, 13, 2.5), (0.86, 0.6, 0.08)),
            (lambda x, y: circle(x, y, 32, 32, 5), (0.86, 0.6, 0.08))]


def video():
    body = lambda x, y: rounded_box(x, y, 27, 32, 16, 12, 4)
    lens = lambda x, y: polygon(x, y, [(44, 32), (55, 22), (55, 42)])
    return [(union(body, lens), WHITE), (lambda x, y: polygon(x, y, [(22, 25), (33, 32), (22, 39)]), (0.2, 0.6, 1.0))]


def close():
    return [(union(lambda x, y: bar(x, y, 18, 18, 46, 46, 4), lambda x, y: bar(x, y, 46, 18, 18, 46, 4)), WHITE)]


def back():
    return [(union(lambda x, y: bar(x, y, 16, 32, 48, 32, 3.5), lambda x, y: bar(x, y, 16, 32, 29, 19, 3.5),
                   lambda x, y: bar(x, y, 16, 32, 29, 45, 3.5)), WHITE)]


def gift():
    box = lambda x, y: rounded_box(x, y, 32, 40, 17, 13, 2)
    lid = lambda x, y: rounded_box(x, y, 32, 25, 19, 4.5, 2)
    ribbon = union(lambda x, y: rounded_box(x, y, 32, 37, 3, 17, 0.5))
    bows = union(lambda x, y: ring(x, y, 25, 15, 5, 2), lambda x, y: ring(x, y, 39, 15, 5, 2))
    return [(union(box, lid, bows), WHITE), (ribbon, (0.9, 0.25, 0.3))]


def speaker(waves=True, crossed=False):
    body = lambda x, y: polygon(x, y, [(12, 26), (20, 26), (31, 16), (31, 48), (20, 38), (12, 38)])
    parts = [body]
    if waves:
        parts += [lambda x, y: arc(x, y, 31, 32, 9, 2.2, -50, 50), lambda x, y: arc(x, y, 31, 32, 17, 2.2, -50, 50)]
    if crossed:
        parts += [lambda x, y: bar(x, y, 39, 24, 53, 40, 2.8), lambda x, y: bar(x, y, 53, 24, 39, 40, 2.8)]
    return [(union(*parts), WHITE)]


def quality(level):
    layers = []
    for i in range(3):
        h = 10 + i * 9
        shape = lambda x, y, i=i, h=h: rounded_box(x, y, 18 + i * 14, 50 - h, 5, h, 1.5)
        layers.append((shape, WHITE if i < level else DIM))
    return layers


def arrows():
    return [(union(lambda x, y: polygon(x, y, [(8, 32), (26, 18), (26, 46)]),
                   lambda x, y: polygon(x, y, [(56, 32), (38, 18), (38, 46)])), WHITE)]


def wheel():
    spokes = [lambda x, y, a=a: bar(x, y, 32, 32, 32 + 16 * math.cos(math.radians(a)), 32 + 16 * math.sin(math.radians(a)), 3)
              for a in (180, 0, 90)]
    return [(union(lambda x, y: ring(x, y, 32, 32, 18, 3.5), lambda x, y: circle(x, y, 32, 32, 6), *spokes), WHITE)]


def tilt():
    phone = rotated(minus(lambda x, y: rounded_box(x, y, 32, 32, 11, 20, 4), lambda x, y: rounded_box(x, y, 32, 30, 7, 14, 1)), 32, 32, 25)
    return [(union(phone, lambda x, y: arc(x, y, 32, 32, 26, 2, 200, 250), lambda x, y: arc(x, y, 32, 32, 26, 2, 20, 70)), WHITE)]


def shield():
    return [(lambda x, y: polygon(x, y, [(32, 10), (50, 17), (48, 36), (32, 54), (16, 36), (14, 17)]), WHITE),
            (union(lambda x, y: bar(x, y, 24, 32, 30, 38, 2.5), lambda x, y: bar(x, y, 30, 38, 41, 25, 2.5)), (0.2, 0.6, 0.35))]


def check():
    return [(union(lambda x, y: bar(x, y, 15, 33, 27, 45, 4.5), lambda x, y: bar(x, y, 27, 45, 50, 20, 4.5)), WHITE)]


def cart():
    basket = lambda x, y: polygon(x, y, [(18, 20), (52, 20), (47, 38), (23, 38)])
    handle = lambda x, y: bar(x, y, 9, 14, 18, 20, 2.5)
    wheels = union(lambda x, y: circle(x, y, 26, 47, 4), lambda x, y: circle(x, y, 44, 47, 4))
    return [(union(basket, handle, wheels), WHITE)]


def car():
    body = lambda x, y: rounded_box(x, y, 32, 36, 24, 8, 4)
    cabin = lambda x, y: polygon(x, y, [(19, 29), (25, 18), (41, 18), (47, 29)])
    glass = lambda x, y: polygon(x, y, [(24, 28), (28, 21), (38, 21), (42, 28)])
    wheels = union(lambda x, y: circle(x, y, 19, 45, 6), lambda x, y: circle(x, y, 45, 45, 6))
    return [(union(body, cabin, wheels), WHITE), (glass, (0.3, 0.7, 0.95)),
            (union(lambda x, y: circle(x, y, 19, 45, 2.5), lambda x, y: circle(x, y, 45, 45, 2.5)), DIM)]


def van():
    body = lambda x, y: rounded_box(x, y, 30, 31, 22, 13, 3)
    nose = lambda x, y: polygon(x, y, [(50, 20), (58, 32), (58, 44), (50, 44)])
    wheels = union(lambda x, y: circle(x, y, 18, 46, 6), lambda x, y: circle(x, y, 46, 46, 6))
    drops = union(lambda x, y: circle(x, y, 24, 31, 3.5), lambda x, y: circle(x, y, 34, 27, 3))
    return [(union(body, nose, wheels), WHITE), (drops, (0.2, 0.6, 1.0))]


def flag():
    pole = lambda x, y: bar(x, y, 17, 10, 17, 54, 2.5)
    cloth = lambda x, y: polygon(x, y, [(19, 12), (50, 18), (19, 34)])
    return [(union(pole, cloth), WHITE)]


def drop():
    return [(union(lambda x, y: circle(x, y, 32, 38, 14), lambda x, y: polygon(x, y, [(32, 8), (45, 32), (19, 32)])), WHITE)]


def sponge():
    body = lambda x, y: rounded_box(x, y, 32, 36, 20, 13, 5)
    holes = union(lambda x, y: circle(x, y, 24, 33, 3), lambda x, y: circle(x, y, 38, 39, 2.5), lambda x, y: circle(x, y, 40, 30, 2))
    bubbles = union(lambda x, y: ring(x, y, 20, 15, 5, 1.8), lambda x, y: ring(x, y, 33, 12, 3.5, 1.6))
    return [(union(minus(body, holes), bubbles), WHITE)]


def home():
    house = lambda x, y: polygon(x, y, [(32, 10), (54, 30), (48, 30), (48, 52), (16, 52), (16, 30), (10, 30)])
    door = lambda x, y: rounded_box(x, y, 32, 45, 5, 7.5, 1)
    return [(minus(house, door), WHITE)]


def replay():
    return [(union(lambda x, y: arc(x, y, 32, 33, 16, 3.2, 60, 330),
                   lambda x, y: polygon(x, y, [(40, 8), (52, 19), (37, 24)])), WHITE)]


def trophy():
    cup = lambda x, y: polygon(x, y, [(18, 12), (46, 12), (44, 26), (37, 34), (27, 34), (20, 26)])
    handles = union(lambda x, y: arc(x, y, 18, 20, 6, 2, 90, 270), lambda x, y: arc(x, y, 46, 20, 6, 2, -90, 90))
    stem = lambda x, y: rounded_box(x, y, 32, 41, 3, 6, 0.5)
    base = lambda x, y: rounded_box(x, y, 32, 50, 12, 4, 1.5)
    return [(union(cup, handles, stem, base), (1.0, 0.82, 0.25))]


def book():
    left = lambda x, y: polygon(x, y, [(10, 16), (31, 20), (31, 52), (10, 48)])
    right = lambda x, y: polygon(x, y, [(33, 20), (54, 16), (54, 48), (33, 52)])
    return [(union(left, right), WHITE)]


def swap():
    top = union(lambda x, y: bar(x, y, 14, 23, 44, 23, 3), lambda x, y: polygon(x, y, [(54, 23), (42, 14), (42, 32)]))
    low = union(lambda x, y: bar(x, y, 20, 41, 50, 41, 3), lambda x, y: polygon(x, y, [(10, 41), (22, 32), (22, 50)]))
    return [(union(top, low), WHITE)]


def clock():
    return [(union(lambda x, y: ring(x, y, 32, 33, 19, 3), lambda x, y: bar(x, y, 32, 33, 32, 21, 2.6),
                   lambda x, y: bar(x, y, 32, 33, 41, 38, 2.6), lambda x, y: rounded_box(x, y, 32, 10, 5, 2.5, 1)), WHITE)]


def person():
    return [(union(lambda x, y: circle(x, y, 32, 21, 9), lambda x, y: ellipse(x, y, 32, 50, 17, 13)), WHITE)]


def bang():
    pts = star_points(32, 32, 23, 12, count=8, turn=-80)
    return [(lambda x, y: polygon(x, y, pts), (1.0, 0.55, 0.2))]


def next_():
    return [(union(lambda x, y: bar(x, y, 16, 32, 48, 32, 3.5), lambda x, y: bar(x, y, 48, 32, 35, 19, 3.5),
                   lambda x, y: bar(x, y, 48, 32, 35, 45, 3.5)), WHITE)]


def enter():
    door = minus(lambda x, y: rounded_box(x, y, 40, 32, 12, 20, 2), lambda x, y: rounded_box(x, y, 40, 32, 8, 16, 1))
    arrow = union(lambda x, y: bar(x, y, 10, 32, 34, 32, 3), lambda x, y: polygon(x, y, [(40, 32), (29, 23), (29, 41)]))
    return [(union(door, arrow), WHITE)]


def nitro():
    bottle = union(lambda x, y: rounded_box(x, y, 32, 38, 10, 16, 5), lambda x, y: rounded_box(x, y, 32, 18, 4, 5, 1))
    flame = lambda x, y: polygon(x, y, [(32, 28), (38, 38), (34, 36), (32, 46), (30, 36), (26, 38)])
    return [(bottle, WHITE), (flame, (1.0, 0.5, 0.15))]


# The atlas, in order: a name the scenes use and what draws it.
ICONS = [
    ("play", play), ("pause", pause), ("settings", settings), ("star", star),
    ("games", games), ("globe", globe), ("power", power), ("coin", coin),
    ("video", video), ("close", close), ("back", back), ("next", next_),
    ("gift", gift), ("sound", lambda: speaker()), ("mute", lambda: speaker(False, True)), ("low", lambda: quality(1)),
    ("medium", lambda: quality(2)), ("high", lambda: quality(3)), ("arrows", arrows), ("wheel", wheel),
    ("tilt", tilt), ("shield", shield), ("check", check), ("cart", cart),
    ("car", car), ("van", van), ("flag", flag), ("drop", drop),
    ("sponge", sponge), ("home", home), ("replay", replay), ("trophy", trophy),
    ("book", book), ("swap", swap), ("clock", clock), ("person", person),
    ("bang", bang), ("enter", enter), ("nitro", nitro),
]
ROWS = (len(ICONS) + COLUMNS - 1) // COLUMNS


def cell_rect(name, columns=COLUMNS, rows=ROWS, index=None):
    """The part of the atlas an Image shows for NAME: (sourceMin, sourceMax), 0..1 from the bottom
    left (the renderer loads pictures bottom row first)."""
    i = index if index is not None else [n for n, _ in ICONS].index(name)
    col, row = i % columns, i // columns
    u0, u1 = col / columns, (col + 1) / columns
    v0, v1 = 1 - (row + 1) / rows, 1 - row / rows
    return [round(u0, 6), round(v0, 6)], [round(u1, 6), round(v1, 6)]


def portrait_rect(index):
    return cell_rect(None, columns=PORTRAITS, rows=1, index=index % PORTRAITS)


# ---- painting -------------------------------------------------------------------------------------

def over(dst, c, colour):
    r, g, b, a = dst
    out_a = c + a * (1 - c)
    if out_a <= 0:
        return dst
    return ((colour[0] * c + r * a * (1 - c)) / out_a, (colour[1] * c + g * a * (1 - c)) / out_a,
            (colour[2] * c + b * a * (1 - c)) / out_a, out_a)


def draw_icon(layers, scale):
    """The icon at CELL * SCALE pixels: every layer outlined in the rim colour first, then the
    layers themselves, so touching parts share one outline."""
    size = CELL
    rim = 2.6
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = (x + 0.5) * scale, (y + 0.5) * scale
            value = (0.0, 0.0, 0.0, 0.0)
            ds = [shape(px, py) / scale for shape, _ in layers]
            outline = min(ds) - rim
            value = over(value, coverage(outline), RIM)
            for d, (_, colour) in zip(ds, layers):
                c = coverage(d)
                if c > 0:
                    value = over(value, c, colour)
            row.append(value)
        pixels.append(row)
    return pixels


def face(rng):
    """One caller: a coloured disc behind, shoulders in a shirt, a face with ears, hair of one of a
    few cuts, eyes, brows and a smile. Everything in a 128-pixel square, y down."""
    skins = [(0.96, 0.8, 0.66), (0.87, 0.66, 0.5), (0.66, 0.46, 0.32), (0.45, 0.3, 0.2)]
    hairs = [(0.15, 0.1, 0.07), (0.45, 0.28, 0.12), (0.85, 0.7, 0.35), (0.6, 0.6, 0.62), (0.55, 0.18, 0.1)]
    backs = [(0.55, 0.8, 0.95), (0.98, 0.78, 0.45), (0.7, 0.9, 0.6), (0.95, 0.65, 0.7)]
    shirts = [(0.2, 0.45, 0.85), (0.85, 0.25, 0.25), (0.25, 0.65, 0.4), (0.95, 0.95, 0.95), (0.35, 0.3, 0.45)]
    skin, hair = rng.choice(skins), rng.choice(hairs)
    back, shirt = rng.choice(backs), rng.choice(shirts)
    cut = rng.randrange(4)
    glasses = rng.random() < 0.35
    wide = rng.uniform(24, 29)
    tall = rng.uniform(30, 34)
    cx, cy = 64, 58
    layers = [
        (lambda x, y: circle(x, y, 64, 64, 63), back),
        (lambda x, y: ellipse(x, y, 64, 128, 44, 30), shirt),
        (lambda x, y: rounded_box(x, y, 64, 94, 9, 10, 3), skin),  # neck
    ]
    if cut == 3:  # long hair falls behind the shoulders
        layers.append((lambda x, y: rounded_box(x, y, cx, cy + 10, wide + 8, tall + 4, 18), hair))
    layers += [
        (union(lambda x, y: circle(x, y, cx - wide, cy + 4, 6), lambda x, y: circle(x, y, cx + wide, cy + 4, 6)), skin),
        (lambda x, y: ellipse(x, y, cx, cy, wide, tall), skin),
    ]
    top = cy - tall
    if cut == 0:  # short crop
        layers.append((lambda x, y: max(ellipse(x, y, cx, cy - 6, wide + 2, tall - 4), y - (top + 16)), hair))
    elif cut == 1:  # side parting with a fringe
        layers.append((lambda x, y: max(ellipse(x, y, cx, cy - 4, wide + 3, tall - 2), y - (top + 14 + (x - cx) * 0.25)), hair))
    elif cut == 2:  # a cap
        cap = rng.choice(shirts)
        layers.append((lambda x, y: max(ellipse(x, y, cx, cy - 8, wide + 2, tall - 6), y - (top + 15)), cap))
        layers.append((lambda x, y: rounded_box(x, y, cx + 12, top + 15, wide * 0.9, 3.5, 3), cap))
    else:
        layers.append((lambda x, y: max(ellipse(x, y, cx, cy - 4, wide + 4, tall), y - (top + 18)), hair))
    eye_y, eye_dx = cy + 2, wide * 0.42
    dark = (0.12, 0.1, 0.1)
    layers += [
        (union(lambda x, y: circle(x, y, cx - eye_dx, eye_y, 3.6), lambda x, y: circle(x, y, cx + eye_dx, eye_y, 3.6)), dark),
        (union(lambda x, y: bar(x, y, cx - eye_dx - 5, eye_y - 8, cx - eye_dx + 4, eye_y - 9, 1.6),
               lambda x, y: bar(x, y, cx + eye_dx - 4, eye_y - 9, cx + eye_dx + 5, eye_y - 8, 1.6)), hair),
        (lambda x, y: arc(x, y, cx, cy + 8, 11, 1.8, 30, 150), (0.55, 0.2, 0.2)),
        (lambda x, y: ellipse(x, y, cx, cy + 9, 3, 4.5), tuple(v * 0.9 for v in skin)),
    ]
    if glasses:
        layers.append((union(lambda x, y: ring(x, y, cx - eye_dx, eye_y, 7, 1.4), lambda x, y: ring(x, y, cx + eye_dx, eye_y, 7, 1.4),
                             lambda x, y: bar(x, y, cx - eye_dx + 7, eye_y, cx + eye_dx - 7, eye_y, 1.2)), dark))
    return layers


def draw_portrait(layers):
    pixels = []
    for y in range(PORTRAIT):
        row = []
        for x in range(PORTRAIT):
            px, py = x + 0.5, y + 0.5
            value = (0.0, 0.0, 0.0, 0.0)
            # Everything is clipped to the round frame.
            frame = coverage(circle(px, py, 64, 64, 63))
            for shape, colour in layers:
                c = min(coverage(shape(px, py)), frame)
                if c > 0:
                    value = over(value, c, colour)
            row.append(value)
        pixels.append(row)
    return pixels


def to_bytes(pixels):
    return [[tuple(int(round(max(0.0, min(1.0, v)) * 255)) for v in p) for p in row] for row in pixels]


def atlas():
    size = CELL
    rows = [[(0, 0, 0, 0)] * (COLUMNS * size) for _ in range(ROWS * size)]
    for i, (_, draw) in enumerate(ICONS):
        cell = to_bytes(draw_icon(draw(), 1.0))
        ox, oy = (i % COLUMNS) * size, (i // COLUMNS) * size
        for y in range(size):
            rows[oy + y][ox:ox + size] = cell[y]
    return rows


def portraits():
    rng = random.Random(PORTRAIT_SEED)
    rows = [[] for _ in range(PORTRAIT)]
    for _ in range(PORTRAITS):
        picture = to_bytes(draw_portrait(face(rng)))
        for y in range(PORTRAIT):
            rows[y].extend(picture[y])
    return rows


def main(argv):
    check = "--check" in argv
    files = {"icons.png": png_bytes(atlas()), "portraits.png": png_bytes(portraits())}
    stale = []
    for name, data in files.items():
        path = os.path.join(OUT, name)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(name)
            continue
        os.makedirs(OUT, exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote", os.path.normpath(path))
    if stale:
        print("make_icons: not what the generator draws (run tools/make_icons.py):", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
