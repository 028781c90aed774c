#!/usr/bin/python3
"""Draws examples/hand-lettered.png: the word "open" in monoline strokes at 300 dots to the inch,
as a sign painter's brush would letter it, with a slightly uneven stroke, a thick underline and
a few specks of a scan. Run from the repository root; it needs only Debian's python3-pil."""
import math
import random

from PIL import Image, ImageDraw

DPI = 300
WIDTH, HEIGHT = 1000, 380
STROKE = 14  # pixels, about 1.2 mm
rng = random.Random(7)
image = Image.new("L", (WIDTH, HEIGHT), 255)
draw = ImageDraw.Draw(image)


def stroke(points):
    """A brush stroke along the points, its width wavering a little."""
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        width = STROKE + rng.uniform(-1.5, 1.5)
        draw.line([(x0, y0), (x1, y1)], fill=0, width=round(width))
        draw.ellipse([x1 - width / 2, y1 - width / 2, x1 + width / 2, y1 + width / 2], fill=0)


def arc(cx, cy, rx, ry, start, end, steps=80):
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy - ry * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


base, x_height = 280, 150
# o
stroke(arc(130, base - x_height / 2, 70, x_height / 2, 0, 360))
# p: the stem runs below the line, the bowl closes on it
stroke([(250, base - x_height), (250, base + 70)])
stroke(arc(320, base - x_height / 2, 70, x_height / 2, 180, -180))
# e: the bar, then the bowl open at the lower right
stroke([(430, base - x_height / 2), (570, base - x_height / 2)])
stroke(arc(500, base - x_height / 2, 70, x_height / 2, 0, 320))
# n: the stem and the arch
stroke([(630, base - x_height), (630, base)])
stroke([(630, base - x_height + 50)] + arc(700, base - x_height + 50, 70, 50, 180, 0) + [(770, base)])
# a thick underline, too wide to thin in a few steps
draw.rectangle([40, 318, 800, 346], fill=0)
for _ in range(30):
    x, y = rng.randrange(WIDTH), rng.randrange(HEIGHT)
    draw.point((x, y), fill=0)
image.point(lambda v: 0 if v < 128 else 255).convert("1").save("examples/hand-lettered.png",
                                                               dpi=(DPI, DPI))
