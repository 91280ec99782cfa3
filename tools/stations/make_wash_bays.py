#!/usr/bin/env python3
"""Writes the wash machinery into the car wash and truck wash templates.

The bays' scenery is hand-laid; what the wash programme switches (second camera, the thirteen
display copies of the garage vehicles, sprayers with their effects, the brush sets, the moving
gantry, the exit on the street in front) is regular enough to generate. Everything between the
two marker comments of a template is replaced, so running this again is safe.

    tools/stations/make_wash_bays.py
"""
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
BEGIN = "    // wash machinery (tools/stations/make_wash_bays.py)\n"
END = "    // end of wash machinery\n"

WATER = [0.75, 0.88, 1, 0.7]
STEAM = [0.95, 0.95, 0.95, 0.45]
SOAP = [1, 1, 1, 0.85]
# How each spray moves and grows over its life: water falls and spreads into a curtain, foam
# swells and sinks slowly, steam rises and thins.
WATER_LOOK = {"spread": 0.15, "gravity": 6, "endScale": 1.4, "jitter": 0.3, "stretch": 0.06, "maxParticles": 220}
FOAM_LOOK = {"spread": 0.45, "gravity": 2.5, "drag": 0.8, "endScale": 2.4, "jitter": 0.4}
STEAM_LOOK = {"gravity": -0.3, "drag": 0.5, "endScale": 3, "jitter": 0.3}


def garage_vehicle(i):
    text = (ROOT / ("content/templates/vehicles/garage/Vehicle%02d.json" % i)).read_text()
    return json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))


def rest_height(i):
    """Height of garage vehicle I's root when its drawn wheels stand on the ground."""
    v = garage_vehicle(i)
    radius = next(c for c in v["components"] if c["type"] == "VehicleController")["wheelRadius"]
    wheel = next(o for o in v["children"] if o.get("name") == "WheelFL")
    return round(radius - wheel["position"][1], 3)


def display_copies(prefix, position):
    """A look-alike of every garage vehicle (by SELECTEDPlayer, as LevelManger.Players lists the
    garage): its meshes only, so showing it changes nothing of the player's vehicle. Without a body
    it does not settle, so each stands at the height its wheels rest on the ground."""
    return {"id": prefix + "Copies", "name": "DisplayCopies", "position": position,
            "children": [{"template": "vehicles/garage/Vehicle%02d" % i, "forShow": True, "id": prefix + "Copy%02d" % i,
                          "name": "DisplayVehicle%02d" % i, "active": False, "position": [0, rest_height(i), 0]}
                         for i in range(13)]}


def comp(kind, **fields):
    return {"type": kind, **fields}


def mesh(name, pos, scale, material, shape="box", rot=None):
    obj = {"name": name, "position": pos}
    if rot:
        obj["rotation"] = rot
    obj["scale"] = scale
    obj["components"] = [comp("MeshRenderer", mesh="mesh:" + shape, materials=["material:" + material])]
    return obj


def particles(name, pos, color, rate, size, speed, rot=None, active=False, life=0.8, look=None):
    obj = {"name": name, "active": active, "position": pos}
    if rot:
        obj["rotation"] = rot
    obj["components"] = [comp("ParticleSystem", startColor=color, startSize=size, startSpeed=speed, lifetime=life,
                              rate=rate, loop=True, playOnAwake=True, **(look or {}))]
    return obj


def machinery(c):
    p, w, h, z = c["prefix"], c["half"], c["height"], c["copyZ"]
    objs = [{"id": p + "Camera", "name": "WashCamera", "active": False, "position": c["cam"], "rotation": c["camRot"],
             "components": [comp("Camera", fieldOfView=60, nearClip=0.3, farClip=300, depth=5)]}]
    objs.append(display_copies(p, [0, 0, z]))
    objs.append({"id": p + "Upper", "name": "WaterUpper", "position": [0, h - 0.8, z],
                 "components": [comp("Animator", enabled=False)],
                 "children": [mesh("SprayBar", [0, 0, 0], [2 * w - 1.2, 0.15, 0.3], "MetalDark"),
                              particles("Water", [0, -0.1, 0], WATER, 220, 0.22, -3.5, life=0.7,
                                        look=dict(WATER_LOOK, emitBox=[2 * w - 1.6, 0, 0.2]))]})
    for side, x, key in (("Left", -w + 0.6, "Side1"), ("Right", w - 0.6, "Side2")):
        objs.append({"id": p + key, "name": "SideUnit" + side, "position": [x, 1.5, z - 2.5],
                     "components": [comp("Animator", enabled=False)],
                     "children": [particles("Spray", [0, 0.4, 0], SOAP, 90, 0.3, 3, rot=[0, 0, -90 if x < 0 else 90],
                                            look=dict(FOAM_LOOK, emitBox=[2.2, 0, 0])),
                                  particles("Steam", [0, 1.6, 0], STEAM, 10, 0.5, 0.6, active=True, life=1.5, look=STEAM_LOOK),
                                  mesh("Nozzles", [0, 0, 0], [0.3, 2.6, 0.3], "WashBlue")]})
    # The gantry sweeps along the car and back while the brushes run; switched off, it stays put.
    gantry = [0, h - 1.6, z + 2.5]
    objs.append({"id": p + "Gantry", "name": "BrushGantry", "position": gantry,
                 "components": [comp("PositionTween", enabled=False, pingPong=True, playOnEnable=True,
                                     **{"from": gantry, "to": [0, h - 1.6, z - 2.5], "seconds": 2.5})],
                 "children": [mesh("Beam", [0, 0, 0], [2 * w - 1.2, 0.3, 0.4], "MetalDark"),
                              mesh("TopBrush", [0, -0.5, 0], [0.8, 2 * w - 2, 0.8], "BrushBlue", "cylinder", rot=[0, 0, 90])]})
    # One set per body kind the zone reports: 0 car, 1 pick-up, 2 jeep. A set swings its pair of
    # side brushes to and fro along the car's flanks about the bay's centre line.
    for k, (bx, bh) in enumerate(c["sets"]):
        objs.append({"id": p + "Brushes%d" % k, "name": "BrushSet%d" % k, "active": False, "position": [0, 0, z - 0.5],
                     "components": [comp("Animator", enabled=False),
                                    comp("RotationTween", enabled=False, pingPong=True, playOnEnable=True,
                                         **{"from": [0, 0, 0], "to": [0, 15, 0], "seconds": 1.2})],
                     "children": [mesh("Brush", [-bx, bh / 2 + 0.1, 0], [0.9, bh, 0.9], "BrushBlue", "cylinder"),
                                  mesh("Brush", [bx, bh / 2 + 0.1, 0], [0.9, bh, 0.9], "BrushBlue", "cylinder")]})
    # On the street in front (z = centre - 50), in the eastbound lane, nose east.
    objs.append({"id": p + "Exit", "name": "WashExit", "position": [0, 0.6, -53.5], "rotation": [0, 90, 0]})
    handler = comp(c["handler"],
                   secondCamera="#%sCamera" % p,
                   DummiesCars=["#%sCopy%02d" % (p, i) for i in range(13)],
                   WaterUpper="#%sUpper" % p, waterobject="#%sSide1" % p, waterObject2="#%sSide2" % p,
                   playerPosition="#%sExit" % p,
                   dirtMaterial="material:CarDirt", scopMaterial="material:CarSoap",
                   AllPosition=["#%sGantry/PositionTween" % p],
                   AllRotation=["#%sBrushes0/RotationTween" % p],
                   waterfall="clip:water", steam="clip:steam", bursh="clip:brush",
                   DynamicRotation=["#%sBrushes%d/RotationTween" % (p, k) for k in range(3)])
    return [comp("AudioSource", playOnAwake=False, volume=0.8), handler], objs


STATIONS = [
    {"file": "CarWash", "prefix": "Wash", "handler": "WashStoreHandler", "half": 3.5, "height": 5, "copyZ": 5,
     "cam": [2.5, 3.2, -5.5], "camRot": [11.5, 346.6, 0], "sets": [(1.5, 1.6), (1.6, 2.0), (1.7, 2.2)]},
    {"file": "TruckWash", "prefix": "Wash", "handler": "WashStoreHandlerTruck", "half": 5, "height": 7, "copyZ": 4,
     "cam": [3.5, 4, -9], "camRot": [12.6, 345, 0], "sets": [(2.2, 2.0), (2.4, 2.6), (2.6, 3.0)]},
]


def line(obj):
    return "    " + json.dumps(obj, separators=(", ", ": "))


def write_machinery(path, root_id, components, objs, begin, end):
    """Puts COMPONENTS on the template's root ROOT_ID and OBJS between the BEGIN and END marker
    lines at the end of its object list, replacing what an earlier run wrote there."""
    text = path.read_text()
    if begin in text:
        text = text[:text.index(begin)] + text[text.index(end) + len(end):]
    head = '{ "id": "%s",\n' % root_id
    start = text.index(head) + len(head)
    rest = text[start:]
    if rest.startswith('  "components"'):
        rest = rest[rest.index("\n") + 1:]
    text = text[:start] + '  "components": ' + json.dumps(components, separators=(", ", ": ")) + ",\n" + rest
    tail = text.rindex("\n  ] }")
    body = text[:tail].rstrip()
    if body.endswith(","):
        body = body[:-1]
    text = body + ",\n" + begin + ",\n".join(line(o) for o in objs) + "\n" + end + "  ] }\n"
    path.write_text(text)
    print("wrote", path.relative_to(ROOT))


def main():
    for c in STATIONS:
        path = ROOT / "content/templates/town/stations" / (c["file"] + ".json")
        components, objs = machinery(c)
        write_machinery(path, c["file"], components, objs, BEGIN, END)


if __name__ == "__main__":
    main()
