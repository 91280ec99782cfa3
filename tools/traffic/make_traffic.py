#!/usr/bin/env python3
"""Writes the town's traffic content into content/templates/traffic/: the road nodes along every
avenue and street (RoadNodes.json), the traffic cars (cars, a taxi, a van, a motorbike with its
rider), the chase cars and the pedestrians. Run it after changing the town's roads.

Nodes stand 0.5 m over the centre line of each road, every 25 m between crossings, with one at
each crossing (on the avenue's chain; the street's nodes either side are its branches) and one
near each road end, where a car turns round (its next and previous node are the one before)."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "templates", "traffic")
CROSSINGS = [-200, -100, 0, 100, 200]
NODE_Y = 0.5
LANE = 3.5  # half a 7 m lane: the lane's middle from the centre line


def stations(first, last):
    """Positions along a road from FIRST to LAST: every crossing, 25 m steps between them."""
    points = [first]
    for c in CROSSINGS:
        if first < c < last:
            previous = points[-1]
            step = 25
            p = c - step
            between = []
            while p > previous + 12:
                between.append(p)
                p -= step
            points += sorted(between) + [c]
    p = points[-1] + 25
    while p < last - 12:
        points.append(p)
        p += 25
    points.append(last)
    return points


def node(nid, x, z, prev, nxt, branches=()):
    comp = {"type": "RoadNode", "previousNode": "#" + prev, "nextNode": "#" + nxt, "width": LANE, "mode": "TwoWay"}
    if branches:
        comp["branches"] = ["#" + b for b in branches]
    return {"id": nid, "layer": "RoadNode", "position": [x, NODE_Y, z],
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 1}, comp]}


def junction_id(x, z):
    return f"RoadNodeX{x}Z{z}"


def road_nodes():
    objects = {}
    order = []
    branches = {}
    # Avenues along Z (south to north is "next"); crossings are theirs.
    for x in CROSSINGS:
        zs = stations(-258, 258)
        ids = [junction_id(x, z) if z in CROSSINGS else f"RoadNodeX{x}Z{z}" for z in zs]
        for i, (z, nid) in enumerate(zip(zs, ids)):
            prev = ids[i - 1] if i > 0 else ids[1]
            nxt = ids[i + 1] if i + 1 < len(ids) else ids[-2]
            objects[nid] = (x, z, prev, nxt)
            order.append(nid)
    # Streets along X (west to east is "next"); at a crossing they link to the avenue's node.
    for z in CROSSINGS:
        xs = stations(-258, 228)
        ids = [junction_id(x, z) if x in CROSSINGS else f"RoadNodeZ{z}X{x}" for x in xs]
        for i, (x, nid) in enumerate(zip(xs, ids)):
            if x in CROSSINGS:
                branches.setdefault(nid, []).extend([ids[i - 1], ids[i + 1]])
                continue
            prev = ids[i - 1] if i > 0 else ids[1]
            nxt = ids[i + 1] if i + 1 < len(ids) else ids[-2]
            objects[nid] = (x, z, prev, nxt)
            order.append(nid)
    children = [node(nid, *objects[nid], branches.get(nid, ())) for nid in order]
    return {"id": "RoadNodes", "name": "RoadNodes", "children": children}


def box(name, pos, scale, material, rot=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": "mesh:box", "materials": ["material:" + material]}]}
    if rot:
        o["rotation"] = rot
    return o


def shape(name, mesh, pos, scale, material, rot=None):
    o = box(name, pos, scale, material, rot)
    o["components"][0]["mesh"] = "mesh:" + mesh
    return o


def mesh_part(name, mesh, material, pos=(0, 0, 0), rot=None, scale=None):
    """A part drawn with one of the generated meshes (tools/vehicles/make_vehicles.py)."""
    o = {"name": name}
    if list(pos) != [0, 0, 0]:
        o["position"] = list(pos)
    if rot:
        o["rotation"] = rot
    if scale:
        o["scale"] = scale
    o["components"] = [{"type": "MeshRenderer", "mesh": "mesh:" + mesh, "materials": ["material:" + material]}]
    return o


def wheel(name, pos, radius, width):
    """A wheel: a pivot that WheelVisuals turns, with the generated tyre and rim under it (the rim
    on the outer face of a car's wheel, named ...L or ...R, on both of a motorbike's)."""
    size = [width, round(radius * 2, 3), round(radius * 2, 3)]
    return {"id": name, "name": name, "position": [round(v, 3) for v in pos], "children": [
        mesh_part("Tyre", "VehicleWheelTyre", "Tyre", scale=size),
        mesh_part("Rim", "VehicleWheelRim" + {"L": "L", "R": "R"}.get(name[-1], ""), "Rim", scale=size)]}


WHEELS = ["WheelFL", "WheelFR", "WheelRL", "WheelRR"]


def wheels(half_width, z_front, z_rear, radius, width=0.22):
    y = radius - 0.5  # the root stands 0.5 m over the ground
    return [wheel(name, (x, y, z), radius, width) for name, x, z in
            (("WheelFL", -half_width, z_front), ("WheelFR", half_width, z_front),
             ("WheelRL", -half_width, z_rear), ("WheelRR", half_width, z_rear))]


def body(kind, paint):
    """The generated body of KIND: its paint, glass, trim and lamps."""
    return [mesh_part("Body", f"Vehicle{kind}Body", paint), mesh_part("Glass", f"Vehicle{kind}Glass", "CarGlass"),
            mesh_part("Trim", f"Vehicle{kind}Trim", "Bumper"), mesh_part("Headlights", f"Vehicle{kind}HeadLamps", "Headlight"),
            mesh_part("Taillights", f"Vehicle{kind}TailLamps", "Taillight")]


def vehicle(tid, name, size, parts, chase=False, speed=9.0, wheel_ids=WHEELS, steered=2):
    """SIZE: the drawn width, height and length. The collider leaves the lowest 15 cm out, so a car
    that follows the road never touches the ground (a loose one settles on its wheels' height)."""
    w, h, l = size
    lift = 0.15
    components = [
        {"type": "Rigidbody", "mass": 1200, "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "size": [w, round(h - lift, 3), l], "center": [0, round((h + lift) / 2 - 0.5, 3), 0]},
        {"type": "TrafficVehicle", "cruiseSpeed": speed, "status": 4 if chase else 0},
        {"type": "AudioSource", "clip": "clip:horn", "playOnAwake": False, "volume": 0.35},
        {"type": "DestroyGameObject", "vehicle": not chase, "PoliceChase": chase},
        # The wheels roll with the car's travel and steer through its turns.
        {"type": "WheelVisuals", "wheels": ["#" + i for i in wheel_ids], "steered": steered},
    ]
    return {"id": tid, "name": name, "tag": "Vehicle", "layer": "Traffic", "components": components, "children": parts}


def car(tid, paint, kind="Sedan", length=4.2, width=1.78, body_h=0.62, cabin_h=0.58, clearance=0.28, extra=(), chase=False,
        speed=9.0):
    """A car: the generated body of KIND (its measures are the ones given here), wheels; heights
    from the ground (root at 0.5)."""
    half = width / 2
    parts = body(kind, paint) + wheels(half - 0.02, length / 2 - 0.85, -length / 2 + 0.85, 0.32) + list(extra)
    top = clearance + body_h + cabin_h
    return vehicle(tid, tid, [width, top + 0.02, length + 0.1], parts, chase, speed)


def van():
    length, width = 5.0, 1.95
    parts = body("Van", "VanBody") + [
        box("StripeL", [-width / 2 - 0.005, 0.75, -0.45], [0.02, 0.18, length - 0.92], "VanStripe"),
        box("StripeR", [width / 2 + 0.005, 0.75, -0.45], [0.02, 0.18, length - 0.92], "VanStripe"),
    ] + wheels(width / 2 - 0.02, length / 2 - 0.9, -length / 2 + 0.95, 0.36, 0.26)
    return vehicle("TrafficVan", "TrafficVan", [width, 2.4, length + 0.1], parts, speed=8.0)


def motorbike():
    parts = [
        wheel("WheelFront", (0, 0.32 - 0.5, 0.72), 0.32, 0.12),
        wheel("WheelRear", (0, 0.32 - 0.5, -0.68), 0.32, 0.14),
        box("Frame", [0, 0.62 - 0.5, 0], [0.3, 0.3, 1.2], "FuelRed"),
        box("Tank", [0, 0.85 - 0.5, 0.2], [0.36, 0.22, 0.5], "FuelRed"),
        box("Seat", [0, 0.86 - 0.5, -0.3], [0.3, 0.1, 0.6], "Seat"),
        box("Fork", [0, 0.7 - 0.5, 0.62], [0.1, 0.7, 0.1], "Metal", [-20, 0, 0]),
        box("Handlebar", [0, 1.05 - 0.5, 0.5], [0.7, 0.05, 0.05], "MetalDark"),
        box("Headlight", [0, 0.95 - 0.5, 0.68], [0.16, 0.14, 0.06], "Headlight"),
        box("Taillight", [0, 0.85 - 0.5, -0.62], [0.14, 0.08, 0.04], "Taillight"),
        rider(),
    ]
    bike = vehicle("TrafficMotorbike", "TrafficMotorbike", [0.8, 1.9, 2.1], parts, speed=10.0,
                   wheel_ids=["WheelFront", "WheelRear"], steered=1)
    # Thrown off as a ragdoll when a knock turns the bike loose (BikeComponents).
    bike["components"].append({"type": "BikeComponents", "driver": "#Rider", "forcePoint": "#Rider"})
    return bike


def rider():
    """The rider: a person of the generated parts sat astride, leaning to the bars, in a helmet.
    One body that rides along (kinematic, inside the bike's own box) until it is thrown."""
    hip = [0, 0.91 - 1.3, -0.15]  # on the seat, in the rider's frame (1.3 m over the road)
    lean = 25
    parts = [
        mesh_part("RiderLegL", "PersonLeg", "WallBlue", [-0.2] + hip[1:], [-50, 0, -6]),
        mesh_part("RiderLegR", "PersonLeg", "WallBlue", [0.2] + hip[1:], [-50, 0, 6]),
        {"name": "RiderHips", "position": hip, "rotation": [lean, 0, 0], "children": [
            mesh_part("RiderBody", "PersonTorso", "AwningGreen"),
            mesh_part("RiderArmL", "PersonArm", "AwningGreen", [-0.235, 0.54, 0], [-48 - lean, 0, 0]),
            mesh_part("RiderArmR", "PersonArm", "AwningGreen", [0.235, 0.54, 0], [-48 - lean, 0, 0]),
            {"name": "RiderHead", "position": [0, 0.6, 0], "rotation": [-lean, 0, 0], "children": [
                mesh_part("RiderFace", "PersonHead", "WallPeach"),
                mesh_part("RiderHelmet", "PersonHair", "MetalDark", [0, -0.02, 0], scale=[1.2, 1.25, 1.2]),
                box("RiderVisor", [0, 0.14, 0.13], [0.22, 0.09, 0.06], "CarGlass")]},
        ]},
    ]
    return {"id": "Rider", "name": "Rider", "position": [0, 1.3 - 0.5, -0.1], "components": [
        {"type": "Rigidbody", "mass": 80, "isKinematic": True, "useGravity": True},
        {"type": "BoxCollider", "size": [0.5, 1.3, 0.5], "center": [0, -0.15, 0]},
    ], "children": parts}


def person(shirt, trousers, skin, hair, extra=()):
    """A person of the generated parts, feet on the root: legs from the hips, and the hips carrying
    the torso, arms and head (with HAIR's colour, or none under a hat in EXTRA), which WalkCycle
    swings and leans. Returns the children and the WalkCycle that drives them."""
    parts = [
        mesh_part("LegL", "PersonLeg", trousers, [-0.1, 0.9, 0]),
        mesh_part("LegR", "PersonLeg", trousers, [0.1, 0.9, 0]),
        {"name": "Hips", "position": [0, 0.9, 0], "children": [
            mesh_part("Torso", "PersonTorso", shirt),
            mesh_part("ArmL", "PersonArm", shirt, [-0.235, 0.54, 0], [0, 0, -4]),
            mesh_part("ArmR", "PersonArm", shirt, [0.235, 0.54, 0], [0, 0, 4]),
            mesh_part("Head", "PersonHead", skin, [0, 0.6, 0]),
        ] + ([mesh_part("Hair", "PersonHair", hair, [0, 0.6, 0])] if hair else []) + list(extra)},
    ]
    for p in parts[:2] + parts[2]["children"][1:3]:
        p["id"] = p["name"]
    parts[2]["id"] = "Hips"
    cycle = {"type": "WalkCycle", "leftArm": "#ArmL", "rightArm": "#ArmR", "leftLeg": "#LegL", "rightLeg": "#LegR", "body": "#Hips"}
    return parts, cycle


def pedestrian(tid, shirt, trousers, skin, hair, speed):
    parts, cycle = person(shirt, trousers, skin, hair)
    return {
        "id": tid, "name": tid, "layer": "Pedestrian",
        "components": [
            # Clear of the ground, so standing on it is no contact to report every step.
            {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 1.0, 0], "radius": 0.35, "height": 1.6},
            {"type": "NavAgent", "speed": speed, "acceleration": 4, "stoppingDistance": 0.6, "radius": 0.35},
            {"type": "TrafficPedestrian"},
            {"type": "DestroyGameObject", "human": True},
            cycle,
        ],
        "children": parts,
    }


def write(name, obj, comment):
    path = os.path.join(ROOT, name + ".json")
    with open(path, "w") as f:
        f.write("// " + comment + " Written by tools/traffic/make_traffic.py.\n")
        f.write(json.dumps(obj, indent=1) + "\n")


def main():
    os.makedirs(ROOT, exist_ok=True)
    write("RoadNodes", road_nodes(), "The road nodes along every avenue and street of the town, two-way.")
    cars = [
        ("TrafficCar0", car("TrafficCar0", "FuelRed")),
        ("TrafficCar1", car("TrafficCar1", "WallBlue", "Hatch", length=3.7)),
        ("TrafficCar2", car("TrafficCar2", "FuelYellow", extra=[box("TaxiSign", [0, 0.98 + 0.1, -0.2], [0.6, 0.18, 0.25], "White")])),
        ("TrafficCar3", car("TrafficCar3", "White", "Estate", length=4.5)),
        ("TrafficCar4", car("TrafficCar4", "PaintPurple", "Coupe", length=4.3, width=1.8, body_h=0.52, cabin_h=0.44, clearance=0.22, speed=10.5)),
        ("TrafficCar5", car("TrafficCar5", "WorkGreen", "Suv", width=1.9, length=4.5, body_h=0.78, cabin_h=0.64, clearance=0.38)),
        ("TrafficVan", van()),
        ("TrafficMotorbike", motorbike()),
    ]
    for name, obj in cars:
        write(name, obj, "A traffic vehicle: a kinematic body that follows the road nodes (TrafficVehicle), back to the pool when far.")
    siren = [box("LightBar", [0, 0.96 + 0.08, -0.2], [1.0, 0.12, 0.25], "SirenBlue"),
             box("LightBarRed", [0.3, 0.96 + 0.08, -0.2], [0.35, 0.13, 0.26], "SirenRed"),
             box("StripeL", [-0.895, 0.1, 0], [0.02, 0.16, 3.6], "SirenBlue"),
             box("StripeR", [0.895, 0.1, 0], [0.02, 0.16, 3.6], "SirenBlue")]
    for i, paint in enumerate(["White", "MetalDark"]):
        tid = f"ChaseCar{i}"
        write(tid, car(tid, paint, extra=siren, chase=True, speed=13),
              "A chase car: a traffic car that drives at what it chases (status 4).")
    people = [
        ("Pedestrian0", "FuelRed", "MetalDark", "WallPeach", "RoofBrown", 1.4),
        ("Pedestrian1", "WallBlue", "Concrete", "Sand", "MetalDark", 1.2),
        ("Pedestrian2", "AwningGreen", "WallBlue", "WallPeach", "FuelYellow", 1.5),
        ("Pedestrian3", "White", "RoofGrey", "RoofBrown", "MetalDark", 1.3),
        ("Pedestrian4", "PaintPink", "MetalDark", "WallPeach", "RoofRed", 1.1),
        ("Pedestrian5", "TyreOrange", "Rubber", "Sand", "RoofBrown", 1.6),
    ]
    for tid, *look in people:
        write(tid, pedestrian(tid, *look), "A pedestrian: walks the pavements on the navigation mesh, knocked down when struck.")


if __name__ == "__main__":
    main()
