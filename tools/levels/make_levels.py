#!/usr/bin/env python3
"""Writes the twenty task levels (content/templates/levels/Level27.json .. Level46.json) and the
level table (docs/levels.md) from the descriptions at the bottom of this file.

    tools/levels/make_levels.py            # write the files
    tools/levels/make_levels.py --check    # exit 1 when a written file differs from what it would write

Each level's root stands at the centre of one of the town's task-level lots; everything else is
in the root's frame (+Z north, +X east), within 35 m of it. Markers on the ground have y = 0.
Vehicles the driver clones at a marker are dropped from y = 0.6 and settle on their wheels, but a
vehicle snapped to an end pose is held kinematic there, so end poses sit at the height at which
that kind of vehicle rests (measured: a headless drop on flat ground). Standard library only.
"""

import argparse
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVEL_DIR = ROOT / "content" / "templates" / "levels"
DOC = ROOT / "docs" / "levels.md"

LOTS = {
    "LotA": (-150, 50),
    "LotB": (-50, 50),
    "LotC": (50, 50),
    "LotD": (150, 50),
    "LotE": (50, -150),
    "LotF": (150, -150),
}

STATIONS = {
    "car wash": (-150, 150),
    "truck wash": (-50, 150),
    "fuel station": (50, 150),
    "tyre shop": (150, 150),
    "workshop": (-150, -150),
    "paint shop": (-50, -150),
}

DROP_Y = 0.6
# Chassis centre of each kind resting on its wheels.
REST_Y = {"quad": 0.66, "car": 0.91, "van": 1.31, "truck": 1.84}
# A truck that has parked, like the car-wash truck, is scaled by 1.35 and held kinematic; its
# resting height grows with it.
SCALED_TRUCK_Y = 2.5
# The car-wash truck's own parking point is beside its trailer; a washed vehicle is held 5.5 m to
# the truck's right, level with the middle of the trailer (the trailer hangs 8 m behind the truck,
# 10.8 m once the truck is scaled).
WASH_OFFSET = (5.5, -10.5)

VEHICLE_TEMPLATES = {k: "template:vehicles/" + k for k in ("car", "van", "quad", "truck")}
START_KIND = {"Quad": "quad", "Van": "van", "Truck": "truck", "Car": "car"}


def yaw_towards(dx, dz):
    """Yaw in degrees that turns +Z towards (dx, dz)."""
    return round(math.degrees(math.atan2(dx, dz)), 1)


def look_at(eye, target):
    """Euler degrees (pitch, yaw, 0) of a camera at EYE looking at TARGET."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 1), yaw_towards(dx, dz), 0]


def rotate(x, z, yaw):
    """(x, z) turned by YAW degrees about +Y, the way a child of a turned parent is."""
    r = math.radians(yaw)
    return x * math.cos(r) + z * math.sin(r), -x * math.sin(r) + z * math.cos(r)


def num(value):
    value = round(value, 2)
    return int(value) if value == int(value) else value


def vec(*values):
    return [num(v) for v in values]


def part(ident, mesh, position, scale, material, rotation=None):
    """A visible piece: one mesh, one material, no collider."""
    obj = {"id": ident, "position": vec(*position)}
    if rotation:
        obj["rotation"] = vec(*rotation)
    obj["scale"] = vec(*scale)
    obj["components"] = [{"type": "MeshRenderer", "mesh": "mesh:" + mesh, "materials": ["material:" + material]}]
    return obj


def pad(ident, width, length, material="CarBody", y=0.03):
    return part(ident, "box", (0, y, 0), (width, 0.05, length), material)


class Level:
    def __init__(self, number, lot, start, time, reward, conversation=(), story=""):
        self.number = number
        self.lot = lot
        self.start = start
        self.time = time
        self.reward = reward
        self.conversation = list(conversation)
        self.story = story
        self.children = []
        self.tasks = []
        self.ids = set()

    # ---- objects -------------------------------------------------------------------------------

    def _add(self, obj):
        def claim(o):
            assert o["id"] not in self.ids, f"Level{self.number}: id {o['id']} used twice"
            self.ids.add(o["id"])
            for c in o.get("children", []):
                claim(c)

        claim(obj)
        self.children.append(obj)
        return "#" + obj["id"]

    def marker(self, ident, x, y, z, yaw=0.0):
        """A pose: an empty object whose position and rotation are what the driver uses."""
        return self._add({"id": ident, "position": vec(x, y, z), "rotation": vec(0, yaw, 0)})

    def camera(self, ident, eye, target):
        return self._add({"id": ident, "position": vec(*eye), "rotation": look_at(eye, target)})

    def task_object(self, ident, x, z, yaw=0.0, children=(), **fields):
        """Something the driver activates while its task runs; it starts inactive."""
        components = fields.pop("components", None)
        obj = {"id": ident, **fields, "active": False, "position": vec(x, 0, z)}
        if yaw:
            obj["rotation"] = vec(0, yaw, 0)
        if components:
            obj["components"] = components
        if children:
            obj["children"] = list(children)
        return self._add(obj)

    def parking_zone(self, ident, x, z, yaw=0.0):
        """A 4 x 6 m bay: the trigger the parked vehicle must stay in, and a bright pad to see it."""
        return self.task_object(
            ident, x, z, yaw,
            children=[pad(ident + "Pad", 4, 6)],
            tag="ParkingPoint", layer="Zone",
            components=[{"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [4, 2, 6]}])

    def prop(self, ident, parts, x, z, yaw=0.0):
        """Scenery that stays for the whole level (no collider: it only has to be seen)."""
        obj = {"id": ident, "position": vec(x, 0, z)}
        if yaw:
            obj["rotation"] = vec(0, yaw, 0)
        obj["children"] = parts
        return self._add(obj)

    def arrow(self, ident, x, z, yaw):
        """A bright arrow painted on the ground, pointing along YAW."""
        return self.task_object(ident, x, z, yaw, children=[
            part(ident + "Shaft", "box", (0, 0.03, -1), (1.2, 0.05, 5), "CarBody"),
            part(ident + "Head", "box", (0, 0.04, 1.6), (2.4, 0.05, 2.4), "CarBody", (0, 45, 0)),
        ])

    def arrow_to(self, ident, x, z, world_target):
        lx, lz = LOTS[self.lot]
        return self.arrow(ident, x, z, yaw_towards(world_target[0] - lx - x, world_target[1] - lz - z))

    # ---- props -----------------------------------------------------------------------------------

    @staticmethod
    def bay(ident, props, width=6, length=8):
        """A work bay: a pad under the vehicle and the props of the job beside it."""
        return [pad(ident + "Pad", width, length, "Road")] + props

    @staticmethod
    def props_for(kind, ident, side=3.8):
        """The tools of one job, standing SIDE metres to the right of the vehicle."""
        def at(dz=0.0, dy=0.0, dx=0.0):
            return (side + dx, dy, dz)

        kinds = {
            "DirtRemove": [part(ident + "Bucket", "cylinder", at(0, 0.3), (0.5, 0.3, 0.5), "Sea"),
                           part(ident + "Sponge", "box", at(0.6, 0.08), (0.3, 0.15, 0.2), "Grass")],
            "SpraySoap": [part(ident + "Cart", "box", at(0, 0.5), (0.8, 1.0, 1.2), "Building"),
                          part(ident + "Tank", "cylinder", at(0, 1.3), (0.6, 0.3, 0.6), "CarBody")],
            "SoapRemove": [part(ident + "Reel", "cylinder", at(0, 0.5), (1.0, 0.15, 1.0), "Sea", (90, 0, 0)),
                           part(ident + "Stand", "box", at(0, 0.25, 0.3), (0.2, 0.5, 0.2), "Road")],
            "PaintRemove": [part(ident + "Crate", "box", at(0, 0.3), (0.9, 0.6, 0.7), "Building"),
                            part(ident + "Sander", "box", at(0, 0.7), (0.3, 0.2, 0.4), "Road")],
            "SprayPaint": [part(ident + "Can1", "cylinder", at(-0.3, 0.2), (0.25, 0.2, 0.25), "Sea"),
                           part(ident + "Can2", "cylinder", at(0.0, 0.2), (0.25, 0.2, 0.25), "Grass"),
                           part(ident + "Can3", "cylinder", at(0.3, 0.2), (0.25, 0.2, 0.25), "CarBody"),
                           part(ident + "Mask", "box", at(0, 1.0, 0.6), (0.1, 2.0, 3.0), "Building")],
            "PolishPaint": [part(ident + "Table", "box", at(0, 0.4), (0.7, 0.8, 1.2), "Building"),
                            part(ident + "Wax", "cylinder", at(0.2, 0.9), (0.2, 0.1, 0.2), "CarBody"),
                            part(ident + "Cloth", "box", at(-0.3, 0.82), (0.3, 0.04, 0.3), "Sea")],
            "spraySoapOnPaint": [part(ident + "Cart", "box", at(0, 0.5), (0.8, 1.0, 1.2), "Sea"),
                                 part(ident + "Foam", "sphere", at(0, 1.3), (0.7, 0.7, 0.7), "CarBody")],
            "Repair": [part(ident + "Toolbox", "box", at(0, 0.2), (0.6, 0.35, 0.3), "Sea"),
                       part(ident + "Jack", "box", at(1.2, 0.1, -1.0), (0.4, 0.2, 1.2), "Road"),
                       part(ident + "Tyre", "cylinder", at(-1.2, 0.35), (0.7, 0.12, 0.7), "Road", (0, 0, 90))],
            "Brush": [part(ident + "Bucket", "cylinder", at(0, 0.3), (0.5, 0.3, 0.5), "Sea"),
                      part(ident + "Brush", "box", at(0.5, 0.7, 0.3), (0.08, 1.4, 0.08), "Grass", (0, 0, 15)),
                      part(ident + "Head", "box", at(0.5, 0.05, 0.5), (0.5, 0.1, 0.2), "Building")],
        }
        return kinds[kind]

    # ---- tasks -------------------------------------------------------------------------------------

    def task(self, task_type, control, message="", **fields):
        task = {"taskType": task_type}
        task.update(fields)
        task["taskSuccessMsg"] = message
        task["controlType"] = control
        self.tasks.append(task)
        return task

    def park(self, n, kind, x, z, yaw, message="", start=None):
        """Park the driven vehicle of KIND in a bay. A level that opens with parking names where
        its starting vehicle stands (START: x, z, yaw)."""
        fields = {}
        if start:
            fields["startPos"] = self.marker("VehicleStart", start[0], DROP_Y, start[1], start[2])
        fields["taskObj"] = self.parking_zone(f"ParkZone{n}", x, z, yaw)
        fields["endPos"] = self.marker(f"ParkEnd{n}", x, SCALED_TRUCK_Y if kind == "truck" else REST_Y[kind], z, yaw)
        return self.task("Park", "Vehicle", message, **fields)

    def wash(self, n, kind, start, truck=None, message=""):
        """A dirty vehicle of KIND at START is driven to the car-wash truck. The first wash of a
        level names where the truck stands; a later one reuses it, so it is passed the first's pose."""
        tx, tz, tyaw = truck
        ox, oz = rotate(*WASH_OFFSET, tyaw)
        sx, sz, syaw = start
        fields = {}
        if n == 1:
            fields["truckPos"] = self.marker("TruckPos", tx, SCALED_TRUCK_Y, tz, tyaw)
        fields["vehicleToDrive"] = VEHICLE_TEMPLATES[kind]
        fields["startPos"] = self.marker(f"WashStart{n}", sx, DROP_Y, sz, syaw)
        ex, ez = tx + ox, tz + oz
        fields["endPos"] = self.marker(f"WashEnd{n}", ex, REST_Y[kind], ez, tyaw)
        # The guide on the ground: from in front of the dirty vehicle to the truck's wash spot.
        fx, fz = sx + 6 * math.sin(math.radians(syaw)), sz + 6 * math.cos(math.radians(syaw))
        fields["taskObj"] = self.arrow(f"WashGuide{n}", fx, fz, yaw_towards(ex - fx, ez - fz))
        return self.task("Wash", "Vehicle", message, **fields)

    def instantiate(self, kind, x, z, yaw):
        ident = {"quad": "Quad", "van": "Van", "truck": "Truck"}[kind]
        # The pad covers the whole vehicle; a truck's trailer hangs 8 m behind it.
        length, behind = {"quad": (3, 0), "van": (6, 0), "truck": (18, 5)}[kind]
        drop_pad = pad(f"{ident}DropPad", 3.5, length, "Road")
        drop_pad["position"][2] = -behind
        drop = self.task_object(f"{ident}Drop", x, z, yaw, children=[drop_pad])
        start = self.marker(f"{ident}Start", x, DROP_Y, z, yaw)
        return self.task("Instantiate" + ident, "Vehicle", "", taskObj=drop, startPos=start)

    def water(self, x, z, yaw, eye, target, message=""):
        """A hydrant with its hose and the driver holding it; the hydrant's +X faces the vehicle,
        and the driver's animator hears "Fill" while the water runs."""
        driver = {"id": "Driver", "position": [1.2, 0, 0.8], "rotation": [0, 90, 0],
                  "components": [{"type": "Animator"}],
                  "children": [part("DriverBody", "capsule", (0, 0.9, 0), (0.5, 0.45, 0.5), "Building"),
                               part("DriverHead", "sphere", (0, 1.95, 0), (0.32, 0.32, 0.32), "CarBody")]}
        hydrant = self.task_object("Hydrant", x, z, yaw, children=[
            part("HydrantBody", "cylinder", (0, 0.5, 0), (0.45, 0.5, 0.45), "Sea"),
            part("HydrantCap", "sphere", (0, 1.05, 0), (0.5, 0.5, 0.5), "Sea"),
            part("Hose", "box", (1.2, 0.05, 0), (2.4, 0.1, 0.12), "Grass"),
            driver,
        ])
        cam = self.camera("WaterCamera", eye, target)
        return self.task("WaterSupply", "NPC", message, taskObj=hydrant, cameraPos=cam,
                         driverAnimator="#Driver/Animator")

    def polish(self, x, z, yaw, eye, message=""):
        bay = self.task_object("PolishBay", x, z, yaw, children=self.bay("PolishBay", self.props_for("PolishPaint", "PolishBay")))
        start = self.marker("PolishStart", x, DROP_Y, z, yaw)
        cam = self.camera("PolishCamera", eye, (x, 0.8, z))
        return self.task("Polish", "NPC", message, taskObj=bay, vehicleToDrive=VEHICLE_TEMPLATES["car"],
                         startPos=start, cameraPos=cam)

    def repair(self, x, z, yaw, eye, message=""):
        kit = self.task_object("RepairKit", x, z, yaw, children=self.props_for("Repair", "RepairKit", 2.2))
        cam = self.camera("RepairCamera", eye, (x, 0.8, z))
        # The repair view keeps its fixed camera; nothing about the controls changes.
        return self.task("Repair", "Charatcer", message, taskObj=kit, cameraPos=cam)

    def brush(self, x, z, yaw, message=""):
        kit = self.task_object("BrushKit", x, z, yaw, children=self.props_for("Brush", "BrushKit", 2.6))
        return self.task("Brush", "NPC", message, taskObj=kit)

    def fuel(self, x, z, message=""):
        arrow = self.arrow_to("FuelArrow", x, z, STATIONS["fuel station"])
        return self.task("Fuel", "Vehicle", message, taskObj=arrow)

    def paint(self, n, paint_type, spot, message="", detail="", color=None):
        """One step of hand work on the paintable vehicle at SPOT (the marker both the vehicle and
        the paint camera's rig are put at); each step shows its own tools beside the bay."""
        x, z, yaw = spot
        ident = f"Paint{n}Bay"
        bay = self.task_object(ident, x, z, yaw, children=self.bay(ident, self.props_for(paint_type, ident)))
        start = "#PaintSpot" if "PaintSpot" in self.ids else self.marker("PaintSpot", x, DROP_Y, z, yaw)
        fields = {"taskObj": bay, "startPos": start, "paintType": paint_type}
        if detail:
            fields = {"taskDetail": detail, **fields}
        if color:
            fields["targetColor"] = color
        return self.task("Paint", "NPC", message, **fields)

    # ---- output ------------------------------------------------------------------------------------

    def template(self):
        lx, lz = LOTS[self.lot]
        handler = {
            "levelNo": self.number,
            "levelTime": self.time,
            "levelReward": self.reward,
            "hasTwoOptions": False,
            "startingVehicleType": self.start,
            "conversatoin": self.conversation,
            "tasks": self.tasks,
        }
        return {
            "id": f"Level{self.number}",
            "position": [lx, 0, lz],
            "components": [{"type": "LevelObjectives", "taskHandler": handler}],
            "children": self.children,
        }

    def summary(self):
        steps = []
        for t in self.tasks:
            steps.append(f"{t['taskType']} ({t['paintType']})" if t["taskType"] == "Paint" else t["taskType"])
        return " → ".join(steps)


# ---- writing ---------------------------------------------------------------------------------------

def dump(value, indent=0):
    """JSON with short lists and small objects on one line, the rest one entry a line."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad_in = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad_in + dump(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad_in + json.dumps(k) + ": " + dump(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def level_file(level):
    kind = "Mobile Car Wash" if level.number <= 36 else "Manual Car Wash"
    head = (f"// {kind} level {level.number}: {level.summary()}.\n"
            f"// {level.story}\n"
            "// Generated by tools/levels/make_levels.py: change the script and run it again.\n")
    return head + dump(level.template()) + "\n"


SCENARIO_SPAWNS = {
    7: "begins on foot at the on-foot spawns south of the town centre",
    8: "three vehicles on the town roads; begins on foot at the on-foot spawns south of the centre",
}


def doc(levels):
    rows = []
    for number in range(1, 26):
        where = SCENARIO_SPAWNS.get(number, "spawn points on the town roads")
        rows.append(f"| {number} | {number - 1} | scenario level (mode 0) | scenario level {number} — open town objectives "
                    f"| the garage vehicle | the level timer's | {where} |")
    rows.append("| 26 | 25 | free-mode map (coins, thieves, side jobs) | scenario level 26 — open town objectives "
                "| the garage vehicle | none | free-mode spawn (0, 0.6, -20) facing north |")
    for lv in levels:
        kind = "Mobile Car Wash (mode 1)" if lv.number <= 36 else "Manual Car Wash (mode 2)"
        lx, lz = LOTS[lv.lot]
        rows.append(f"| {lv.number} | {lv.number - 1} | {kind} | {lv.summary()} | {lv.start} | {lv.time} s "
                    f"| {lv.lot} ({lx}, {lz}): {lv.story} |")
    table = "\n".join(rows)
    return f"""# Levels

All 46 levels by their stored number `LEVEL` (the index is the number minus 1). Levels 1–26 are
laid out in the gameplay scene and driven by the objective scenario: their objectives come with
it and are not listed here. Levels 27–46 are the task levels, one template each in
`content/templates/levels/`, written by `tools/levels/make_levels.py` (change the script, run it,
commit both; `--check` tells whether the files are up to date). `tests/content/TaskLevels_test.cpp`
checks the templates against the rules below.

| Level | Index | Kind | Tasks in order | Starts with | Time | Where in town |
|---|---|---|---|---|---|---|
{table}

## How a task level is built

- The root carries `LevelObjectives`; its position is the centre of one of the six task-level lots
  (LotA (-150, 50), LotB (-50, 50), LotC (50, 50), LotD (150, 50), LotE (50, -150), LotF (150, -150),
  80 x 80 m plazas with roads on every side). Every marker is a child within 35 m of it.
- Markers are plain children whose position and rotation are the pose. Ground markers stand at
  y = 0. Start poses (`startPos`) are at y = 0.6: the vehicle is dropped and settles on its wheels.
  End poses (`endPos`) and the car-wash truck's `truckPos` hold a kinematic vehicle, so they sit at
  the height that kind rests at: quad 0.66, car 0.91, van 1.31, a parked or car-wash truck (scaled
  1.35) 2.5.
- `taskObj` objects start inactive; the level driver shows each while its task runs. A parking zone
  is a 4 x 2 x 6 m trigger tagged "ParkingPoint" on layer Zone with a white pad; a Wash shows an arrow
  from the dirty vehicle towards the truck (the truck brings its own parking point, beside its
  trailer: `endPos` is 5.5 m to the truck's right, level with the trailer); a Fuel task shows an arrow
  towards the fuel station (50, 150); the water task shows the hydrant with the driver whose
  animator receives "Fill"; repair, brush, polish and paint tasks show their tools beside the
  vehicle. Paint steps of one level share one `startPos` ("PaintSpot"), so the vehicle stays put
  between steps.
- What makes a level playable to its end: the first task is `Park` or `Wash` (or `Paint` for an
  `OtherVehicle` start); `Repair`, `Fuel` and `Brush` end a level only as its last task, so they are
  only ever last; an `Instantiate*` task is never first or last and follows the `Wash` that used up
  the washed vehicle; a later `Wash` only follows a first `Wash` (the truck is set up by the first);
  a truck parks once at most (each parking scales it).
- Mobile Car Wash levels (27–36) open with a phone call of 2–5 lines; Manual Car Wash levels
  (37–46) have none. Level 37 is the hand-washing tutorial: the dirt tutorial opens over it.
"""


# ---- the levels ------------------------------------------------------------------------------------

def levels():
    out = []

    lv = Level(27, "LotA", "Quad", 120, 100, [
        "Hi, is that the mobile car wash?",
        "My car came back from the beach road covered in mud.",
        "I saw your wash truck on the plaza. Could you give it a proper clean?",
    ], "the dirty car waits at the south side; the truck stands to the north-west")
    lv.wash(1, "car", start=(12, -25, -20), truck=(-12, 20, 0), message="Sparkling clean!")
    out.append(lv)

    lv = Level(28, "LotC", "Quad", 150, 120, [
        "Hello! It's Maya from the bakery on the plaza.",
        "Could you bring your quad to the marked bay? I've a parcel to strap on the back.",
        "Then fill it up at the fuel station across the road before the evening rounds. Thanks!",
    ], "park on the east side, then follow the arrow north to the fuel station")
    lv.park(1, "quad", 18, 12, 90, message="Nicely parked! Now fill up the tank.", start=(-20, -25, 0))
    lv.fuel(0, 30)
    out.append(lv)

    lv = Level(29, "LotB", "Van", 150, 130, [
        "Good morning, mobile car wash?",
        "We've got a busy day of washing booked, and your van's tank is empty.",
        "There's a hydrant on the plaza. Park beside it and fill up the water tank.",
    ], "park beside the hydrant in the north-east corner and fill the tank")
    lv.park(1, "van", 18, 16, 0, message="Right next to the hydrant. Time to fill up!", start=(-25, -28, 45))
    lv.water(21.5, 16, 180, eye=(10, 4, 6), target=(19.5, 1, 16))
    out.append(lv)

    lv = Level(30, "LotD", "Quad", 210, 150, [
        "Hey there! I run the little hire shop by the beach.",
        "A car and a van came back full of sand this morning.",
        "They're both on the plaza next to your truck. One after the other, please!",
    ], "two dirty vehicles on the south side, the truck in the middle of the north side")
    lv.wash(1, "car", start=(-25, -20, 45), truck=(0, 22, 0), message="One done, one to go!")
    lv.wash(2, "van", start=(25, -25, -30), truck=(0, 22, 0))
    out.append(lv)

    lv = Level(31, "LotE", "Van", 180, 160, [
        "Hello, this is Mr. Patel.",
        "My daughter is getting married tomorrow and the wedding car looks dull.",
        "Could you bring the van round to the plaza and give the car a shine?",
        "Park in the bay on the north side and I'll bring the car round. Thank you so much!",
    ], "park in the bay on the north side; the wedding car is brought just south of it")
    lv.park(1, "van", 12, 24, 90, message="Parked. Let's make that car shine!", start=(-25, -25, 30))
    lv.polish(12, 10, 90, eye=(4, 3.5, 3))
    out.append(lv)

    lv = Level(32, "LotF", "Car", 180, 170, [
        "Hi! I've got a muddy car for you.",
        "Wash it at your truck, then take your quad and park it in the bay by the road.",
    ], "the car from the south-east to the truck in the north-west, then the quad to the north-east bay")
    lv.wash(1, "car", start=(18, -25, -30), truck=(-15, 18, 0), message="Great wash! Grab your quad.")
    lv.instantiate("quad", -2, -4, 0)
    lv.park(2, "quad", 22, 26, 0, message="")
    out.append(lv)

    lv = Level(33, "LotA", "Truck", 240, 190, [
        "Hello, it's Mrs. Green from the school.",
        "You're booked to wash our minibus tomorrow, but your truck's pump sounded poorly last time!",
        "Park by the hydrant on the plaza, fill the tank and give the pump a fix, please.",
    ], "drive the truck north into the bay by the hydrant on the west side, then the repair view")
    lv.park(1, "truck", -15, 12, 0, message="Good parking! Now top up the water.", start=(20, -18, 0))
    lv.water(-19, 14, 0, eye=(-8, 4.5, 4), target=(-17, 1, 14), message="Tank full. Let's look at that bus.")
    lv.repair(-10, 24, 0, eye=(-3, 3, 17))
    out.append(lv)

    lv = Level(34, "LotB", "Quad", 270, 210, [
        "Hi, it's Jo from the flower shop.",
        "My car needs a wash, and then a polish for the shop's open day.",
        "Oh, and please bring the van over to the bay so the customers can see it.",
        "Thanks, you're a star!",
    ], "wash at the truck in the north-east, park the van in the west bay, polish in front of it")
    lv.wash(1, "car", start=(-25, -25, 30), truck=(15, 20, 0), message="Squeaky clean! Now fetch the van.")
    lv.instantiate("van", 6, -10, 180)
    lv.park(2, "van", -20, 16, 270, message="Van in place. Time to polish!")
    lv.polish(-20, 2, 270, eye=(-12, 3.5, -4))
    out.append(lv)

    lv = Level(35, "LotC", "Quad", 270, 230, [
        "Hello, this is the town's removals company.",
        "One of our cars is filthy, and our lorry needs a good scrub before a big move.",
        "Wash the car first, then park the lorry on the plaza and brush it down.",
    ], "wash at the truck in the north-west, then drive the lorry south into the east bay")
    lv.wash(1, "car", start=(20, -25, -30), truck=(-15, 18, 0), message="Car done! Now the lorry.")
    lv.instantiate("truck", 25, 12, 180)
    lv.park(2, "truck", 25, -18, 180, message="Parked. Grab the brush!")
    lv.brush(25, -18, 180)
    out.append(lv)

    lv = Level(36, "LotD", "Van", 300, 250, [
        "Mobile car wash? Brilliant, you're my last hope!",
        "My camper van is parked on the plaza and I'm leaving on holiday tonight.",
        "Fill your water tank at the hydrant, come and park next to the camper,",
        "and then please fill up at the fuel station. I'll pay extra!",
    ], "hydrant bay in the north-west, the camper bay in the south-east, then north-west to the fuel station")
    lv.park(1, "van", -20, 20, 90, message="At the hydrant. Fill her up!", start=(-25, -25, 0))
    lv.water(-20, 24.5, 90, eye=(-10, 4, 12), target=(-20, 1, 22), message="Full tank. On to the camper!")
    lv.prop("Camper", [part("CamperBody", "box", (0, 1.5, 0), (2.3, 2.2, 6.5), "Building"),
                       part("CamperRoof", "box", (0, 2.75, 0.8), (2.1, 0.3, 3.5), "CarBody"),
                       part("CamperWindow", "box", (0, 1.9, 3.26), (1.9, 0.8, 0.02), "Sea")], 27, -5, 180)
    lv.park(2, "van", 22, -5, 180, message="Camper sorted. Last stop: the fuel station!")
    lv.fuel(-28, 28)
    out.append(lv)

    # Manual Car Wash: hand work on the paintable vehicle, a few with driving first.
    spot = (0, 0, 0)

    lv = Level(37, "LotE", "OtherVehicle", 120, 100, [], "the work bay in the middle of the lot")
    lv.paint(1, "DirtRemove", spot, detail=(
        "This car is covered in mud. Rub the dirty spots with one finger to scrub them away, "
        "and drag two fingers to turn around the car."))
    out.append(lv)

    lv = Level(38, "LotF", "OtherVehicle", 150, 120, [], "the work bay in the middle of the lot")
    lv.paint(1, "SpraySoap", spot, message="Nice foam! Now rinse it off.",
             detail="Cover the whole car in soap. Spray every panel with one finger.")
    lv.paint(2, "SoapRemove", spot)
    out.append(lv)

    lv = Level(39, "LotA", "OtherVehicle", 210, 140, [], "the work bay in the middle of the lot")
    lv.paint(1, "SpraySoap", spot, message="Soaped up!", detail="A full wash: soap first, then rinse, then scrub off the last of the dirt.")
    lv.paint(2, "SoapRemove", spot, message="Rinsed! A few dirty spots are left.")
    lv.paint(3, "DirtRemove", spot)
    out.append(lv)

    lv = Level(40, "LotB", "Van", 150, 150, [], "park the van in the north bay; the car to polish is beside it")
    lv.park(1, "van", -10, 22, 90, message="Parked! Now polish the customer's car.", start=(15, -25, 0))
    lv.polish(-10, 8, 90, eye=(-18, 3.5, 2))
    out.append(lv)

    lv = Level(41, "LotC", "OtherVehicle", 180, 170, [], "the work bay in the middle of the lot")
    lv.paint(1, "PaintRemove", (0, 0, 90), message="Old paint gone! Time for a new colour.",
             detail="The old paint is peeling. Strip it all off, then spray the new colour.")
    lv.paint(2, "SprayPaint", (0, 0, 90), color="Blue")
    out.append(lv)

    lv = Level(42, "LotD", "Van", 210, 190, [], "park the van in the south-west bay; the car is washed beside it")
    lv.park(1, "van", -18, -15, 180, message="Parked. Let's get soaping!", start=(20, 20, 180))
    lv.paint(1, "SpraySoap", (-8, -15, 180), message="All foamy! Now rinse it clean.")
    lv.paint(2, "SoapRemove", (-8, -15, 180))
    out.append(lv)

    lv = Level(43, "LotE", "OtherVehicle", 210, 210, [], "the work bay in the middle of the lot")
    lv.paint(1, "spraySoapOnPaint", spot, message="Gentle foam on the fresh paint. Now rinse.",
             detail="This paint is brand new, so treat it kindly: soft soap, rinse, then polish.")
    lv.paint(2, "SoapRemove", spot, message="Clean! Give it a shine.")
    lv.paint(3, "PolishPaint", spot)
    out.append(lv)

    lv = Level(44, "LotF", "OtherVehicle", 240, 230, [], "the work bay in the middle of the lot")
    lv.paint(1, "PaintRemove", (0, 0, 180), message="Stripped! Now the new colour.",
             detail="A full respray: strip the old paint, spray the new colour and polish it up.")
    lv.paint(2, "SprayPaint", (0, 0, 180), message="Lovely colour! Polish it to finish.", color="Red")
    lv.paint(3, "PolishPaint", (0, 0, 180))
    out.append(lv)

    lv = Level(45, "LotA", "Quad", 300, 250, [], "park the quad in the east bay; the respray bay is beside it")
    lv.park(1, "quad", 20, 5, 0, message="Parked. On to the respray!", start=(-20, -25, 30))
    lv.paint(1, "PaintRemove", (10, 5, 0), message="Old paint off!")
    lv.paint(2, "SprayPaint", (10, 5, 0), message="Great colour! Now polish.", color="Green")
    lv.paint(3, "PolishPaint", (10, 5, 0))
    out.append(lv)

    lv = Level(46, "LotB", "OtherVehicle", 300, 270, [], "the work bay in the middle of the lot")
    lv.paint(1, "DirtRemove", spot, message="Mud's gone! Now a gentle soap.",
             detail="Our best customer's car: scrub off the mud, soap and rinse the paint, then polish.")
    lv.paint(2, "spraySoapOnPaint", spot, message="Foamed! Rinse it off.")
    lv.paint(3, "SoapRemove", spot, message="Rinsed. The final shine!")
    lv.paint(4, "PolishPaint", spot)
    out.append(lv)

    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the files on disk")
    args = parser.parse_args()

    all_levels = levels()
    files = {LEVEL_DIR / f"Level{lv.number}.json": level_file(lv) for lv in all_levels}
    files[DOC] = doc(all_levels)

    stale = [p for p, text in files.items() if not p.exists() or p.read_text(encoding="utf-8") != text]
    if args.check:
        for p in stale:
            print(f"{p.relative_to(ROOT)}: out of date; run tools/levels/make_levels.py", file=sys.stderr)
        return 1 if stale else 0
    LEVEL_DIR.mkdir(parents=True, exist_ok=True)
    for p in stale:
        p.write_text(files[p], encoding="utf-8")
        print(f"wrote {p.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
