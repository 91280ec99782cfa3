#!/usr/bin/env python3
"""Writes the town's generated art: facade textures, the roof and tree meshes, the street furniture
and the plazas of the outer ring.

    tools/town/make_town_art.py            # write what differs
    tools/town/make_town_art.py --check    # exit 1 when a written file differs from what it would write

Standard library only, no randomness but a fixed hash, so two runs write the same bytes.

- content/assets/textures/town/*.png: siding, plaster and brick walls, window panes, shop glass,
  panelled doors, roof tiles, paving slabs and kerbstones. Walls, roofs, paving and kerbs are drawn
  in greys and take their colour from the material; window, glass and brick are drawn in colour
  under a white material.
- content/assets/meshes/Roof.obj (the unit gable prism, now with texture coordinates: U along the
  ridge, V up the slope), Crown.obj (a low faceted tree crown, a fraction of a sphere's vertices),
  StopLines.obj (a stop line on every lane into every crossing), CarParkLines.obj, and texture
  coordinates laid on Pavements.obj and Kerbs.obj (their shapes as they were).
- content/templates/town/buildings/*.json: the building templates' walls, windows, doors and pitched
  roofs are pointed at the textured materials (the rest of each template is left as written), and
  each has a second look, <Name>Alt, in other colours; Town.json places each building in one of the
  two, chosen from its position (only those template names in it are rewritten).
- content/templates/town/furniture/*.json: bollard, bus stop, litter bin, market stalls, parked cars,
  planter, street tree, park tree.
- content/templates/town/StreetDressing.json: trees, lamps, benches, bins, bollards and bus stops on
  the pavements beside the houses and the outer ring, halfway between the road nodes, on the outer
  half of the pavement, never beside a station, a task lot or the parking slots.
- content/templates/town/plazas/{Market,CarPark,CityPark}.json: the outer ring's market, car park
  and park, laid round what already stands there (read from the town template).

The materials the files name are in content/assets/materials.json; the check says which are missing.
"""
import argparse
import json
import math
import pathlib
import re
import struct
import sys
import zlib

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(HERE.parent))
from make_minimap import compose, load, strip_comments  # noqa: E402  (tools/ is not a package)

CONTENT = ROOT / "content"
TEXTURES = CONTENT / "assets/textures/town"
MESHES = CONTENT / "assets/meshes"
TEMPLATES = CONTENT / "templates/town"
OWN = ("town/StreetDressing", "town/plazas/")


# ---------------------------------------------------------------- pictures

def png(pixels):
    """8-bit RGB PNG bytes of rows of (r, g, b) in 0..1, top row first."""
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(max(0, min(255, round(c * 255))) for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def noise(x, y, seed=0):
    """A fixed hash of a texel to -1..1: grain that is the same on every run and machine."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 32767.5 - 1.0


def grey(v):
    return (v, v, v)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def siding():
    """Horizontal boards, a shadow under each; a darker plinth at the foot, the eaves' shade on top."""
    w, h = 64, 128
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            board = y % 8
            v = 0.97 - 0.02 * board / 7 + 0.015 * noise(x // 4, y, 1)
            if board == 7:
                v = 0.78
            if y >= h - 10:
                v = 0.62 + 0.03 * noise(x, y, 2)  # plinth
            if y < 3:
                v = 0.7
            row.append(grey(v))
        rows.append(row)
    return rows


def plaster():
    """Rendered wall: fine grain, a stone plinth and a band under the eaves."""
    w, h = 64, 128
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            v = 0.95 + 0.025 * noise(x, y, 3) + 0.015 * noise(x // 3, y // 3, 4)
            if y >= h - 9:
                v = 0.66 + 0.03 * noise(x // 2, y, 5)
                if (x % 32) == 0 or y == h - 9:
                    v = 0.55
            elif 2 <= y <= 5:
                v = 0.84
            row.append(grey(v))
        rows.append(row)
    return rows


def brick():
    """Staggered courses of red bricks, each its own shade, in pale mortar (drawn in colour)."""
    w, h = 64, 64
    mortar = (0.83, 0.8, 0.74)
    rows = []
    for y in range(h):
        row = []
        course = y // 8
        for x in range(w):
            shift = 8 if course % 2 else 0
            bx = (x + shift) % w
            brick_id = (bx // 16, course)
            if y % 8 == 7 or bx % 16 == 15:
                row.append(mortar)
                continue
            shade = 0.06 * noise(*brick_id, 6)
            base = (0.72 + shade, 0.34 + shade * 0.6, 0.26 + shade * 0.4)
            row.append(tuple(c * (1 + 0.04 * noise(x, y, 7)) for c in base))
        rows.append(row)
    return rows


def window():
    """A casement: white frame, glazing bars in a cross, glass that reflects the sky, a stone sill."""
    w, h = 64, 64
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            frame = x < 5 or x >= w - 5 or y < 5 or y >= h - 10
            bar = abs(x - w // 2) < 2 or abs(y - 26) < 2
            if y >= h - 7:
                row.append(grey(0.82 - 0.1 * (y - (h - 7)) / 6))  # sill
            elif frame or bar:
                row.append(grey(0.96))
            else:
                t = y / h
                glass = mix((0.62, 0.8, 0.95), (0.2, 0.33, 0.5), t)
                streak = (x + y) % 40
                if 6 <= streak <= 10:
                    glass = mix(glass, (0.95, 0.97, 1.0), 0.45)
                row.append(glass)
        rows.append(row)
    return rows


def shop_glass():
    """A shop window: a thin dark frame, tall panes, shelves of goods half seen behind the glass."""
    w, h = 128, 64
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            if x < 3 or x >= w - 3 or y < 3 or y >= h - 5 or x % 42 < 2:
                row.append(grey(0.22))
                continue
            glass = mix((0.55, 0.72, 0.85), (0.25, 0.35, 0.45), y / h)
            if y in range(34, 37) or y in range(48, 51):
                glass = mix(glass, (0.5, 0.4, 0.3), 0.6)  # shelves
            elif 24 <= y < 34 or 38 <= y < 48:
                goods = (0.85, 0.4, 0.3) if noise(x // 6, y // 10, 8) > 0.2 else (0.95, 0.85, 0.45)
                if noise(x // 6, y // 10, 9) > -0.3:
                    glass = mix(glass, goods, 0.35)
            if 8 <= (x + y) % 60 <= 14:
                glass = mix(glass, (1, 1, 1), 0.4)
            row.append(glass)
        rows.append(row)
    return rows


def door():
    """A panelled door with a fanlight and a brass knob, in greys for the door's colour."""
    w, h = 32, 64
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            v = 0.92 + 0.03 * noise(x, y // 4, 10)
            if x < 2 or x >= w - 2 or y < 2:
                v = 0.7
            elif 4 <= y < 12 and 4 <= x < w - 4:
                row.append((0.7, 0.82, 0.92))  # fanlight
                continue
            elif (16 <= y < 34 or 38 <= y < 58) and (5 <= x < 14 or 18 <= x < 27):
                edge = y in (16, 38) or x in (5, 18)
                v = 0.75 if edge else 0.85
            if (x - 25) ** 2 + (y - 36) ** 2 <= 3:
                row.append((0.95, 0.8, 0.35))
                continue
            row.append(grey(v))
        rows.append(row)
    return rows


def roof_tiles():
    """Rows of overlapping tiles, staggered, each row's lower edge in shadow."""
    w, h = 64, 64
    rows = []
    for y in range(h):
        row = []
        course = y // 8
        for x in range(w):
            shift = 4 if course % 2 else 0
            tile = ((x + shift) // 8, course)
            v = 0.9 + 0.06 * noise(*tile, 11) - 0.12 * (y % 8) / 7
            if (x + shift) % 8 == 0:
                v -= 0.12
            row.append(grey(v))
        rows.append(row)
    return rows


def paving():
    """Square slabs, two by two a tile, each its own shade, in darker joints (greys for the tint)."""
    w = h = 64
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            if x % 32 == 0 or y % 32 == 0:
                row.append(grey(0.8))
                continue
            v = 0.97 + 0.03 * noise(x // 32, y // 32, 17) + 0.02 * noise(x, y, 18)
            row.append(grey(v))
        rows.append(row)
    return rows


def kerb():
    """Kerbstones a metre long with a joint between them and a worn, darker top edge."""
    w, h = 64, 16
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            v = 0.96 + 0.025 * noise(x // 2, y, 19) + 0.02 * noise(x // 32, 0, 20)
            if x % 32 == 0:
                v = 0.72
            row.append(grey(v))
        rows.append(row)
    return rows


PICTURES = {"paving": paving, "kerb": kerb, "siding": siding, "plaster": plaster, "brick": brick, "window": window, "shopglass": shop_glass,
            "door": door, "rooftiles": roof_tiles}


# ---------------------------------------------------------------- meshes

def fmt(v):
    text = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def roof_obj():
    """The unit gable prism with U along the ridge (Z) and V from the eave to the ridge."""
    lines = ["# A gable roof: 1 x 1 x 1, base at y = -0.5, ridge along Z at y = 0.5. Scale it to the house.",
             "# Written by tools/town/make_town_art.py: U runs along the ridge, V up each slope, so the",
             "# roof tiles' rows lie along the eaves."]
    faces = [  # (corners as (x, y, z, u, v)), normal
        ([(-0.5, -0.5, -0.5, 0, 0), (-0.5, -0.5, 0.5, 1, 0), (0, 0.5, 0.5, 1, 1), (0, 0.5, -0.5, 0, 1)], (-0.8944, 0.4472, 0)),
        ([(0.5, -0.5, -0.5, 0, 0), (0, 0.5, -0.5, 0, 1), (0, 0.5, 0.5, 1, 1), (0.5, -0.5, 0.5, 1, 0)], (0.8944, 0.4472, 0)),
        ([(-0.5, -0.5, -0.5, 0, 0), (0, 0.5, -0.5, 0.5, 1), (0.5, -0.5, -0.5, 1, 0)], (0, 0, -1)),
        ([(-0.5, -0.5, 0.5, 1, 0), (0.5, -0.5, 0.5, 0, 0), (0, 0.5, 0.5, 0.5, 1)], (0, 0, 1)),
        ([(-0.5, -0.5, -0.5, 0, 0), (0.5, -0.5, -0.5, 1, 0), (0.5, -0.5, 0.5, 1, 1), (-0.5, -0.5, 0.5, 0, 1)], (0, -1, 0)),
    ]
    return obj_text(lines, faces)


def obj_text(header, faces):
    vs, vts, vns, fs = [], [], [], []
    for corners, normal in faces:
        vns.append("vn " + " ".join(fmt(c) for c in normal))
        idx = []
        for x, y, z, u, v in corners:
            vs.append(f"v {fmt(x)} {fmt(y)} {fmt(z)}")
            vts.append(f"vt {fmt(u)} {fmt(v)}")
            idx.append(f"{len(vs)}/{len(vts)}/{len(vns)}")
        fs.append("f " + " ".join(idx))
    return "\n".join(header + vs + vts + vns + fs) + "\n"


def crown_obj():
    """A low faceted crown of radius about 0.5: an icosahedron, its corners pushed in and out a little
    so no two trees' crowns catch the light alike, each face flat-shaded. 20 triangles (60 corners)
    against the built-in sphere's 700."""
    g = (1 + math.sqrt(5)) / 2
    corners = [(-1, g, 0), (1, g, 0), (-1, -g, 0), (1, -g, 0), (0, -1, g), (0, 1, g), (0, -1, -g), (0, 1, -g),
               (g, 0, -1), (g, 0, 1), (-g, 0, -1), (-g, 0, 1)]
    points = []
    for i, (x, y, z) in enumerate(corners):
        r = 0.5 * (1 + 0.1 * noise(i, 0, 12)) / math.sqrt(1 + g * g)
        points.append((x * r, y * r * 0.9, z * r))
    tris = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2), (10, 7, 6),
            (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10),
            (8, 6, 7), (9, 8, 1)]
    faces = []
    for ia, ib, ic in tris:
        a, b, c = points[ia], points[ib], points[ic]
        n = cross(sub(b, a), sub(c, a))
        centre = tuple((a[i] + b[i] + c[i]) / 3 for i in range(3))
        if sum(n[i] * centre[i] for i in range(3)) < 0:  # every face turned outwards
            b, c = c, b
            n = tuple(-x for x in n)
        length = math.sqrt(sum(x * x for x in n))
        n = tuple(x / length for x in n)
        faces.append(([(*p, 0.5 + p[0], 0.5 + p[1]) for p in (a, b, c)], n))
    header = ["# A low faceted tree crown, radius about 0.5 round the origin, flat-shaded.",
              "# Written by tools/town/make_town_art.py."]
    return obj_text(header, faces)


def with_ground_uvs(text, header, metres):
    """An OBJ of the town's (v, vn, f a//n) with texture coordinates laid on it: tops mapped from x
    and z, sides along their run and up, METRES a repeat. Earlier coordinates are ignored, so
    running it again on its own output writes the same file."""
    vs, ns, faces = [], [], []
    for line in text.splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "v":
            vs.append(tuple(float(w) for w in words[1:4]))
        elif words[0] == "vn":
            ns.append(tuple(float(w) for w in words[1:4]))
        elif words[0] == "f":
            faces.append([(int(c.split("/")[0]), int(c.split("/")[-1])) for c in words[1:]])
    uv = [(0.0, 0.0)] * len(vs)
    for face in faces:
        corners = [vs[vi - 1] for vi, _ in face]
        # U runs along the strip (its longer way on the ground), so kerbstones' joints cross it.
        along_x = max(c[0] for c in corners) - min(c[0] for c in corners) >= max(c[2] for c in corners) - min(c[2] for c in corners)
        up = abs(ns[face[0][1] - 1][1]) > 0.5
        for vi, _ in face:
            x, y, z = vs[vi - 1]
            run, across = (x, z) if along_x else (z, x)
            uv[vi - 1] = (run / metres, (across if up else y) / metres)
    lines = header + [f"v {fmt(x)} {fmt(y)} {fmt(z)}" for x, y, z in vs]
    lines += [f"vt {fmt(u)} {fmt(v)}" for u, v in uv]
    lines += ["vn " + " ".join(fmt(c) for c in n) for n in ns]
    lines += ["f " + " ".join(f"{vi}/{vi}/{ni}" for vi, ni in face) for face in faces]
    return "\n".join(lines) + "\n"


def stop_lines():
    """A stop line across the lane that runs into every arm of every crossing, just short of the
    zebra (8 .. 11 m from the crossing's centre): lanes keep to the right of the centre line."""
    quads = []
    for ax in AVENUES:
        for sz in STREETS:
            for side in (-1, 1):  # south arm (northbound lane, east half) and north arm (southbound, west half)
                z0 = sz + side * 11.6
                z1 = sz + side * 12.1
                xs = (ax + 0.2, ax + 6.8) if side < 0 else (ax - 6.8, ax - 0.2)
                quads.append((xs[0], min(z0, z1), xs[1], max(z0, z1)))
                x0 = ax + side * 11.6
                x1 = ax + side * 12.1
                zs = (sz - 6.8, sz - 0.2) if side < 0 else (sz + 0.2, sz + 6.8)
                quads.append((min(x0, x1), zs[0], max(x0, x1), zs[1]))
    faces = [([(x0, 0.03, z0, 0, 0), (x0, 0.03, z1, 0, 1), (x1, 0.03, z1, 1, 1), (x1, 0.03, z0, 1, 0)], (0, 1, 0))
             for x0, z0, x1, z1 in quads]
    return obj_text(["# Stop lines in town coordinates: one across the incoming lane of every arm of every",
                     "# crossing, 11.6 .. 12.1 m from its centre, 1 cm above the asphalt (y = 0.03).",
                     "# Written by tools/town/make_town_art.py."], faces)


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


# ---------------------------------------------------------------- templates

def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "materials": [f"material:{material}"]}


def part(name, pos, scale, mesh, material, collider=None, rotation=None):
    node = {"name": name, "position": list(pos)}
    if rotation:
        node["rotation"] = list(rotation)
    node["scale"] = list(scale)
    node["components"] = [renderer(mesh, material)]
    if collider:
        node["components"].append({"type": "BoxCollider", **collider})
    return node


def round_num(v):
    if isinstance(v, float):
        v = round(v, 3)
        return int(v) if v == int(v) else v
    if isinstance(v, list):
        return [round_num(x) for x in v]
    if isinstance(v, dict):
        return {k: round_num(x) for k, x in v.items()}
    return v


def template_text(comment, root):
    """One object a line below the root's children, as the hand-written templates are laid out."""
    root = round_num(root)
    children = root.pop("children", [])
    head = json.dumps(root)[:-1]
    lines = ["// " + line for line in comment] + [head + (', "children": [' if children else "}")]
    for i, child in enumerate(children):
        lines.append("    " + json.dumps(child) + ("," if i + 1 < len(children) else ""))
    if children:
        lines.append("  ] }")
    return "\n".join(lines) + "\n"


def furniture():
    """Small pieces, each its own template. Only what a car would hit solidly has a collider."""
    out = {}
    out["Bollard"] = (["A steel bollard, 1 m high. Root on the ground."],
                      {"name": "Bollard", "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [0.25, 1, 0.25]}],
                       "children": [part("Post", (0, 0.5, 0), (0.22, 1, 0.22), "mesh:box", "LampPost"),
                                    part("Band", (0, 0.82, 0), (0.24, 0.08, 0.24), "mesh:box", "RoadLine")]})
    out["BusStop"] = (["A bus stop on the pavement: shelter, bench, timetable post and the stop's sign.",
                       "Root on the ground; the shelter's open side faces -Z (the road)."],
                      {"name": "BusStop",
                       "components": [{"type": "BoxCollider", "center": [0, 1.25, 0.55], "size": [3.2, 2.5, 0.3]}],
                       "children": [
                           part("Roof", (0, 2.45, 0.1), (3.4, 0.1, 1.5), "mesh:box", "MetalDark"),
                           part("BackPane", (0, 1.3, 0.6), (3.2, 1.9, 0.05), "mesh:box", "ShelterGlass"),
                           part("SidePane", (-1.6, 1.3, 0.15), (0.05, 1.9, 0.9), "mesh:box", "ShelterGlass"),
                           part("PostLeft", (-1.65, 1.2, 0.65), (0.1, 2.4, 0.1), "mesh:box", "MetalDark"),
                           part("PostRight", (1.65, 1.2, 0.65), (0.1, 2.4, 0.1), "mesh:box", "MetalDark"),
                           part("Seat", (0.3, 0.5, 0.4), (2, 0.08, 0.35), "mesh:box", "BenchWood"),
                           part("SignPole", (1.9, 1.4, -0.2), (0.08, 2.8, 0.08), "mesh:box", "LampPost"),
                           part("Sign", (1.9, 2.7, -0.2), (0.5, 0.5, 0.06), "mesh:box", "BusStopSign"),
                       ]})
    out["Planter"] = (["A square planter with a clipped shrub. Root on the ground."],
                      {"name": "Planter",
                       "components": [{"type": "BoxCollider", "center": [0, 0.3, 0], "size": [1.2, 0.6, 1.2]}],
                       "children": [part("Box", (0, 0.3, 0), (1.2, 0.6, 1.2), "mesh:box", "Concrete"),
                                    part("Shrub", (0, 0.85, 0), (1.1, 0.8, 1.1), "mesh:Crown", "Hedge")]})
    out["StreetTree"] = (["A young street tree: thin trunk, a faceted crown well above a car's",
                          "roof. The trunk collides; the crown does not. Root on the ground."],
                         {"name": "StreetTree",
                          "children": [part("Trunk", (0, 1.4, 0), (0.22, 2.8, 0.22), "mesh:box", "TreeTrunk",
                                            collider={"size": [1, 1, 1]}),
                                       part("Crown", (0, 3.9, 0), (2.6, 2.8, 2.6), "mesh:Crown", "LeafGreen"),
                                       part("CrownTop", (0.2, 4.9, -0.1), (1.6, 1.6, 1.6), "mesh:Crown", "LeafLight")]})
    out["ParkTree"] = (["A park tree: a stout trunk and two faceted crowns, a fifth of the corners of a round",
                        "crown. The trunk collides; the crowns do not. Root on the ground."],
                       {"name": "ParkTree",
                        "children": [part("Trunk", (0, 1.5, 0), (0.45, 3, 0.45), "mesh:box", "TreeTrunk",
                                          collider={"size": [1, 1, 1]}),
                                     part("Crown", (0, 4.4, 0), (4, 3.6, 4), "mesh:Crown", "LeafGreen"),
                                     part("CrownTop", (-0.4, 5.9, 0.3), (2.6, 2.4, 2.6), "mesh:Crown", "LeafDark")]})
    out["LitterBin"] = (["A litter bin for the pavements: a green box with a dark lid. Root on the ground."],
                        {"name": "LitterBin",
                         "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [0.6, 1, 0.6]}],
                         "children": [part("Body", (0, 0.45, 0), (0.5, 0.9, 0.5), "mesh:box", "BinGreen"),
                                      part("Lid", (0, 0.95, 0), (0.56, 0.1, 0.56), "mesh:box", "MetalDark")]})
    for colour in ("Red", "Blue", "Green", "Yellow"):
        out[f"MarketStall{colour}"] = (
            [f"A market stall with a {colour.lower()} striped awning, a counter of goods and crates. Root on",
             "the ground, the counter facing -Z. The counter collides."],
            {"name": f"MarketStall{colour}",
             "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [3, 1, 1.6]}],
             "children": [
                 part("Counter", (0, 0.45, 0), (3, 0.9, 1.4), "mesh:box", "BenchWood"),
                 part("Goods", (-0.7, 0.98, -0.2), (1.2, 0.16, 0.8), "mesh:box", "StallGoodsA"),
                 part("Goods", (0.7, 0.98, -0.2), (1.2, 0.16, 0.8), "mesh:box", "StallGoodsB"),
                 part("Pole", (-1.45, 1.25, -0.65), (0.08, 2.5, 0.08), "mesh:box", "MetalDark"),
                 part("Pole", (1.45, 1.25, -0.65), (0.08, 2.5, 0.08), "mesh:box", "MetalDark"),
                 part("Pole", (-1.45, 1.25, 0.65), (0.08, 2.5, 0.08), "mesh:box", "MetalDark"),
                 part("Pole", (1.45, 1.25, 0.65), (0.08, 2.5, 0.08), "mesh:box", "MetalDark"),
                 part("Awning", (0, 2.55, 0), (3.3, 0.08, 1.9), "mesh:box", f"Awning{colour}", rotation=(-8, 0, 0)),
                 part("AwningStripe", (0, 2.6, 0), (3.34, 0.06, 0.5), "mesh:box", "White", rotation=(-8, 0, 0)),
                 part("Crate", (1.1, 0.2, 1.1), (0.6, 0.4, 0.5), "mesh:box", "Crate"),
             ]})
    for colour in ("Red", "Blue", "White", "Green", "Yellow"):
        out[f"ParkedCar{colour}"] = (
            [f"A parked {colour.lower()} car for the car park: a still prop, no engine, one box collider.",
             "Root on the ground, nose +Z."],
            {"name": f"ParkedCar{colour}",
             "components": [{"type": "BoxCollider", "center": [0, 0.75, 0], "size": [1.8, 1.5, 4.2]}],
             "children": [
                 part("Body", (0, 0.62, 0), (1.8, 0.6, 4.2), "mesh:box", f"ParkedCar{colour}"),
                 part("Cabin", (0, 1.18, -0.25), (1.6, 0.55, 2.2), "mesh:box", "ParkedCarGlass"),
                 part("CabinRoof", (0, 1.47, -0.25), (1.5, 0.06, 1.9), "mesh:box", f"ParkedCar{colour}"),
                 part("Bumper", (0, 0.45, 2.12), (1.82, 0.22, 0.1), "mesh:box", "ParkedCarTrim"),
                 part("Bumper", (0, 0.45, -2.12), (1.82, 0.22, 0.1), "mesh:box", "ParkedCarTrim"),
                 part("Wheel", (-0.85, 0.33, 1.3), (0.25, 0.66, 0.66), "mesh:box", "ParkedCarTrim"),
                 part("Wheel", (0.85, 0.33, 1.3), (0.25, 0.66, 0.66), "mesh:box", "ParkedCarTrim"),
                 part("Wheel", (-0.85, 0.33, -1.3), (0.25, 0.66, 0.66), "mesh:box", "ParkedCarTrim"),
                 part("Wheel", (0.85, 0.33, -1.3), (0.25, 0.66, 0.66), "mesh:box", "ParkedCarTrim"),
             ]})
    return out


# ---------------------------------------------------------------- what already stands

def existing_footprints():
    """(x, z, radius) of everything in the town that collides or is drawn tall, from the templates."""
    spots = []

    def walk(node, pose):
        pose = compose(pose, node)
        if pose is None:
            return
        if node.get("template", "").startswith(OWN):
            return  # what this script places is laid out anew, not round itself
        if "template" in node:
            inner = dict(load(str(CONTENT), node["template"]))
            for key in ("position", "rotation", "scale"):
                inner.pop(key, None)
            node = {**inner, "children": inner.get("children", []), "components": inner.get("components", [])}
            if node["components"] or node["children"]:
                walk_inner(node, pose)
            return
        walk_inner(node, pose)

    def walk_inner(node, pose):
        x, y, z, _, sx, sy, sz = pose
        for c in node.get("components", []):
            if c.get("type") == "BoxCollider" and not c.get("isTrigger"):
                size = c.get("size", [1, 1, 1])
                r = 0.5 * math.hypot(size[0] * sx, size[2] * sz)
                if r < 60:  # the ground and the wall are no obstacle to a plaza
                    spots.append((x, z, r))
        for child in node.get("children", []):
            walk(child, pose)

    town = load(str(CONTENT), "town/Town")
    for child in town.get("children", []):
        if child.get("id") in ("Ground", "Edge", "Roads", "Sea"):
            continue
        walk(child, (0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0))
    return spots


# ---------------------------------------------------------------- the pavements

AVENUES = [-200, -100, 0, 100, 200]   # x of the roads along Z
STREETS = [-200, -100, 0, 100, 200]   # z of the roads along X
FURNITURE_OFF = 9.45                  # pavements run 7.3 .. 10 m off the centre line; walkers keep 7.3 .. 9
STATIONS = [(-150, 150), (-50, 150), (50, 150), (150, 150), (-150, -150), (-50, -150)]
LOTS = [(-150, 50), (-50, 50), (50, 50), (150, 50), (50, -150), (150, -150)]
KEEP_CLEAR = [  # rectangles (x0, z0, x1, z1) a piece of furniture must not stand in
    (-93, -20, -7, -7),               # the parking slots' strip and its pavement
    (26, -14, 34, -6), (-34, -14, -26, -6), (6, -34, 14, -26), (-14, -34, -6, -26),  # on-foot spawns
]


def along(d):
    """Which of the four slots between two crossings (every 100 m) a point 12.5 + 25 k m past the
    last crossing is: 0 and 3 are by a crossing, 1 and 2 in the middle of the stretch."""
    return int(((d % 100) - 12.5) / 25 + 0.5)


def pavement_slots():
    """Points on the pavements halfway between the road nodes (nodes every 25 m from a crossing),
    with the direction to face the road: (x, z, yaw, slot 0..3 along the stretch)."""
    slots = []
    for road_x in AVENUES:
        for side in (-1, 1):
            for cz in range(-250, 250, 100):  # each stretch between crossings (and the ends)
                for off in (12.5, 37.5, 62.5, 87.5):
                    z = cz + off
                    if abs(z) > 245:
                        continue
                    slots.append((road_x + side * FURNITURE_OFF, z, 270 if side < 0 else 90, along(z)))
    for road_z in STREETS:
        for side in (-1, 1):
            for cx in range(-250, 230, 100):
                for off in (12.5, 37.5, 62.5, 87.5):
                    x = cx + off
                    if x > 225 or x < -245:
                        continue
                    slots.append((x, road_z + side * FURNITURE_OFF, 180 if side < 0 else 0, along(x)))
    return slots


def allowed(x, z, taken):
    # Beside a station (whose bays open onto the pavement) or a task lot (driven into from any side)
    # nothing stands; the houses and the outer ring take the furniture.
    for cx, cz in STATIONS + LOTS:
        if abs(x - cx) < 50.5 and abs(z - cz) < 50.5:
            return False
    for x0, z0, x1, z1 in KEEP_CLEAR:
        if x0 <= x <= x1 and z0 <= z <= z1:
            return False
    for ox, oz, r in taken:
        if math.hypot(x - ox, z - oz) < r + 1.2:
            return False
    return True


def street_dressing(taken):
    # By a crossing a tree or a bench, where they hide no zebra; bus stops and their boxes, lamps and
    # bollards in the middle of the stretch.
    kinds = ["town/furniture/StreetTree", "stop", "town/furniture/StreetTree", "bench"]
    children = []
    stops = 0
    stop_boxes = []
    for x, z, yaw, k in pavement_slots():
        if not allowed(x, z, taken):
            continue
        # The yaw turns the piece's -Z (its front) towards the road.
        kind = kinds[k]
        if kind == "stop":
            stops += 1
            kind = ("bollards", "busstop", "lamp")[stops % 3]
        if kind == "bench":
            children.append({"template": "town/Bench", "name": "Bench", "position": [x, 0.05, z], "rotation": [0, (yaw + 180) % 360, 0]})
            dx, dz = (0, 1.6) if yaw in (90, 270) else (1.6, 0)
            children.append({"template": "town/furniture/LitterBin", "name": "Bin", "position": [x + dx, 0.05, z + dz]})
        elif kind == "busstop":
            children.append({"template": "town/furniture/BusStop", "name": "BusStop", "position": [x, 0.05, z], "rotation": [0, yaw, 0]})
            stop_boxes.append((x, z, yaw))
        elif kind == "lamp":
            # The lamp's arm (+X) reaches over the road.
            children.append({"template": "town/StreetLamp", "name": "StreetLamp", "position": [x, 0.05, z], "rotation": [0, (yaw + 90) % 360, 0]})
        elif kind == "bollards":
            for d in (-1.5, 0, 1.5):
                dx, dz = (0, d) if yaw in (90, 270) else (d, 0)
                children.append({"template": "town/furniture/Bollard", "name": "Bollard", "position": [x + dx, 0.05, z + dz]})
        else:
            children.append({"template": kind, "name": "StreetTree", "position": [x, 0.05, z], "rotation": [0, (k * 97 + int(x + z)) % 360, 0]})
    children.insert(0, {"name": "BusStopMarks", "layer": "Harmless", "components": [renderer("mesh:BusStopMarks", "LineYellow")]})
    comment = ["The town's pavements dressed: street trees, benches with bins, bus stops, lamps and bollards on",
               f"the outer half of the pavement ({FURNITURE_OFF} m off the centre line), halfway between the",
               "road nodes, beside the houses and the outer ring only (never beside a station, a task lot or",
               "the parking slots). Written by tools/town/make_town_art.py; town coordinates."]
    return template_text(comment, {"name": "StreetDressing", "children": children}), bus_stop_marks(stop_boxes)


def bus_stop_marks(stops):
    """A yellow box on the kerb side of the lane beside each bus stop, 12 m along the road and from
    4.7 to 6.8 m off the centre line, its lines 0.15 m wide, 1 cm above the asphalt."""
    quads = []
    for x, z, yaw in stops:
        along_z = yaw in (90, 270)
        toward = 1 if yaw in (270, 180) else -1  # from the stop towards the road's centre line
        centre = (x + toward * FURNITURE_OFF) if along_z else (z + toward * FURNITURE_OFF)
        inner, outer = centre - toward * 4.7, centre - toward * 6.8
        lo, hi = min(inner, outer), max(inner, outer)
        at = z if along_z else x
        w = 0.15
        rects = [(lo, at - 6, hi, at - 6 + w), (lo, at + 6 - w, hi, at + 6),      # the ends, across the lane
                 (lo, at - 6, lo + w, at + 6), (hi - w, at - 6, hi, at + 6)]      # the sides, along it
        for a0, b0, a1, b1 in rects:
            quads.append((a0, b0, a1, b1) if along_z else (b0, a0, b1, a1))
    faces = [([(x0, 0.03, z0, 0, 0), (x0, 0.03, z1, 0, 1), (x1, 0.03, z1, 1, 1), (x1, 0.03, z0, 1, 0)], (0, 1, 0))
             for x0, z0, x1, z1 in quads]
    return obj_text(["# The bus stops' yellow boxes on the road in town coordinates, 1 cm above the asphalt.",
                     "# Written by tools/town/make_town_art.py."], faces)


# ---------------------------------------------------------------- the plazas

def clear_of(x, z, r, taken):
    return all(math.hypot(x - ox, z - oz) >= r + orr for ox, oz, orr in taken)


def market(taken):
    """A paved square with four rows of stalls, lamps, benches and planters round it."""
    cx, cz, w, d = -150, -250, 40, 30
    children = [{"name": "Square", "layer": "Harmless", "position": [cx, 0.03, cz], "scale": [w, 0.06, d],
                 "components": [renderer("mesh:box", "Paving")]},
                {"name": "SquareEdge", "layer": "Harmless", "position": [cx, 0.025, cz], "scale": [w + 2, 0.05, d + 2],
                 "components": [renderer("mesh:box", "PavingBorder")]}]
    colours = ["Red", "Blue", "Green", "Yellow"]
    i = 0
    for row, (rz, yaw) in enumerate(((cz - 8, 0), (cz - 2, 180), (cz + 4, 0), (cz + 10, 180))):
        for sx in range(-12, 13, 6):
            x = cx + sx
            if clear_of(x, rz, 1.8, taken):
                children.append({"template": f"town/furniture/MarketStall{colours[i % 4]}", "name": "Stall",
                                 "position": [x, 0.06, rz], "rotation": [0, yaw, 0]})
            i += 1
    for dx, dz in ((-21, -16), (21, -16), (-21, 16), (21, 16)):
        if clear_of(cx + dx, cz + dz, 0.8, taken):
            children.append({"template": "town/StreetLamp", "name": "Lamp", "position": [cx + dx, 0.06, cz + dz],
                             "rotation": [0, 0 if dx < 0 else 180, 0]})
    for dx in (-8, 8):
        children.append({"template": "town/Bench", "name": "Bench", "position": [cx + dx, 0.06, cz - 14], "rotation": [0, 180, 0]})
    children.append({"template": "town/Bin", "name": "Bin", "position": [cx, 0.06, cz - 14]})
    for dx in (-14, 14):
        children.append({"template": "town/furniture/Planter", "name": "Planter", "position": [cx + dx, 0.06, cz - 14]})
    comment = ["The outer ring's market: a paved square of stalls south of the street z = -200, between the",
               "avenues x = -200 and -100. Written by tools/town/make_town_art.py; town coordinates."]
    return template_text(comment, {"name": "Market", "children": children})


def car_park(taken):
    """Tarmac, painted bays in two rows either side of an aisle, cars in most of them."""
    cx, cz, w, d = 168, -262, 36, 30
    children = [{"name": "Tarmac", "layer": "Harmless", "position": [cx, 0.025, cz], "scale": [w, 0.05, d],
                 "components": [renderer("mesh:box", "Road")]},
                {"name": "BayLines", "position": [0, 0, 0], "components": [renderer("mesh:CarParkLines", "RoadLine")]}]
    colours = ["Red", "Blue", "White", "Green", "Yellow"]
    n = 0
    for bz, yaw in ((cz - 9.5, 0), (cz + 9.5, 180)):
        for k in range(11):
            x = cx - 15 + k * 3
            n += 1
            if noise(k, int(bz), 13) > -0.25 and clear_of(x, bz, 2.2, taken):
                children.append({"template": f"town/furniture/ParkedCar{colours[n % 5]}", "name": "ParkedCar",
                                 "position": [x, 0.05, bz], "rotation": [0, yaw, 0]})
    for dx in (-18.5, 18.5):
        for dz in (-13, 13):
            children.append({"template": "town/furniture/Bollard", "name": "Bollard", "position": [cx + dx, 0.05, cz + dz]})
    children.append({"template": "town/StreetLamp", "name": "Lamp", "position": [cx - 18.5, 0.05, cz], "rotation": [0, 0, 0]})
    comment = ["The outer ring's car park: 22 painted bays either side of an aisle, most of them taken,",
               "south of the street z = -200 by the avenue x = 200. Written by tools/town/make_town_art.py."]
    return template_text(comment, {"name": "CarPark", "children": children}), car_park_lines(cx, cz)


def car_park_lines(cx, cz):
    quads = []
    for sz, depth in ((-1, 5.5), (1, 5.5)):
        z_in = cz + sz * 6.75
        z_out = cz + sz * (6.75 + depth)
        for k in range(12):
            x = cx - 16.5 + k * 3
            quads.append((x - 0.06, min(z_in, z_out), x + 0.06, max(z_in, z_out)))
        quads.append((cx - 16.5, min(z_in, z_in + sz * 0.12), cx + 16.5, max(z_in, z_in + sz * 0.12)))
    faces = []
    for x0, z0, x1, z1 in quads:
        faces.append(([(x0, 0.06, z0, 0, 0), (x0, 0.06, z1, 0, 1), (x1, 0.06, z1, 1, 1), (x1, 0.06, z0, 1, 0)], (0, 1, 0)))
    return obj_text(["# The outer ring car park's bay lines in town coordinates, 1 cm above its tarmac.",
                     "# Written by tools/town/make_town_art.py."], faces)


def city_park(taken):
    """Lawn paths crossing at a round flower bed, trees in the corners, benches along the paths."""
    cx, cz = -250, -150
    children = [
        {"name": "Path", "position": [cx, 0.02, cz], "scale": [70, 0.02, 2.5], "components": [renderer("mesh:box", "Paving")]},
        {"name": "Path", "position": [cx, 0.02, cz], "scale": [2.5, 0.02, 70], "components": [renderer("mesh:box", "Paving")]},
        {"name": "PathRing", "position": [cx, 0.025, cz], "scale": [14, 0.02, 14], "components": [renderer("mesh:cylinder", "Paving")]},
        {"name": "FlowerBed", "position": [cx, 0.15, cz], "scale": [8, 0.15, 8], "components": [renderer("mesh:cylinder", "Soil")]},
        {"name": "Flowers", "position": [cx, 0.32, cz], "scale": [7, 0.05, 7], "components": [renderer("mesh:cylinder", "FlowerRed")]},
        {"name": "Flowers", "position": [cx, 0.36, cz], "scale": [4, 0.05, 4], "components": [renderer("mesh:cylinder", "FlowerYellow")]},
    ]
    for dx, dz, yaw in ((-6, 3, 90), (6, -3, 270), (3, 6, 180), (-3, -6, 0)):
        x, z = cx + dx + (2 if dx > 0 else -2 if dx < 0 else 0), cz + dz + (2 if dz > 0 else -2 if dz < 0 else 0)
        if clear_of(x, z, 1.2, taken):
            children.append({"template": "town/Bench", "name": "Bench", "position": [x, 0.02, z], "rotation": [0, yaw, 0]})
    trees = ["town/furniture/ParkTree", "town/trees/TreePine"]
    i = 0
    for gx in range(-30, 31, 10):
        for gz in range(-30, 31, 10):
            if abs(gx) < 6 or abs(gz) < 6 or (abs(gx) < 12 and abs(gz) < 12):
                continue
            x = cx + gx + 2.5 * noise(gx, gz, 14)
            z = cz + gz + 2.5 * noise(gx, gz, 15)
            i += 1
            if i % 2 or not clear_of(x, z, 3, taken) or x < -292:
                continue
            children.append({"template": trees[(i // 2) % 3 == 0], "name": "Tree", "position": [round(x, 1), 0, round(z, 1)],
                             "rotation": [0, (i * 45) % 360, 0], "scale": round(1.1 + 0.3 * (noise(gx, gz, 16) + 1) / 2, 2)})
    for dx, dz in ((4, 36), (-4, -36)):
        children.append({"template": "town/Bin", "name": "Bin", "position": [cx + dx, 0.02, cz + dz]})
    comment = ["The outer ring's town park west of the avenue x = -200: paths crossing at a flower bed,",
               "benches, trees round what stood there. Written by tools/town/make_town_art.py."]
    return template_text(comment, {"name": "CityPark", "children": children})


# ---------------------------------------------------------------- the building templates

WALLS = {"Cottage": "FacadeCream", "CottageBlue": "FacadeBlue", "Gable": "FacadeYellow", "GableMint": "FacadeMint",
         "TownHouse": "FacadePink", "TownHouseBrick": "FacadeBrick", "Shop": "FacadeWhite", "Cafe": "FacadePeach",
         "Apartment": "FacadeWhite", "ApartmentPeach": "FacadePeach"}
ROOFS = {"RoofRed": "RoofTilesRed", "RoofGrey": "RoofTilesGrey", "RoofBrown": "RoofTilesBrown"}


PANES = {"Window": "WindowPane", "StairWindows": "WindowStair", "WindowBand": "WindowRibbon",
         "ShopWindow": "ShopGlass", "ShopWindow2": "ShopGlass", "Door": "DoorPanel"}


def building(name, text):
    """The template with its walls, windows, doors and pitched roof on the textured materials; run
    again it changes nothing."""
    out = []
    for line in text.splitlines(keepends=True):
        m = re.search(r'"name": "(\w+)"', line)
        part_name = m.group(1) if m else ""
        target = WALLS[name] if part_name == "Walls" else PANES.get(part_name)
        if target:
            line = re.sub(r'"material:\w+"', f'"material:{target}"', line, count=1)
        elif part_name == "Roof" and '"mesh:Roof"' in line:
            line = re.sub(r'"material:(Roof\w+)"', lambda r: f'"material:{ROOFS.get(r.group(1), r.group(1))}"', line)
        out.append(line)
    return "".join(out)


# Each building template has a second look (walls, and pitched roofs, in another of the town's
# colours), so that two neighbours built from one template rarely look alike. Only materials the
# town already has, so the merged scenery keeps its number of buffers.
ALT = {"Cottage": ("FacadeMint", {"RoofTilesRed": "RoofTilesGrey"}),
       "CottageBlue": ("FacadeYellow", {"RoofTilesGrey": "RoofTilesRed"}),
       "Gable": ("FacadeBlue", {"RoofTilesBrown": "RoofTilesRed"}),
       "GableMint": ("FacadeCream", {"RoofTilesRed": "RoofTilesBrown"}),
       "TownHouse": ("FacadePeach", {}), "TownHouseBrick": ("FacadeWhite", {}), "Shop": ("FacadeBrick", {}),
       "Cafe": ("FacadeMint", {"RoofTilesRed": "RoofTilesGrey"}), "Apartment": ("FacadePink", {}),
       "ApartmentPeach": ("FacadeBrick", {})}


def alt_building(name, text):
    """The second look of a building template: its walls and pitched roof in other colours."""
    facade, roofs = ALT[name]
    text = text.replace(f'"material:{WALLS[name]}"', f'"material:{facade}"', 1)
    for old, new in roofs.items():
        text = text.replace(f'"material:{old}"', f'"material:{new}"')
    lines = text.splitlines(keepends=True)
    head = [f"// The second look of town/buildings/{name} (tools/town/make_town_art.py): the same building,\n",
            "// its walls and pitched roof in other colours.\n"]
    return "".join(head + lines)


def town_with_alt_looks(text):
    """The town template with each building placed in one of its template's two looks, chosen from
    its position (the same building keeps its look whenever this runs)."""
    def choose(m):
        base = m.group(1)[:-3] if m.group(1).endswith("Alt") else m.group(1)
        x, z = float(m.group(3)), float(m.group(5))
        look = base + "Alt" if noise(round(x * 10), round(z * 10), 21) > 0.1 else base
        return f'"template": "town/buildings/{look}"{m.group(2)}'
    pattern = r'"template": "town/buildings/(\w+)"((?:, "\w+": "\w+")*, "position": \[(-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\])'
    return re.sub(pattern, choose, text)


# ---------------------------------------------------------------- all files

def files():
    out = {}
    for name, draw in PICTURES.items():
        out[TEXTURES / f"{name}.png"] = png(draw())
    out[MESHES / "Roof.obj"] = roof_obj().encode()
    out[MESHES / "Crown.obj"] = crown_obj().encode()
    out[MESHES / "StopLines.obj"] = stop_lines().encode()
    for name, header, metres in (
            ("Pavements", ["# The town's pavements in town coordinates: 2.7 m wide beside every road, behind the kerb, top",
                           "# at y = 0.05. Walked on, not collided with: vehicles roll on the ground under them.",
                           "# Texture coordinates by tools/town/make_town_art.py: a 1.5 m square of paving a repeat."], 1.5),
            ("Kerbs", ["# The town's kerbstones in town coordinates: 0.3 m wide along both edges of every road, top at",
                       "# y = 0.06.",
                       "# Texture coordinates by tools/town/make_town_art.py: two kerbstones a repeat."], 2.0)):
        path = MESHES / f"{name}.obj"
        out[path] = with_ground_uvs(path.read_text(encoding="utf-8"), header, metres).encode()
    for name in sorted(WALLS):
        path = TEMPLATES / "buildings" / f"{name}.json"
        text = building(name, path.read_text(encoding="utf-8"))
        out[path] = text.encode()
        out[TEMPLATES / "buildings" / f"{name}Alt.json"] = alt_building(name, text).encode()
    town = TEMPLATES / "Town.json"
    out[town] = town_with_alt_looks(town.read_text(encoding="utf-8")).encode()
    for name, (comment, root) in furniture().items():
        out[TEMPLATES / "furniture" / f"{name}.json"] = template_text(comment, root).encode()
    taken = existing_footprints()
    dressing, marks = street_dressing(taken)
    out[TEMPLATES / "StreetDressing.json"] = dressing.encode()
    out[MESHES / "BusStopMarks.obj"] = marks.encode()
    out[TEMPLATES / "plazas/Market.json"] = market(taken).encode()
    park_text, lines = car_park(taken)
    out[TEMPLATES / "plazas/CarPark.json"] = park_text.encode()
    out[MESHES / "CarParkLines.obj"] = lines.encode()
    out[TEMPLATES / "plazas/CityPark.json"] = city_park(taken).encode()
    return out


def missing_materials(out):
    known = json.loads(strip_comments((CONTENT / "assets/materials.json").read_text(encoding="utf-8")))
    named = set()
    for path, data in out.items():
        if path.suffix == ".json":
            named |= set(re.findall(r'"material:(\w+)"', data.decode()))
    return sorted(named - set(known))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the files on disk")
    args = parser.parse_args()
    out = files()
    stale = [p for p, data in out.items() if not p.exists() or p.read_bytes() != data]
    missing = missing_materials(out)
    for name in missing:
        print(f"content/assets/materials.json: no material {name}", file=sys.stderr)
    if args.check:
        for p in stale:
            print(f"{p.relative_to(ROOT)}: out of date; run tools/town/make_town_art.py", file=sys.stderr)
        return 1 if stale or missing else 0
    for p in stale:
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_bytes(out[p])
        print(f"wrote {p.relative_to(ROOT)}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
