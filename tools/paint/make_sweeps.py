#!/usr/bin/env python3
"""Writes the scenario scripts that play a whole paint task with the mouse as a player would:
one finger swept over the car in rows, a two-finger drag turning the camera a quarter round
between sweeps, until the coverage tracker reports the task done.

    tools/paint/make_sweeps.py     # rewrites tests/scenarios/paint_*.script
"""
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# Where the car stands on the 1280x720 screen from every side the camera turns to.
LEFT, RIGHT, BOTTOM, TOP, STEP = 380, 940, 120, 470, 20
# A two-finger drag of this many pixels turns the camera by a quarter (at 160 dots per inch).
QUARTER_PIXELS = 1080


def sweep(lines):
    """One finger down, row by row across the car, and up."""
    lines.append(f"touch down {LEFT} {BOTTOM}")
    lines.append("wait 0.02")
    row = 0
    for y in range(BOTTOM, TOP + 1, STEP):
        xs = range(LEFT, RIGHT + 1, STEP) if row % 2 == 0 else range(RIGHT, LEFT - 1, -STEP)
        for x in xs:
            lines.append(f"touch move {x} {y}")
            lines.append("wait 0.02")
        row += 1
    lines.append(f"touch up {RIGHT} {TOP}")
    lines.append("wait 0.04")


def turn(lines):
    """Two fingers dragged to the left together: the camera turns a quarter round the car."""
    x, y, step = 1000, 360, 30
    lines += [f"touch down {x} {y} 0", f"touch down {x} {y} 1", "wait 0.04"]
    for _ in range(QUARTER_PIXELS // step):
        x -= step
        lines += [f"touch move {x} {y} 0", f"touch move {x} {y} 1", "wait 0.02"]
    lines += [f"touch up {x} {y} 1", f"touch up {x} {y} 0", "wait 0.5"]


def write(name, header, setup, paint_type, checks):
    lines = [f"# {line}" if line else "#" for line in header]
    lines.append("# Written by tools/paint/make_sweeps.py; change that and run it again.")
    lines += setup
    lines.append(f"expect LevelManger.paintVehicle.PaintProperties.CurrentType == {paint_type}")
    lines.append("dt 0.02")
    for view in range(4):
        sweep(lines)
        if view < 3:
            turn(lines)
    lines += checks
    (ROOT / "tests" / "scenarios" / f"{name}.script").write_text("\n".join(lines) + "\n")


def main():
    tracker = "LevelManger.paintVehicle.PaintProperties.progressDisplay"
    done = [
        f"waitfor {tracker}.singleCall == true within 2",
        f"expect {tracker}.IsConditionSatisfy == true",
        "wait 1.1",
        f"expect {tracker}.isDone == true",
        "expect inactive LevelManger.PaintSprey",
        "expect inactive LevelManger.paintCamera",
    ]
    write("paint_dirt_remove",
          ["The first \"Manual Car Wash\" level played to its end with the water jet: the tutorial",
           "tapped away, the muddy car swept with one finger from four sides, the camera turned",
           "between sweeps with two; the tracker sees the alpha (mud) fall below 1 % and the level",
           "completes."],
          ["pref Mode string challange", "pref LEVEL int 37", "pref selectMode int 2",
           "pref SELECTEDPlayerDirt int 1", "scene GameplayFinal",
           "wait 1.1", "expect active UIManagerObject.DirtTutorial", "tap UIManagerObject.DirtTutorial",
           "wait 2.8", "expect active LevelManger.PaintSprey"],
          "DirtRemove",
          done + [f"expect {tracker}.sumRatio < 0.01", "wait 3",
                  "waitfor active UIManagerObject.levelCompleteMenu within 3"])


if __name__ == "__main__":
    main()
