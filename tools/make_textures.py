#!/usr/bin/env python3
"""Writes the game's generated textures into content/assets/textures/.

sea.png: 64 x 64 light wave crests on sea blue that tile seamlessly, so a scrolling material
(WaterMove) shows the sea drifting.
wash-water.png: 64 x 64 thin ripples of running water over wet grey concrete, for the car wash
bay's floor, scrolled the same way. Only the standard library: the PNGs are written by hand.

    tools/make_textures.py
"""
import math
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[1]
OUT = ROOT / "content/assets/textures"
SIZE = 64


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def sea():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            u, v = 2 * math.pi * x / SIZE, 2 * math.pi * y / SIZE
            # Whole periods on both axes, so the tile repeats without a seam.
            wave = 0.5 * math.sin(2 * v + math.sin(u)) + 0.3 * math.sin(3 * u - v) + 0.2 * math.sin(5 * v + 2 * u)
            crest = max(0.0, wave - 0.35) / 0.65
            base = (0.16, 0.42, 0.7)
            row += [int(255 * min(1.0, c + (0.9 - c) * crest * 0.6)) for c in base]
        rows.append(row)
    return png(SIZE, SIZE, rows)


def wash_water():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            u, v = 2 * math.pi * x / SIZE, 2 * math.pi * y / SIZE
            # Long ripples across the bay, bent a little, whole periods again so the tile repeats.
            ripple = 0.6 * math.sin(4 * v + 0.8 * math.sin(u)) + 0.4 * math.sin(2 * u + 6 * v)
            sheen = max(0.0, ripple - 0.55) / 0.45
            base = (0.5, 0.55, 0.6)
            row += [int(255 * min(1.0, c + (0.92 - c) * sheen * 0.5)) for c in base]
        rows.append(row)
    return png(SIZE, SIZE, rows)


OUT.mkdir(parents=True, exist_ok=True)
for name, make in (("sea.png", sea), ("wash-water.png", wash_water)):
    (OUT / name).write_bytes(make())
    print("wrote", (OUT / name).relative_to(ROOT))
