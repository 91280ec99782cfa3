#!/usr/bin/env python3
"""Draws the HUD's sprites into content/assets/textures/hud/ as 8-bit RGBA PNG.

    python3 tools/make_sprites.py [OUTPUT_DIR]

Python 3 standard library only. Each shape is a signed distance (negative inside) turned into
coverage a pixel wide, so edges are smooth at any size the UI scales them to. Running it again
writes the same bytes.

The driving buttons' sprites are white inside a dark rim: an Image tints the white with its
colour and leaves the rim dark, so one sprite serves every pedal and arrow, and the button's
edge shows over sky and sand (the rim) as well as over the road (the tinted face).
"""

import math
import os
import struct
import sys
import zlib

RIM = (0.06, 0.07, 0.09)  # the dark outline every sprite carries


# ---- shapes: signed distance in pixels, negative inside -----------------------------------------

def rounded_box(px, py, cx, cy, half_w, half_h, radius):
    qx = abs(px - cx) - (half_w - radius)
    qy = abs(py - cy) - (half_h - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def ring(px, py, cx, cy, r, half_width):
    return abs(math.hypot(px - cx, py - cy) - r) - half_width


def bar(px, py, ax, ay, bx, by, half_width):
    """A segment from A to B with round ends."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)) - half_width


def coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


# ---- painting ------------------------------------------------------------------------------------

def paint(size, layers):
    """LAYERS: (distance(x, y), colour(x, y) -> (r, g, b)) back to front, each over the last."""
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            r = g = b = a = 0.0
            for distance, colour in layers:
                c = coverage(distance(px, py))
                if c <= 0:
                    continue
                cr, cg, cb = colour(px, py)
                # "over" with straight alpha
                out_a = c + a * (1 - c)
                r = (cr * c + r * a * (1 - c)) / out_a
                g = (cg * c + g * a * (1 - c)) / out_a
                b = (cb * c + b * a * (1 - c)) / out_a
                a = out_a
            row.append(tuple(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r, g, b, a)))
        pixels.append(row)
    return pixels


def png_bytes(pixels):
    """PIXELS as rows of (r, g, b, a) bytes, top row first, encoded as a PNG file's bytes."""
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    return png


def write_png(path, pixels):
    with open(path, "wb") as f:
        f.write(png_bytes(pixels))


def flat(rgb):
    return lambda x, y: rgb


# ---- the sprites ---------------------------------------------------------------------------------

def button(size=128):
    """A rounded square: dark rim, white face a little darker towards the bottom."""
    c, half, rim = size / 2, size / 2 - 1, size * 0.07
    radius = size * 0.2

    def face(x, y):
        v = 1.0 - 0.14 * (y / size)  # rows run top to bottom
        return (v, v, v)

    return paint(size, [
        (lambda x, y: rounded_box(x, y, c, c, half, half, radius), flat(RIM)),
        (lambda x, y: rounded_box(x, y, c, c, half - rim, half - rim, radius - rim), face),
    ])


def wheel(size=256):
    """A steering wheel seen from the seat: rim, hub and three spokes (left, right, down), white
    inside a dark outline; the object turns it."""
    c, rim = size / 2, size * 0.035
    outer = size / 2 - 1 - rim
    ring_r, ring_half = outer - size * 0.065, size * 0.065
    hub, spoke = size * 0.13, size * 0.045
    ends = [(c - ring_r, c), (c + ring_r, c), (c, c + ring_r)]

    def body(x, y):
        d = min(ring(x, y, c, c, ring_r, ring_half), circle(x, y, c, c, hub))
        for ex, ey in ends:
            d = min(d, bar(x, y, c, c, ex, ey, spoke))
        return d

    def grip(x, y):
        # the rim's top a touch lighter, so the turn shows even on a still wheel
        top = y < c - ring_r * 0.7 and abs(x - c) < ring_r * 0.45
        v = 1.0 if top else 0.86
        return (v, v, v)

    return paint(size, [
        (lambda x, y: body(x, y) - rim, flat(RIM)),
        (body, grip),
    ])


def coin(size=64):
    """A gold coin: dark rim, gold face with a lighter inner ring."""
    c = size / 2
    outer = size / 2 - 1
    rim = size * 0.07
    return paint(size, [
        (lambda x, y: circle(x, y, c, c, outer), flat(RIM)),
        (lambda x, y: circle(x, y, c, c, outer - rim), flat((0.86, 0.6, 0.08))),
        (lambda x, y: ring(x, y, c, c, outer - rim - size * 0.12, size * 0.035), flat((1.0, 0.86, 0.35))),
        (lambda x, y: circle(x, y, c, c, size * 0.16), flat((1.0, 0.82, 0.25))),
    ])


def touch(size=128):
    """Where a tutorial asks for a finger: a white fingertip inside a ring, both outlined dark so
    they read over a muddy body and over the sky alike."""
    c, rim = size / 2, size * 0.035
    ring_r, ring_half = size / 2 - 1 - rim - size * 0.04, size * 0.04
    tip = size * 0.2
    return paint(size, [
        (lambda x, y: ring(x, y, c, c, ring_r, ring_half + rim), flat(RIM)),
        (lambda x, y: ring(x, y, c, c, ring_r, ring_half), flat((1.0, 1.0, 1.0))),
        (lambda x, y: circle(x, y, c, c, tip + rim), flat(RIM)),
        (lambda x, y: circle(x, y, c, c, tip), flat((1.0, 1.0, 1.0))),
    ])


def stick(size=192):
    """The on-foot move stick's base: a white ring outlined dark with a dot at each of its four
    directions, open in the middle so the town shows through round the knob."""
    c, rim = size / 2, size * 0.025
    ring_r, ring_half = size / 2 - 1 - rim - size * 0.03, size * 0.03
    dot, reach = size * 0.04, size * 0.3
    dots = [(c, c - reach), (c, c + reach), (c - reach, c), (c + reach, c)]

    def near_dot(x, y, r):
        return min(circle(x, y, dx, dy, r) for dx, dy in dots)

    return paint(size, [
        (lambda x, y: ring(x, y, c, c, ring_r, ring_half + rim), flat(RIM)),
        (lambda x, y: ring(x, y, c, c, ring_r, ring_half), flat((1.0, 1.0, 1.0))),
        (lambda x, y: near_dot(x, y, dot + rim), flat(RIM)),
        (lambda x, y: near_dot(x, y, dot), flat((1.0, 1.0, 1.0))),
    ])


def knob(size=96):
    """The move stick's knob: a white disc, a little darker towards the bottom, in a dark rim."""
    c, rim = size / 2, size * 0.07

    def face(x, y):
        v = 1.0 - 0.16 * (y / size)
        return (v, v, v)

    return paint(size, [
        (lambda x, y: circle(x, y, c, c, c - 1), flat(RIM)),
        (lambda x, y: circle(x, y, c, c, c - 1 - rim), face),
    ])


SPRITES = {
    "button.png": button,
    "wheel.png": wheel,
    "coin.png": coin,
    "touch.png": touch,
    "stick.png": stick,
    "knob.png": knob,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "assets", "textures", "hud")
    os.makedirs(out, exist_ok=True)
    for name, draw in SPRITES.items():
        path = os.path.join(out, name)
        write_png(path, draw())
        print(path)


if __name__ == "__main__":
    main()
