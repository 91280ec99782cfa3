#!/usr/bin/env python3
"""Writes the sample app icons of the promo server (site/icons/*.png): 128x128 pictures drawn from
code, a colour gradient and a simple figure each, so the catalogues have icons to show.

Run it again after changing an icon: python3 tools/promo-server/make_icons.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "site", "icons")
SIZE = 128

# name: top colour, bottom colour, figure
ICONS = {
    "harbour-ferry": ((40, 120, 200), (10, 40, 90), "waves"),
    "snow-plough": ((230, 240, 255), (120, 150, 190), "triangle"),
    "bakery-rush": ((250, 190, 90), (190, 90, 30), "circle"),
    "tractor-days": ((120, 200, 90), (40, 110, 40), "stripes"),
    "crane-operator": ((250, 210, 60), (200, 120, 20), "cross"),
    "washtown": ((90, 170, 240), (20, 60, 140), "drop"),
}


def inside(figure, x, y):
    u, v = (x - SIZE / 2) / (SIZE / 2), (y - SIZE / 2) / (SIZE / 2)  # -1..1, v down
    if figure == "circle":
        return u * u + v * v < 0.36
    if figure == "triangle":
        return v < 0.5 and v > -0.6 and abs(u) < (v + 0.6) * 0.6
    if figure == "stripes":
        return abs(u) < 0.7 and abs(v) < 0.7 and int((v + 1) * 5) % 2 == 0
    if figure == "cross":
        return (abs(u) < 0.15 and abs(v) < 0.7) or (abs(v) < 0.15 and abs(u) < 0.7)
    if figure == "waves":
        return abs(v - 0.2 * math.sin(u * 6)) < 0.12 or abs(v - 0.4 - 0.2 * math.sin(u * 6)) < 0.12
    if figure == "drop":
        return (u * u + (v - 0.2) ** 2 < 0.2) or (v < 0.2 and v > -0.7 and abs(u) < (v + 0.7) * 0.5)
    return False


def rounded(x, y, radius=22):
    cx = min(max(x, radius), SIZE - 1 - radius)
    cy = min(max(y, radius), SIZE - 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(top, bottom, figure):
    rows = []
    for y in range(SIZE):
        t = y / (SIZE - 1)
        base = [round(a + (b - a) * t) for a, b in zip(top, bottom)]
        row = []
        for x in range(SIZE):
            if not rounded(x, y):
                row += [0, 0, 0, 0]
            elif inside(figure, x, y):
                row += [255, 255, 255, 255]
            else:
                row += base + [255]
        rows.append(row)
    return png(SIZE, SIZE, rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (top, bottom, figure) in ICONS.items():
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(icon(top, bottom, figure))


if __name__ == "__main__":
    main()
