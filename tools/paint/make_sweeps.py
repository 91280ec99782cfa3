#!/usr/bin/env python3
"""Writes the scenario scripts that play a whole paint task with the mouse as a player would:
one finger swept over the car in rows, a two-finger drag turning the camera a quarter round
between sweeps, until the coverage tracker reports the task done.

    tools/paint/make_sweeps.py [Q,Q,...]   # rewrites tests/scenarios/paint_*.script

Each job is swept for a set number of quarter views (Q, one per job in the order below): runs
are the same every time, so that number is exactly the sweep in which the job's test first holds.
After a change to the tools or the cars, find the new numbers by raising one job's Q from 1
until its script gets past that job.
"""
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# Where the car stands on the 1280x720 screen from every side the camera turns to.
LEFT, RIGHT, BOTTOM, TOP, STEP = 380, 940, 120, 470, 20
# A two-finger drag of this many pixels turns the camera by a quarter (at 160 dots per inch).
QUARTER_PIXELS = 1080


def sweep(lines, quarter):
    """One finger down, across the car in rows (the QUARTER-th four of the view's rows), and up."""
    rows = list(range(BOTTOM, TOP + 1, STEP))
    share = (len(rows) + 3) // 4
    mine = rows[quarter * share:(quarter + 1) * share]
    if not mine:
        return
    lines.append(f"touch down {LEFT} {mine[0]}")
    lines.append("wait 0.02")
    for row, y in enumerate(mine):
        xs = range(LEFT, RIGHT + 1, STEP) if row % 2 == 0 else range(RIGHT, LEFT - 1, -STEP)
        for x in xs:
            lines.append(f"touch move {x} {y}")
            lines.append("wait 0.02")
    lines.append(f"touch up {x} {mine[-1]}")
    lines.append("wait 0.04")


def turn(lines):
    """Two fingers dragged to the left together: the camera turns a quarter round the car."""
    x, y, step = 1000, 360, 30
    lines += [f"touch down {x} {y} 0", f"touch down {x} {y} 1", "wait 0.04"]
    for _ in range(QUARTER_PIXELS // step):
        x -= step
        lines += [f"touch move {x} {y} 0", f"touch move {x} {y} 1", "wait 0.02"]
    lines += [f"touch up {x} {y} 1", f"touch up {x} {y} 0", "wait 0.5"]


def play_task(lines, index, paint_type, condition, quarters, last):
    """Sweeps the car of task INDEX a quarter of a view at a time, turning the camera a quarter
    round after every whole view, for QUARTERS quarters: the run is the same every time (fixed
    frame time), so that is exactly when its test first holds, and what follows is checked on the
    tracker before it hands the task over (4 seconds later)."""
    tracker = "LevelManger.paintVehicle.PaintProperties.progressDisplay"
    lines.append(f"expect LevelManger.currentTask == {index}")
    lines.append(f"expect LevelManger.paintVehicle.PaintProperties.CurrentType == {paint_type}")
    lines.append(f"expect active LevelManger.paintCamera")
    for quarter in range(quarters):
        if quarter and quarter % 4 == 0:
            turn(lines)
        sweep(lines, quarter % 4)
    lines += [
        f"waitfor {tracker}.singleCall == true within 2",
        f"expect {tracker}.IsConditionSatisfy == true",
        f"expect {tracker}.sumRatio {condition}",
        "wait 1.1",
        f"expect {tracker}.isDone == true",
        "expect inactive LevelManger.PaintSprey",
        "expect inactive LevelManger.paintCamera",
    ]
    if last:
        lines += ["wait 3", "waitfor active UIManagerObject.levelCompleteMenu within 3"]
    else:
        lines += [f"waitfor LevelManger.currentTask == {index + 1} within 3.5", "wait 0.1"]


def write(name, header, setup, tasks, first=0):
    """The script NAME: SETUP, then the paint TASKS from task FIRST on (the tasks before it
    played by SETUP)."""
    lines = [f"# {line}" if line else "#" for line in header]
    lines.append("# Written by tools/paint/make_sweeps.py; change that and run it again.")
    lines += setup
    lines.append("dt 0.02")
    for index, (paint_type, condition, quarters) in enumerate(tasks):
        play_task(lines, first + index, paint_type, condition, quarters, index == len(tasks) - 1)
    (ROOT / "tests" / "scenarios" / f"{name}.script").write_text("\n".join(lines) + "\n")


def level(number, car=1):
    return [f"pref Mode string challange", f"pref LEVEL int {number}", "pref selectMode int 2",
            f"pref SELECTEDPlayerDirt int {car}", "scene GameplayFinal"]


def park():
    """The level's first task, Park: the vehicle set down in its bay, where its parking gauge
    fills while it stands; the paint view opens a second after."""
    task = "LevelManger.levelObjective.taskHandler.tasks[0]"
    return ["wait 0.5", "expect LevelManger.currentTask == 0", f"expect active {task}.taskObj",
            f"place LevelManger.vehicleTransform at {task}.taskObj", f"waitfor inactive {task}.taskObj within 5",
            "expect log CarParked", "waitfor LevelManger.currentTask == 1 within 2", "wait 0.1"]


def polish_level40():
    """Level 40 has no paint job: its Polish task is the polish bar, rubbed by dragging a finger
    over the drag area below the car. Written here beside the paint levels, so that each "Manual
    Car Wash" level has a script that plays it whole."""
    lines = ["# \"Manual Car Wash\" level 40 played to its end: the van parked in its bay, then the",
             "# customer's car polished with one finger rubbing the drag area until the bar is full; the",
             "# finish camera shows the shine, the task reports four seconds later and the level completes.",
             "# Written by tools/paint/make_sweeps.py; change that and run it again."]
    lines += level(40, 0) + park()
    lines += ["expect UIManagerObject.currentTaskText == \"Polish Vehicle\"", "expect active UIManagerObject.polishDragArea",
              "expect UIManagerObject.polishBarImage == 0", "dt 0.02"]
    # The drag area: 720 x 260 about (640, 300); one drag event a frame adds 0.005 to the bar.
    lines += ["touch down 400 300", "wait 0.04"]
    x, step, moves = 400, 8, 0
    while moves < 190:
        x += step
        if not 300 <= x <= 980:
            step = -step
            x += 2 * step
        lines += [f"touch move {x} 300", "wait 0.02"]
        moves += 1
        if moves == 101:  # the first move begins the drag
            lines += ["expect active UIManagerObject.completePolishButton"]
    lines += [f"touch up {x} 300", "wait 0.1",
              "expect UIManagerObject.polishBarImage >= 0.9",
              "expect active LevelManger.polishVehicle.PolishVehicleInfo.camObject",
              "expect LevelManger.isDraggingPolishBar == false",
              "expect LevelManger.currentTask == 1",
              "waitfor active UIManagerObject.levelCompleteMenu within 7",
              "expect nolog threw"]
    (ROOT / "tests" / "scenarios" / "paint_level40_polish.script").write_text("\n".join(lines) + "\n")


# Quarters of a view swept for each job, in the order the scripts below play them.
Q = [int(q) for q in sys.argv[1].split(",")] if len(sys.argv) > 1 else [11, 10, 10, 14, 10, 7, 11, 7, 13,
                                                                      10, 7, 13, 10, 10, 14, 11, 10, 7, 13]


def main():
    write("paint_dirt_remove",
          ["The first \"Manual Car Wash\" level played to its end with the water jet: the tutorial",
           "tapped away, the muddy car swept with one finger from four sides, the camera turned",
           "between sweeps with two; the tracker sees the alpha (mud) fall below 1 % and the level",
           "completes."],
          level(37) + ["wait 1.1", "expect active UIManagerObject.DirtTutorial", "tap UIManagerObject.DirtTutorial",
                       "wait 2.8", "expect active LevelManger.PaintSprey"],
          [("DirtRemove", "< 0.01", Q[0])])
    write("paint_strip_repaint_polish",
          ["A \"Manual Car Wash\" level of three paint jobs on the estate, each swept from four sides:",
           "the scraper bares the whole body (alpha above 98 %, every part), the paint sprayer puts the",
           "new coat on the stripped main body (green below 2 %), the polisher rubs its dull layer off",
           "(alpha below 3 %); each job hands over to the next and the last completes the level."],
          level(44, 2) + ["wait 0.1"],
          [("PaintRemove", "> 0.98", Q[1]), ("SprayPaint", "< 0.02", Q[2]), ("PolishPaint", "< 0.03", Q[3])])
    write("paint_soap_on_and_off",
          ["A \"Manual Car Wash\" level of two jobs on the saloon: the soap sprayer foams the car (red",
           "above 90 %, as its tracker is authored), then the water jet rinses the soap off (alpha",
           "below 21 %)."],
          level(38, 0) + ["wait 0.1"],
          [("SpraySoap", "> 0.9", Q[4]), ("SoapRemove", "< 0.21", Q[5])])
    write("paint_soap_on_paint",
          ["A \"Manual Car Wash\" level of soap on paint, rinsing and polishing: the soap sprayer covers",
           "the painted car (alpha above 94 %), the water jet rinses it (alpha below 21 %), the polisher",
           "brings up the shine (alpha below 3 %)."],
          level(43, 1) + ["wait 0.1"],
          [("spraySoapOnPaint", "> 0.94", Q[6]), ("SoapRemove", "< 0.21", Q[7]), ("PolishPaint", "< 0.03", Q[8])])
    write("paint_level39_wash",
          ["\"Manual Car Wash\" level 39 on the estate, a full wash swept from four sides: the soap",
           "sprayer foams the car, the water jet rinses the soap off, the water jet scrubs the last of",
           "the dirt off; the last job completes the level."],
          level(39, 2) + ["wait 0.1"],
          [("SpraySoap", "> 0.9", Q[9]), ("SoapRemove", "< 0.21", Q[10]), ("DirtRemove", "< 0.01", Q[11])])
    write("paint_level45_respray",
          ["\"Manual Car Wash\" level 45: the quad parked in its bay, then the respray of the saloon",
           "beside it, each job swept from four sides: the scraper bares the body, the paint sprayer",
           "puts the new coat on, the polisher rubs the dull layer off; the last job completes the",
           "level."],
          level(45, 0) + park(),
          [("PaintRemove", "> 0.98", Q[12]), ("SprayPaint", "< 0.02", Q[13]), ("PolishPaint", "< 0.03", Q[14])], first=1)
    write("paint_level46_full_service",
          ["\"Manual Car Wash\" level 46, the last, on the hatchback, each job swept from four sides:",
           "the water jet takes the mud off, the soap sprayer covers the paint, the water jet rinses",
           "it, the polisher brings up the shine; the last job completes the level."],
          level(46, 1) + ["wait 0.1"],
          [("DirtRemove", "< 0.01", Q[15]), ("spraySoapOnPaint", "> 0.94", Q[16]), ("SoapRemove", "< 0.21", Q[17]),
           ("PolishPaint", "< 0.03", Q[18])])
    polish_level40()


if __name__ == "__main__":
    main()
