#!/usr/bin/env python3
"""Draws the minimap's picture of the town into content/assets/textures/hud/minimap.png.

    python3 tools/make_minimap.py [CONTENT_DIR]

Python 3 standard library only. It walks the town template (content/templates/town/Town.json and
every template placed inside it) and paints, seen from above, every flat box and plane by its
material: grass, sand, sea, roads, pavements, plazas, then the walls and roofs of the buildings.
The picture covers x and z from -300 to 300 m (north up, 2 m a pixel); the HUD's MiniMap uses the
same square to place its icons. Running it again writes the same bytes.
"""

import json
import math
import os
import re
import sys

from make_sprites import write_png

EXTENT = 300.0  # metres from the centre to each edge
PIXELS = 300

# Seen from above, by material; anything not named here is left out (lines, trees, props).
COLOURS = [
    ("Grass", (78, 132, 66)), ("GrassLight", (96, 150, 78)), ("Hedge", (60, 110, 55)),
    ("Sand", (222, 204, 154)), ("SeaWater", (58, 108, 168)), ("Sea", (58, 108, 168)), ("PondWater", (70, 122, 182)),
    ("Mud", (110, 86, 60)), ("MudWet", (96, 74, 52)), ("Soil", (120, 96, 70)),
    ("Paving", (178, 172, 160)), ("PavingBorder", (140, 136, 128)), ("Pavement", (160, 160, 160)),
    ("Concrete", (168, 168, 164)), ("Road", (62, 64, 70)),
    ("Building", (190, 120, 96)), ("RoofRed", (168, 72, 60)), ("RoofGrey", (110, 112, 118)),
    ("RoofBrown", (122, 86, 62)), ("RoofFlat", (150, 150, 150)),
    ("WashBlue", (70, 120, 200)), ("WashTeal", (50, 150, 150)), ("FuelRed", (200, 50, 40)),
    ("TyreOrange", (230, 130, 40)), ("WorkGrey", (130, 130, 130)), ("WorkGreen", (70, 130, 80)),
    ("PaintPurple", (130, 80, 160)), ("PaintPink", (210, 110, 170)),
]
COLOUR = dict(COLOURS)
for wall in ("WallCream", "WallWhite", "WallBlue", "WallPink", "WallYellow", "WallMint", "WallPeach", "WallBrick",
             "FacadeCream", "FacadeWhite", "FacadeBlue", "FacadePink", "FacadeYellow", "FacadeMint", "FacadePeach",
             "FacadeBrick"):
    COLOUR[wall] = (196, 150, 120)
for roof in ("Red", "Grey", "Brown"):
    COLOUR["RoofTiles" + roof] = COLOUR["Roof" + roof]
BACKGROUND = (58, 108, 168)  # beyond the land is the sea
FOOTPRINT = {"mesh:box": 1.0, "mesh:plane": 10.0}


def strip_comments(text):
    out, i, in_string = [], 0, False
    while i < len(text):
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\":
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif text.startswith("//", i):
            while i < len(text) and text[i] != "\n":
                i += 1
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def load(content, path):
    with open(os.path.join(content, "templates", path + ".json"), encoding="utf-8") as f:
        return json.loads(strip_comments(f.read()))


def compose(parent, node):
    """parent: (x, y, z, yaw degrees, sx, sy, sz); only turns about Y are followed."""
    px, py, pz, yaw, sx, sy, sz = parent
    lx, ly, lz = node.get("position", [0, 0, 0])
    rx, ry, rz = node.get("rotation", [0, 0, 0])
    if abs(rx) > 1e-3 or abs(rz) > 1e-3:
        return None
    cs, sn = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    lx, ly, lz = lx * sx, ly * sy, lz * sz
    wx, wz = px + lx * cs + lz * sn, pz - lx * sn + lz * cs
    ns = node.get("scale", [1, 1, 1])
    if not isinstance(ns, list):
        ns = [ns, ns, ns]
    return (wx, py + ly, wz, yaw + ry, sx * ns[0], sy * ns[1], sz * ns[2])


def walk(content, node, pose, shapes):
    pose = compose(pose, node)
    if pose is None:
        return
    if "template" in node:
        root = load(content, node["template"])
        inner = dict(root)
        inner.pop("position", None)
        for key in ("rotation", "scale"):
            inner.pop(key, None)
        walk(content, inner, pose, shapes)
        return
    for component in node.get("components", []):
        if component.get("type") != "MeshRenderer":
            continue
        size = FOOTPRINT.get(component.get("mesh"))
        materials = component.get("materials") or [""]
        name = materials[0].split(":", 1)[-1]
        if size is None or name not in COLOUR:
            continue
        x, y, z, yaw, sx, _, sz = pose
        shapes.append((y, x, z, yaw, sx * size, sz * size, COLOUR[name]))
    for child in node.get("children", []):
        walk(content, child, pose, shapes)


def paint(shapes):
    pixels = [[BACKGROUND for _ in range(PIXELS)] for _ in range(PIXELS)]
    metres = 2 * EXTENT / PIXELS
    for _, x, z, yaw, w, d, colour in sorted(shapes, key=lambda s: s[0]):
        cs, sn = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        reach = math.hypot(w, d) / 2
        c0, c1 = int((x - reach + EXTENT) / metres), int((x + reach + EXTENT) / metres) + 1
        r0, r1 = int((EXTENT - (z + reach)) / metres), int((EXTENT - (z - reach)) / metres) + 1
        for row in range(max(r0, 0), min(r1, PIXELS)):
            pz = EXTENT - (row + 0.5) * metres
            for col in range(max(c0, 0), min(c1, PIXELS)):
                px = (col + 0.5) * metres - EXTENT
                dx, dz = px - x, pz - z
                u, v = dx * cs - dz * sn, dx * sn + dz * cs
                if abs(u) <= w / 2 and abs(v) <= d / 2:
                    pixels[row][col] = colour
    return pixels


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    shapes = []
    walk(content, load(content, "town/Town"), (0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0), shapes)
    out = os.path.join(content, "assets", "textures", "hud", "minimap.png")
    write_png(out, [[(*colour, 255) for colour in row] for row in paint(shapes)])
    print(f"{out}: {len(shapes)} shapes")


if __name__ == "__main__":
    main()
