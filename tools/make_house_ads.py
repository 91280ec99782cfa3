#!/usr/bin/env python3
"""Draws the game's house ads into content/assets/textures/ads/ as 8-bit RGB PNG.

    python3 tools/make_house_ads.py [OUTPUT_DIR]

Python 3 standard library only; running it again writes the same bytes. The ad services serve
these files by name (src/platform/ads/Ads.h):
  interstitial_NAME.png      a still for interstitials and app-open ads (640x360)
  clip_NAME_NN.png           the frames of a short clip for rewarded videos (480x270, 8 a second)
  banner_WxH_NAME.png        a banner of that shape (stretched to the size asked for)
"""

import os
import struct
import sys
import zlib

FONT = {  # 5x7, one string of 5 bits a row
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "G": ["01111", "10000", "10000", "10111", "10001", "10001", "01111"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}

SKY = (0.45, 0.7, 0.95)
SAND = (0.93, 0.85, 0.6)
ROAD = (0.25, 0.26, 0.3)
WHITE = (1.0, 1.0, 1.0)
GOLD = (1.0, 0.82, 0.2)
DARK = (0.08, 0.1, 0.16)


class Picture:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.rows = [[colour] * width for _ in range(height)]

    def box(self, x0, y0, x1, y1, colour):
        for y in range(max(0, int(y0)), min(self.height, int(y1))):
            row = self.rows[y]
            for x in range(max(0, int(x0)), min(self.width, int(x1))):
                row[x] = colour

    def disc(self, cx, cy, r, colour):
        for y in range(max(0, int(cy - r)), min(self.height, int(cy + r) + 1)):
            for x in range(max(0, int(cx - r)), min(self.width, int(cx + r) + 1)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.rows[y][x] = colour

    def words(self, text, cx, y, scale, colour):
        width = len(text) * 6 * scale - scale
        x = cx - width // 2
        for ch in text:
            glyph = FONT[ch]
            for gy, bits in enumerate(glyph):
                for gx, bit in enumerate(bits):
                    if bit == "1":
                        self.box(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, colour)
            x += 6 * scale

    def png(self):
        raw = b"".join(b"\0" + bytes(int(round(max(0.0, min(1.0, c)) * 255)) for px in row for c in px)
                       for row in self.rows)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def vehicle(pic, kind, x, ground, s, colour):
    """A side view standing on GROUND with its rear at X, S pixels a metre."""
    wheel = 0.45 * s
    if kind == "car":
        pic.box(x, ground - 1.3 * s, x + 4.2 * s, ground - 0.45 * s, colour)
        pic.box(x + 1.0 * s, ground - 2.0 * s, x + 3.0 * s, ground - 1.3 * s, colour)
        pic.box(x + 1.2 * s, ground - 1.85 * s, x + 2.8 * s, ground - 1.35 * s, (0.75, 0.88, 1.0))
        wheels = [x + 0.9 * s, x + 3.3 * s]
    elif kind == "van":
        pic.box(x, ground - 2.3 * s, x + 4.8 * s, ground - 0.45 * s, colour)
        pic.box(x + 3.6 * s, ground - 2.1 * s, x + 4.6 * s, ground - 1.4 * s, (0.75, 0.88, 1.0))
        wheels = [x + 1.0 * s, x + 3.9 * s]
    elif kind == "truck":
        pic.box(x, ground - 2.8 * s, x + 4.5 * s, ground - 0.5 * s, (0.85, 0.85, 0.88))
        pic.box(x + 4.6 * s, ground - 2.4 * s, x + 6.2 * s, ground - 0.5 * s, colour)
        pic.box(x + 5.2 * s, ground - 2.2 * s, x + 6.0 * s, ground - 1.5 * s, (0.75, 0.88, 1.0))
        wheels = [x + 1.0 * s, x + 3.4 * s, x + 5.4 * s]
    else:  # quad
        pic.box(x, ground - 1.1 * s, x + 2.2 * s, ground - 0.6 * s, colour)
        pic.box(x + 0.8 * s, ground - 1.5 * s, x + 1.4 * s, ground - 1.1 * s, DARK)
        wheels = [x + 0.4 * s, x + 1.8 * s]
        wheel = 0.5 * s
    for wx in wheels:
        pic.disc(wx, ground - wheel, wheel, DARK)
        pic.disc(wx, ground - wheel, wheel * 0.45, (0.7, 0.7, 0.72))


def scene(width, height):
    pic = Picture(width, height, SKY)
    pic.box(0, height * 0.62, width, height, SAND)
    pic.box(0, height * 0.72, width, height * 0.9, ROAD)
    for x in range(0, width, width // 8):
        pic.box(x, height * 0.805, x + width // 16, height * 0.815, WHITE)
    return pic


STILLS = [("cars", "car", (0.85, 0.15, 0.15), "WASHTOWN", "WASH EVERY CAR"),
          ("trucks", "truck", (0.15, 0.45, 0.85), "TRUCKS", "FREE MODE"),
          ("paint", "van", (0.95, 0.55, 0.1), "PAINT SHOP", "PLAY NOW!")]
CLIPS = [("carwash", "car", (0.2, 0.7, 0.3)), ("quad", "quad", (0.9, 0.2, 0.6))]
BANNERS = [(320, 50), (728, 90), (300, 250)]


def still(name, kind, colour, title, line):
    w, h = 640, 360
    pic = scene(w, h)
    pic.words(title, w // 2, 30, 8, DARK)
    pic.words(title, w // 2 - 4, 26, 8, GOLD)
    vehicle(pic, kind, 150, int(h * 0.86), 48 if kind != "truck" else 50, colour)
    pic.box(w // 2 - 170, h - 40, w // 2 + 170, h - 8, DARK)
    pic.words(line, w // 2, h - 35, 3, WHITE)
    return pic


def clip_frame(kind, colour, frame, frames):
    w, h = 480, 270
    pic = scene(w, h)
    pic.words("WASHTOWN", w // 2, 20, 5, DARK)
    s = 34
    x = -140 + (w + 120) * frame / frames
    # bubbles rise over the vehicle as it drives through
    for i in range(6):
        bx = x + 20 + i * 22
        by = h * 0.55 - ((frame * 7 + i * 13) % 40)
        pic.disc(bx, by, 7, (0.92, 0.97, 1.0))
    vehicle(pic, kind, x, int(h * 0.86), s, colour)
    pic.box(w // 2 - 110, h - 30, w // 2 + 110, h - 4, DARK)
    pic.words("PLAY NOW!", w // 2, h - 26, 3, WHITE)
    return pic


def banner(width, height, n):
    pic = Picture(width, height, (0.1, 0.3, 0.6))
    kind, colour = [("car", (0.85, 0.15, 0.15)), ("van", (0.95, 0.55, 0.1)), ("truck", (0.15, 0.7, 0.3))][n % 3]
    if height > width:  # none
        return pic
    if height >= 200:  # the rectangle: title on top, a vehicle below
        pic.box(0, height * 0.7, width, height, ROAD)
        pic.words("WASHTOWN", width // 2, 20, 5, GOLD)
        pic.words("PLAY NOW!", width // 2, 70, 3, WHITE)
        vehicle(pic, kind, 40, int(height * 0.9), 40, colour)
    else:
        scale = max(1, height // 12)
        pic.words("WASHTOWN", width // 2 + height, (height - 7 * scale) // 2, scale, GOLD)
        vehicle(pic, kind, 6, height - 4, height / 3.2, colour)
    return pic


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "assets", "textures", "ads")
    os.makedirs(out, exist_ok=True)
    files = {}
    for name, kind, colour, title, line in STILLS:
        files["interstitial_%s.png" % name] = still(name, kind, colour, title, line)
    for name, kind, colour in CLIPS:
        for f in range(8):
            files["clip_%s_%02d.png" % (name, f)] = clip_frame(kind, colour, f, 8)
    for n, (w, h) in enumerate(BANNERS):
        files["banner_%dx%d_washtown.png" % (w, h)] = banner(w, h, n)
    for name, pic in sorted(files.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(pic.png())
    print("wrote %d house ads to %s" % (len(files), out))


if __name__ == "__main__":
    main()
