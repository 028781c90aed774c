#!/usr/bin/python3
"""Writes examples/swash.dxf: a tapered swash to go under a shop's name, as a digitiser traced
it from a drawing: one closed polyline of some two hundred vertices, a few thousandths of an inch
off the pen's line, on no layer, so that it comes into the current colour. Run from the
repository root; it needs only python3."""
import math
import random

rng = random.Random(5)
LENGTH, STEPS = 9.0, 100


def edge(thickness):
    """The swash's centre line raised by half the thickness, which swells in the middle."""
    points = []
    for i in range(STEPS + 1):
        t = i / STEPS
        x = LENGTH * t
        y = 0.35 * math.sin(math.pi * (1.6 * t - 0.3)) + thickness * math.sin(math.pi * t) ** 1.5
        points.append((x + rng.uniform(-0.003, 0.003), y + rng.uniform(-0.003, 0.003)))
    return points


outline = edge(0.16) + edge(-0.16)[::-1][1:-1]
lines = ["0", "SECTION", "2", "ENTITIES", "0", "POLYLINE", "66", "1", "70", "1"]
for x, y in outline:
    lines += ["0", "VERTEX", "10", f"{x:.4f}", "20", f"{y:.4f}"]
lines += ["0", "SEQEND", "0", "ENDSEC", "0", "EOF"]
with open("examples/swash.dxf", "w") as out:
    out.write("\n".join(lines) + "\n")
