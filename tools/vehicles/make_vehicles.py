#!/usr/bin/env python3
"""Writes the low-poly vehicle and people meshes into content/assets/meshes/.

    tools/vehicles/make_vehicles.py            # writes the files that differ
    tools/vehicles/make_vehicles.py --check    # exit 1 when a written file differs from what it would write

Every vehicle body is a loft: cross-sections along the vehicle's length (+Z forward, X right, Y up,
origin at the centre of its chassis box) joined face to face, with the wheel arches cut into the
sections' bottom edge so the wheels show. A vehicle is one mesh per material slot, so the templates
keep their materials: the body (worn with its dirt and soap layers, which is what the wash and
paint tasks colour), the glass, the trim (bumpers, grille, door seams and handles), the head lamps
and the tail lamps. Wheels are one shared tyre and one shared rim, a unit wheel (diameter 1 across
Y and Z, width 1 along X) that each vehicle scales to its own radius and width and turns about X.

People are parts of one body 1.8 m tall standing on the origin: head, hair, torso, arms hanging
from the shoulder joint and legs hanging from the hip joint, so that turning a limb about X swings
it. Faces are flat shaded. The files are plain text with fixed precision, so the same code writes
the same bytes. A "# closed" line marks meshes whose faces are only ever seen from outside."""
import argparse
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
MESHES = ROOT / "content" / "assets" / "meshes"


# --- a flat-shaded mesh --------------------------------------------------------------------------

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    length = math.sqrt(dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length) if length > 1e-12 else (0.0, 0.0, 0.0)


class Mesh:
    def __init__(self):
        self.faces = []  # (points, normal)

    def poly(self, points, outward=None):
        """A convex polygon; wound so its normal agrees with OUTWARD when given. Degenerate
        corners (repeated points) are dropped, and so is a polygon with no area left."""
        pts = []
        for p in points:
            if not pts or dot(sub(p, pts[-1]), sub(p, pts[-1])) > 1e-10:
                pts.append(p)
        if len(pts) > 1 and dot(sub(pts[0], pts[-1]), sub(pts[0], pts[-1])) <= 1e-10:
            pts.pop()
        if len(pts) < 3:
            return
        n = (0.0, 0.0, 0.0)
        for i in range(1, len(pts) - 1):
            c = cross(sub(pts[i], pts[0]), sub(pts[i + 1], pts[0]))
            n = (n[0] + c[0], n[1] + c[1], n[2] + c[2])
        if dot(n, n) < 1e-10:
            return
        if outward is not None and dot(n, outward) < 0:
            pts.reverse()
            n = (-n[0], -n[1], -n[2])
        self.faces.append((pts, norm(n)))

    def box(self, centre, size):
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        for axis in range(3):
            for sign in (-1, 1):
                corners = []
                for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [0.0, 0.0, 0.0]
                    p[axis] = sign
                    p[(axis + 1) % 3] = a
                    p[(axis + 2) % 3] = b
                    corners.append((cx + p[0] * hx, cy + p[1] * hy, cz + p[2] * hz))
                out = [0.0, 0.0, 0.0]
                out[axis] = sign
                self.poly(corners, tuple(out))

    def triangles(self):
        return sum(len(pts) - 2 for pts, _ in self.faces)

    def obj(self, title, closed):
        """The OBJ text: flat faces, texture coordinates projected on the plane the face turns most
        towards (metres at half scale); positions, coordinates and normals each written once and
        shared by index, so the file stays small to read."""
        lines = [f"# {title} Written by tools/vehicles/make_vehicles.py."]
        if closed:
            lines.append("# closed")
        # Millimetres are plenty for a vehicle; normals keep four places, so they stay unit length.
        places = {"v": 3, "vt": 3, "vn": 4}
        tables = {"v": {}, "vt": {}, "vn": {}}

        def index(kind, values):
            key = " ".join(f"{c:.{places[kind]}f}".replace("-0." + "0" * places[kind], "0." + "0" * places[kind]) for c in values)
            table = tables[kind]
            if key not in table:
                table[key] = len(table) + 1
            return table[key]

        fs = []
        for pts, n in self.faces:
            axis = max(range(3), key=lambda k: abs(n[k]))
            u_axis, v_axis = {0: (2, 1), 1: (0, 2), 2: (0, 1)}[axis]
            normal = index("vn", n)
            fs.append(" ".join(f"{index('v', p)}/{index('vt', (p[u_axis] * 0.5, p[v_axis] * 0.5))}/{normal}" for p in pts))
        for kind in ("v", "vt", "vn"):
            lines += [f"{kind} {key}" for key in tables[kind]]
        lines += ["f " + f for f in fs]
        return "\n".join(lines) + "\n"


def loft(mesh, sections, caps=True, skip_edges=()):
    """Joins SECTIONS (each a list of (x, y) corners, all in the same order, at a z) into a solid.
    Each section is convex; its corners go round it the same way in every section. Edges listed in
    SKIP_EDGES (by corner index) are left open (what another part covers)."""
    count = len(sections[0][1])
    for (z0, s0), (z1, s1) in zip(sections, sections[1:]):
        cx = sum(p[0] for p in s0 + s1) / (2 * count)
        cy = sum(p[1] for p in s0 + s1) / (2 * count)
        for j in range(count):
            if j in skip_edges:
                continue
            k = (j + 1) % count
            quad = [(s0[j][0], s0[j][1], z0), (s0[k][0], s0[k][1], z0), (s1[k][0], s1[k][1], z1), (s1[j][0], s1[j][1], z1)]
            mx = (s0[j][0] + s0[k][0] + s1[j][0] + s1[k][0]) / 4
            my = (s0[j][1] + s0[k][1] + s1[j][1] + s1[k][1]) / 4
            ex, ey = s0[k][0] - s0[j][0] + s1[k][0] - s1[j][0], s0[k][1] - s0[j][1] + s1[k][1] - s1[j][1]
            out = (ey, -ex) if (ey * (mx - cx) - ex * (my - cy)) >= 0 else (-ey, ex)
            mesh.poly(quad, (out[0], out[1], 0.0))
    if caps:
        z0, s0 = sections[0]
        z1, s1 = sections[-1]
        mesh.poly([(x, y, z0) for x, y in s0], (0, 0, -1))
        mesh.poly([(x, y, z1) for x, y in s1], (0, 0, 1))


def section(half, bottom, top, bevel=0.08, foot=0.05):
    """A body cross-section: straight sides, the top edges bevelled, the bottom edges tucked in."""
    b = min(bevel, (top - bottom) / 3)
    return [(-half + foot, bottom), (half - foot, bottom), (half, bottom + foot), (half, top - b),
            (half - b, top), (-half + b, top), (-half, top - b), (-half, bottom + foot)]


def ring(radius, segments, start=0.0):
    return [(radius * math.cos(start + 2 * math.pi * i / segments), radius * math.sin(start + 2 * math.pi * i / segments))
            for i in range(segments)]


# --- wheels --------------------------------------------------------------------------------------

def tyre():
    """A 12-sided tyre: the tread and both side walls (the rim stands just outside them)."""
    m = Mesh()
    pts = ring(0.5, 12, math.pi / 12)
    for i in range(12):
        (y0, z0), (y1, z1) = pts[i], pts[(i + 1) % 12]
        m.poly([(-0.5, y0, z0), (0.5, y0, z0), (0.5, y1, z1), (-0.5, y1, z1)], (0, y0 + y1, z0 + z1))
    for side in (-1, 1):
        m.poly([(side * 0.5, y, z) for y, z in pts], (side, 0, 0))
    return m


def rim(sides=(-1, 1)):
    """The wheel's rim on the faces of SIDES (-1 the -X face, 1 the +X one), standing proud of the
    tyre's walls: a lip ring, five spokes and a hub, so a turning wheel shows that it turns. A car's
    wheel shows only its outer face; a motorbike's shows both."""
    m = Mesh()
    for side in sides:
        x0, x1 = side * 0.5, side * 0.52
        outer, inner = ring(0.36, 8, math.pi / 8), ring(0.29, 8, math.pi / 8)
        for i in range(8):
            j = (i + 1) % 8
            m.poly([(x1, *outer[i]), (x1, *outer[j]), (x1, *inner[j]), (x1, *inner[i])], (side, 0, 0))
        for s in range(5):
            a = 2 * math.pi * s / 5 + math.pi / 2
            d = (math.cos(a), math.sin(a))
            p = (-d[1], d[0])
            w = 0.045
            quad = [(0.08 * d[0] + w * p[0], 0.08 * d[1] + w * p[1]), (0.3 * d[0] + w * p[0], 0.3 * d[1] + w * p[1]),
                    (0.3 * d[0] - w * p[0], 0.3 * d[1] - w * p[1]), (0.08 * d[0] - w * p[0], 0.08 * d[1] - w * p[1])]
            m.poly([(x1, y, z) for y, z in quad], (side, 0, 0))
            for a0, a1 in ((0, 1), (2, 3)):
                m.poly([(x0, *quad[a0]), (x0, *quad[a1]), (x1, *quad[a1]), (x1, *quad[a0])],
                       (0, quad[a0][0] - quad[3 - a0][0], quad[a0][1] - quad[3 - a0][1]))
        m.poly([(side * 0.54, y, z) for y, z in ring(0.1, 6)], (side, 0, 0))
    return m


# --- vehicle bodies ------------------------------------------------------------------------------

class Car:
    """What shapes a body, in the vehicle's own metres (origin at the chassis box's centre).

    length, width: the body's. floor: the sills' underside; belt: the waist (bonnet and boot at
    the ends); roof: the roof's top. nose / tail: how far the bonnet / boot drop towards the ends.
    cabin: z of the windscreen's foot, the roof's front and rear and the rear screen's foot.
    wheels: (z of each axle, the wheel centre's y, radius, the wheel's half track)."""

    def __init__(self, length, width, floor, belt, roof, cabin, axles, wheel_y, radius, nose=0.08, tail=0.04,
                 tumble=0.16, boxy=False, doors=2, lamp_y=None):
        self.length, self.width, self.floor, self.belt, self.roof = length, width, floor, belt, roof
        self.cabin, self.axles, self.wheel_y, self.radius = cabin, axles, wheel_y, radius
        self.nose, self.tail, self.tumble, self.boxy, self.doors = nose, tail, tumble, boxy, doors
        self.lamp_y = lamp_y if lamp_y is not None else belt - 0.12

    def bottom(self, z):
        """The underside at Z: the sill, or the wheel arch over a wheel."""
        arch = self.radius * 1.12
        for a in self.axles:
            d = abs(z - a)
            if d < arch:
                return max(self.floor, self.wheel_y + math.sqrt(arch * arch - d * d) * 0.92)
        return self.floor

    def top(self, z):
        half = self.length / 2
        if z > 0:
            return self.belt - self.nose * (z / half) ** 2
        return self.belt - self.tail * (z / half) ** 2

    def stations(self):
        half = self.length / 2
        zs = {-half, half, -half + 0.12, half - 0.12}
        arch = self.radius * 1.12
        for a in self.axles:
            for k in range(-2, 3):
                zs.add(round(a + arch * math.sin(k * math.pi / 4), 4))
            zs.add(round(a - arch - 0.03, 4))
            zs.add(round(a + arch + 0.03, 4))
        return sorted(z for z in zs if -half <= z <= half)

    def body(self):
        """The paint: the lower body and, on a vehicle with a roof, the glasshouse's pillars and roof."""
        m = Mesh()
        half = self.length / 2
        sections = []
        for z in self.stations():
            end = min(1.0, (half - abs(z)) / 0.12)  # the corners round in over the last 12 cm
            w = self.width / 2 - 0.06 * (1 - end)
            sections.append((z, section(w, self.bottom(z) + 0.02 * (1 - end), self.top(z), bevel=0.07 + 0.05 * (1 - end))))
        loft(m, sections)
        if self.cabin:
            self.cabin_shell(m)
        return m

    def cabin_sections(self):
        """The glasshouse: the windscreen's foot (no height), the roof's front and back and the rear
        screen's foot; the sides lean in by the tumblehome."""
        zf, zr0, zr1, zb = self.cabin
        bw = self.width / 2 - 0.04
        tw = bw - self.tumble
        mid = (zr0 + zr1) / 2

        def sec(z, top):
            base = self.top(z) - 0.01
            lean = (top - base) / max(self.roof - base, 1e-3)
            t = bw - (bw - tw) * lean
            return [(-bw, base), (bw, base), (t, top), (-t, top)]

        return [(zb, sec(zb, self.top(zb) - 0.01 + 0.002)), (zr1, sec(zr1, self.roof)), (mid, sec(mid, self.roof)),
                (zr0, sec(zr0, self.roof)), (zf, sec(zf, self.top(zf) - 0.01 + 0.002))]

    def cabin_shell(self, m):
        loft(m, self.cabin_sections(), caps=True, skip_edges=(0,))

    def glass(self):
        """The windows: each face of the glasshouse but its roof, inset by a frame and standing a
        centimetre out of it."""
        m = Mesh()
        if not self.cabin:
            return m  # open: a jeep's or a buggy's screen is a part of its own
        shell = Mesh()
        loft(shell, self.cabin_sections(), caps=False, skip_edges=(0,))
        for pts, n in shell.faces:
            if n[1] > 0.97:
                continue  # the roof
            c = tuple(sum(p[k] for p in pts) / len(pts) for k in range(3))
            frame = 0.07
            inset = []
            for p in pts:
                d = sub(c, p)
                length = math.sqrt(dot(d, d))
                s = min(frame / length, 0.45) if length > 1e-6 else 0
                inset.append((p[0] + d[0] * s + n[0] * 0.012, p[1] + d[1] * s + n[1] * 0.012, p[2] + d[2] * s + n[2] * 0.012))
            m.poly(inset, n)
        return m

    def trim(self):
        """Bumpers wrapping the ends, a grille, the door seams and handles on both sides, mirrors."""
        m = Mesh()
        half = self.length / 2
        bh = 0.2
        by = self.floor + bh / 2 + 0.02
        for sign in (-1, 1):
            m.box((0, by, sign * (half + 0.03)), (self.width * 0.98, bh, 0.12))
        m.box((0, self.lamp_y - 0.02, half + 0.015), (self.width * 0.4, 0.14, 0.03))  # the grille
        if not self.cabin:
            return m
        zf, zr0, zr1, zb = self.cabin
        seams = [zf - 0.05, (zr0 + zr1) / 2 + 0.05] if self.doors == 2 else [zf - 0.05, (zr0 + zr1) / 2 + 0.05, zr1 - 0.15]
        if self.doors == 1:
            seams = [zf - 0.05, zr1 + 0.1]
        for side in (-1, 1):
            x = side * (self.width / 2 + 0.006)
            for z in seams:
                low = self.bottom(z) + 0.06
                m.box((x, (low + self.belt) / 2, z), (0.012, self.belt - low - 0.04, 0.025))
            for a, b in zip(seams, seams[1:]):
                m.box((x + side * 0.01, self.belt - 0.12, b - 0.16), (0.03, 0.035, 0.13))  # the handle
            m.box((side * (self.width / 2 + 0.05), self.belt + 0.08, zf - 0.1), (0.1, 0.08, 0.06))  # the mirror
        return m

    def head_lamps(self):
        m = Mesh()
        half = self.length / 2
        for side in (-1, 1):
            x = side * (self.width / 2 - 0.24)
            m.box((x, self.lamp_y, half - 0.01), (0.34, 0.13, 0.06))
        return m

    def tail_lamps(self):
        m = Mesh()
        half = self.length / 2
        for side in (-1, 1):
            x = side * (self.width / 2 - 0.2)
            m.box((x, self.lamp_y + 0.03, -half + 0.01), (0.3, 0.12, 0.06))
        return m


class Van(Car):
    """A van: a short bonnet and a tall box; the glass is the windscreen and the cab's side windows
    (the top half of the cab's doors)."""

    def cabin_sections(self):
        zf, zr0, zr1, zb = self.cabin
        bw = self.width / 2 - 0.02
        tw = bw - self.tumble

        def sec(z, top):
            base = self.top(z) - 0.01
            lean = (top - base) / max(self.roof - base, 1e-3)
            return [(-bw, base), (bw, base), (bw - (bw - tw) * lean, top), (-bw + (bw - tw) * lean, top)]

        cab = zr0 - 0.85
        return [(zb, sec(zb, self.roof)), (zr1, sec(zr1, self.roof)), (cab, sec(cab, self.roof)), (zr0, sec(zr0, self.roof)),
                (zf, sec(zf, self.top(zf) + 0.002))]

    def glass(self):
        m = Mesh()
        shell = Mesh()
        loft(shell, self.cabin_sections()[2:], caps=False, skip_edges=(0,))
        sill = (self.belt + self.roof) / 2 - 0.05
        for pts, n in shell.faces:
            if n[1] > 0.97:
                continue
            if abs(n[0]) > 0.5:
                pts = [(p[0], max(p[1], sill), p[2]) for p in pts]
            c = tuple(sum(p[k] for p in pts) / len(pts) for k in range(3))
            inset = []
            for p in pts:
                d = sub(c, p)
                length = math.sqrt(dot(d, d))
                s = min(0.07 / length, 0.45) if length > 1e-6 else 0
                inset.append((p[0] + d[0] * s + n[0] * 0.012, p[1] + d[1] * s + n[1] * 0.012, p[2] + d[2] * s + n[2] * 0.012))
            m.poly(inset, n)
        return m


# --- people --------------------------------------------------------------------------------------

def ball(m, centre, radii, segments=8, rings=5, upto=None):
    """A faceted ball; with UPTO only its top rings down to that one, closed underneath."""
    cx, cy, cz = centre
    rows = []
    last = rings if upto is None else upto
    for r in range(last + 1):
        phi = math.pi * r / rings
        rows.append([(cx + radii[0] * math.sin(phi) * math.cos(2 * math.pi * s / segments + 0.3),
                      cy + radii[1] * math.cos(phi),
                      cz + radii[2] * math.sin(phi) * math.sin(2 * math.pi * s / segments + 0.3)) for s in range(segments)])
    for r in range(last):
        for s in range(segments):
            t = (s + 1) % segments
            quad = [rows[r][s], rows[r][t], rows[r + 1][t], rows[r + 1][s]]
            mid = tuple(sum(p[k] for p in quad) / 4 for k in range(3))
            m.poly(quad, sub(mid, centre))
    if upto is not None:
        m.poly(rows[last], (0, -1, 0))


def limb(m, joints, radii, segments=6):
    """A tapered limb hanging from its joint (the origin) down through JOINTS (y, z) with RADII."""
    sections = []
    for (y, z), (rx, rz) in zip(joints, radii):
        sections.append([(rx * math.cos(2 * math.pi * i / segments + math.pi / segments), rz * math.sin(2 * math.pi * i / segments + math.pi / segments), y, z)
                         for i in range(segments)])
    for a, b in zip(sections, sections[1:]):
        for i in range(segments):
            j = (i + 1) % segments
            quad = [(a[i][0], a[i][2], a[i][3] + a[i][1]), (a[j][0], a[j][2], a[j][3] + a[j][1]),
                    (b[j][0], b[j][2], b[j][3] + b[j][1]), (b[i][0], b[i][2], b[i][3] + b[i][1])]
            m.poly(quad, (a[i][0] + a[j][0], 0, a[i][1] + a[j][1]))
    m.poly([(p[0], p[2], p[3] + p[1]) for p in sections[0]], (0, 1, 0))
    m.poly([(p[0], p[2], p[3] + p[1]) for p in sections[-1]], (0, -1, 0))


def head():
    m = Mesh()
    ball(m, (0, 0.13, 0.0), (0.11, 0.13, 0.12))
    m.box((0, 0.1, 0.12), (0.035, 0.05, 0.03))  # the nose
    return m


def hair():
    m = Mesh()
    ball(m, (0, 0.14, -0.01), (0.122, 0.13, 0.132), rings=6, upto=3)
    return m


def torso():
    """Hips to shoulders, 0.62 m, its foot on the hip joint's height (the origin)."""
    m = Mesh()
    levels = [(0.0, 0.17, 0.11), (0.18, 0.15, 0.1), (0.42, 0.19, 0.12), (0.56, 0.2, 0.11), (0.62, 0.12, 0.08)]
    sections = []
    for y, hx, hz in levels:
        sections.append((y, [(hx * math.cos(2 * math.pi * i / 8 + math.pi / 8), hz * math.sin(2 * math.pi * i / 8 + math.pi / 8)) for i in range(8)]))
    # Loft along Y: sections are (x, z) rings at a height.
    for (y0, s0), (y1, s1) in zip(sections, sections[1:]):
        for i in range(8):
            j = (i + 1) % 8
            m.poly([(s0[i][0], y0, s0[i][1]), (s0[j][0], y0, s0[j][1]), (s1[j][0], y1, s1[j][1]), (s1[i][0], y1, s1[i][1])],
                   (s0[i][0] + s0[j][0], 0, s0[i][1] + s0[j][1]))
    m.poly([(x, sections[0][0], z) for x, z in sections[0][1]], (0, -1, 0))
    m.poly([(x, sections[-1][0], z) for x, z in sections[-1][1]], (0, 1, 0))
    return m


def arm():
    """0.66 m from the shoulder joint to the fingertips."""
    m = Mesh()
    limb(m, [(0.02, 0), (-0.3, 0.0), (-0.56, 0.02)], [(0.055, 0.06), (0.045, 0.05), (0.038, 0.04)])
    m.box((0, -0.61, 0.02), (0.06, 0.1, 0.07))  # the hand
    return m


def leg():
    """0.9 m from the hip joint to the sole, the foot pointing forward."""
    m = Mesh()
    limb(m, [(0.0, 0), (-0.44, 0.01), (-0.82, 0.0)], [(0.085, 0.09), (0.06, 0.065), (0.05, 0.055)])
    m.box((0, -0.86, 0.05), (0.1, 0.08, 0.25))  # the shoe
    return m


# --- the set -------------------------------------------------------------------------------------

# The bodies by name: each template wears its own. Measures follow each one's chassis and wheels.
BODIES = {
    # The player's car: chassis 1.8 x 0.8 x 4.0 centred 0.55 m up, wheels r 0.35 at z +-1.3.
    "Car": Car(4.1, 1.78, -0.62, 0.05, 0.66, (0.75, 0.3, -0.75, -1.3), (1.3, -1.3), -0.552, 0.35, doors=2),
    # Traffic cars stand on their root 0.5 m over the road: y = -0.5 is the road.
    "Sedan": Car(4.2, 1.78, -0.3, 0.39, 0.96, (0.9, 0.45, -0.65, -1.25), (1.25, -1.25), -0.18, 0.32),
    "Hatch": Car(3.7, 1.74, -0.3, 0.39, 0.98, (0.72, 0.35, -1.2, -1.75), (1.0, -1.0), -0.18, 0.32, tail=0.0),
    "Estate": Car(4.5, 1.78, -0.3, 0.39, 0.98, (1.0, 0.55, -1.75, -2.2), (1.4, -1.4), -0.18, 0.32, tail=0.0, doors=3),
    "Coupe": Car(4.3, 1.8, -0.35, 0.25, 0.7, (0.65, 0.2, -0.55, -1.3), (1.3, -1.3), -0.18, 0.32, nose=0.1, tail=0.06, tumble=0.2, doors=1),
    "Suv": Car(4.5, 1.9, -0.2, 0.62, 1.3, (1.0, 0.6, -1.7, -2.2), (1.4, -1.4), -0.14, 0.36, nose=0.05, tail=0.0, tumble=0.1, doors=3),
    # The garage's vehicles, each on its template's own chassis, wheels and lamps.
    "Garage00": Car(3.6, 1.66, -0.615, 0.025, 0.685, (0.85, 0.3, -1.3, -1.65), (1.15, -1.15), -0.532, 0.33, nose=0.03, tail=0.02, tumble=0.159, lamp_y=-0.115),
    "Garage01": Car(4.4, 1.76, -0.639, -0.019, 0.581, (1.2, 0.65, -0.8, -1.17), (1.45, -1.45), -0.552, 0.35, nose=0.03, tail=0.02, tumble=0.166, lamp_y=-0.159),
    "Garage02": Car(4.8, 1.86, -0.752, -0.032, 0.668, (1.6, 1.1, -0.05, -0.12), (1.6, -1.6), -0.652, 0.4, nose=0.03, tail=0.02, tumble=0.172, lamp_y=-0.172, doors=1),
    "Garage03": Car(4.6, 1.88, -0.752, 0.048, 0.768, (1.3, 0.75, -1.85, -2.15), (1.5, -1.5), -0.652, 0.4, nose=0.03, tail=0.02, tumble=0.173, lamp_y=-0.092, doors=3),
    "Garage04": Car(3.8, 1.74, -0.727, -0.027, None, None, (1.25, -1.25), -0.622, 0.42, nose=0.03, tail=0.02, lamp_y=-0.167),
    "Garage05": Car(4.3, 1.86, -0.552, -0.052, 0.388, (0.7, 0.15, -0.95, -1.32), (1.4, -1.4), -0.432, 0.34, nose=0.03, tail=0.02, tumble=0.246, lamp_y=-0.192, doors=1),
    "Garage06": Car(4.4, 1.76, -0.639, -0.019, 0.581, (1.2, 0.65, -0.8, -1.17), (1.45, -1.45), -0.552, 0.35, nose=0.03, tail=0.02, tumble=0.166, lamp_y=-0.159),
    "Garage07": Car(4.5, 1.78, -0.642, -0.002, 0.598, (1.2, 0.65, -0.85, -1.22), (1.5, -1.5), -0.552, 0.36, nose=0.03, tail=0.02, tumble=0.167, lamp_y=-0.142),
    "Garage08": Car(4.6, 1.86, -0.722, 0.028, 0.878, (1.4, 0.85, -1.95, -2.15), (1.55, -1.55), -0.632, 0.36, nose=0.03, tail=0.02, tumble=0.135, lamp_y=-0.112, doors=3),
    "Garage09": Car(3, 1.56, -0.577, 0.043, 0.763, (0.8, 0.25, -1.05, -1.35), (0.95, -0.95), -0.502, 0.3, nose=0.03, tail=0.02, tumble=0.138, lamp_y=-0.097, doors=1),
    "Garage10": Car(4.6, 1.76, -0.639, -0.019, 0.601, (1.15, 0.6, -1.95, -2.15), (1.5, -1.5), -0.552, 0.35, nose=0.03, tail=0.02, tumble=0.166, lamp_y=-0.159, doors=3),
    "Garage11": Car(4.5, 1.82, -0.592, -0.032, 0.468, (0.6, 0.05, -1.25, -1.62), (1.45, -1.45), -0.472, 0.36, nose=0.03, tail=0.02, tumble=0.206, lamp_y=-0.172, doors=1),
    "Garage12": Car(3.4, 1.6, -0.652, -0.152, None, None, (1.15, -1.15), -0.552, 0.4, nose=0.03, tail=0.02, lamp_y=-0.292),
    # The player's van: chassis 2 x 2 x 4.8, wheels r 0.4 at z +-1.6.
    "PlayerVan": Van(4.8, 1.96, -0.95, 0.02, 1.018, (2.0, 1.6, -2.35, -2.4), (1.6, -1.6), -0.902, 0.4, nose=0.12, tail=0.0, tumble=0.06, doors=1, lamp_y=-0.282),
    "Van": Van(5.0, 1.95, -0.25, 0.5, 1.65, (1.95, 1.5, -2.45, -2.5), (1.6, -1.55), -0.14, 0.36, nose=0.15, tail=0.0, tumble=0.06, doors=1, lamp_y=0.35),
}


def files():
    out = {}
    for name, car in BODIES.items():
        parts = {"Body": car.body(), "Glass": car.glass(), "Trim": car.trim(), "HeadLamps": car.head_lamps(), "TailLamps": car.tail_lamps()}
        for part, mesh in parts.items():
            if mesh.faces:
                out[f"Vehicle{name}{part}.obj"] = (mesh, f"The {name}'s {part.lower()}.")
    out["VehicleWheelTyre.obj"] = (tyre(), "A unit wheel's tyre: diameter 1 across Y and Z, width 1 along X.")
    out["VehicleWheelRim.obj"] = (rim(), "A unit wheel's rim, on both faces.")
    out["VehicleWheelRimL.obj"] = (rim((-1,)), "A unit wheel's rim on its -X face, for the wheels on a vehicle's left.")
    out["VehicleWheelRimR.obj"] = (rim((1,)), "A unit wheel's rim on its +X face, for the wheels on a vehicle's right.")
    out["PersonHead.obj"] = (head(), "A person's head, its foot on the neck's top.")
    out["PersonHair.obj"] = (hair(), "A person's hair, over the head.")
    out["PersonTorso.obj"] = (torso(), "A person's torso, its foot on the hip joint.")
    out["PersonArm.obj"] = (arm(), "A person's arm, hanging from the shoulder joint.")
    out["PersonLeg.obj"] = (leg(), "A person's leg, hanging from the hip joint.")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the files on disk")
    parser.add_argument("--count", action="store_true", help="print each mesh's triangles")
    args = parser.parse_args()
    written = {MESHES / name: mesh.obj(title, closed=True) for name, (mesh, title) in files().items()}
    if args.count:
        for name, (mesh, _) in files().items():
            print(f"{name}: {mesh.triangles()} triangles")
    stale = [p for p, text in written.items() if not p.exists() or p.read_text(encoding="utf-8") != text]
    if args.check:
        for p in stale:
            print(f"{p.relative_to(ROOT)}: out of date; run tools/vehicles/make_vehicles.py", file=sys.stderr)
        return 1 if stale else 0
    MESHES.mkdir(parents=True, exist_ok=True)
    for p in stale:
        p.write_text(written[p], encoding="utf-8")
        print(f"wrote {p.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
