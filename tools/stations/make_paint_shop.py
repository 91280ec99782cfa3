#!/usr/bin/env python3
"""Writes the paint shop's machinery into its template.

The shop's building is hand-laid; what the paint programme switches (the show camera, the thirteen
display copies of the garage vehicles, the spray heads with their spray effects, the exit on the
street in front) is generated. Everything between the two marker comments is replaced, so running
this again is safe.

    tools/stations/make_paint_shop.py
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
# The wash bays' generator knows how a garage vehicle stands and how a template takes machinery.
from make_wash_bays import comp, rest_height, write_machinery  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
PATH = ROOT / "content/templates/town/stations/PaintShop.json"
BEGIN = "    // paint machinery (tools/stations/make_paint_shop.py)\n"
END = "    // end of paint machinery\n"
COPY_Z = 5



def head(ident, x, y, z):
    # A nozzle block that turns about the axis pointing at the car; child 0 sprays along it, its
    # colour set by the shop while it works.
    inwards = -90 if x < 0 else 90
    return {"id": ident, "name": "SprayHead", "position": [x, y, z],
            "components": [comp("RotationTween", enabled=False, loop=True, playOnEnable=True,
                                **{"from": [0, 0, 0], "to": [360 if x < 0 else -360, 0, 0], "seconds": 1.2})],
            "children": [
                {"name": "Spray", "active": False, "position": [0.3 if x < 0 else -0.3, 0, 0], "rotation": [0, 0, inwards],
                 "components": [comp("ParticleSystem", startColor=[1, 1, 1, 1], startSize=0.35, startSpeed=3.2, lifetime=0.55,
                                     rate=110, loop=True, playOnAwake=True)]},
                {"name": "Nozzle", "position": [0, 0, 0], "scale": [0.35, 0.9, 0.35],
                 "components": [comp("MeshRenderer", mesh="mesh:box", materials=["material:Metal"])]},
                {"name": "Arm", "position": [0, 0, 0], "scale": [0.2, 0.2, 1.1],
                 "components": [comp("MeshRenderer", mesh="mesh:box", materials=["material:MetalDark"])]},
            ]}


def machinery():
    objs = [{"id": "PaintCamera", "name": "PaintCamera", "active": False, "position": [1.2, 3.4, -6.5],
             "rotation": [14, 354, 0], "components": [comp("Camera", fieldOfView=60, nearClip=0.3, farClip=300, depth=5)]}]
    # By SELECTEDPlayer, as LevelManger.Players lists the garage.
    objs.append({"id": "PaintCopies", "name": "DisplayCopies", "position": [0, 0, COPY_Z],
                 "children": [{"template": "vehicles/garage/Vehicle%02d" % i, "forShow": True, "id": "PaintCopy%02d" % i,
                               "name": "DisplayVehicle%02d" % i, "active": False, "position": [0, rest_height(i), 0]}
                              for i in range(13)]})
    heads = []
    for k, (x, y, z) in enumerate([(-3.6, 1.2, 3), (3.6, 1.2, 3), (-3.6, 1.2, 7), (3.6, 1.2, 7), (-3.6, 2.6, 5), (3.6, 2.6, 5)]):
        heads.append(head("PaintHead%d" % k, x, y, z))
    objs += heads
    # On the street in front (z = centre - 50), in the eastbound lane, nose east.
    objs.append({"id": "PaintExit", "name": "PaintExit", "position": [0, 0.6, -53.5], "rotation": [0, 90, 0]})
    shop = comp("PaintShopScripit",
                Dummies=["#PaintCopy%02d" % i for i in range(13)],
                showCamera="#PaintCamera",
                AllObjectRotation=["#%s/RotationTween" % h["id"] for h in heads],
                burishsound="clip:spray",
                playerPosition="#PaintExit")
    return [comp("AudioSource", playOnAwake=False, volume=0.8), shop], objs


components, objs = machinery()
write_machinery(PATH, "PaintShop", components, objs, BEGIN, END)
