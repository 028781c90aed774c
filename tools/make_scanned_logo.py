#!/usr/bin/python3
"""Draws examples/scanned-logo.png: a bakery's round badge (a thick ring round a loaf with three
scores and a ear of wheat on either side) as a scan of a printed card would show it: edges a
little rough, black specks on the white, white pinholes and a one-pixel crack in the black.
Run from the repository root; it needs only Debian's python3-pil."""
import math
import random

from PIL import Image, ImageDraw

SIZE = 600  # pixels; the job places it at 150 dots to the inch, so 4 inches across
rng = random.Random(25)
image = Image.new("L", (SIZE, SIZE), 255)
draw = ImageDraw.Draw(image)
cx = cy = SIZE / 2

# The ring.
draw.ellipse([20, 20, SIZE - 20, SIZE - 20], fill=0)
draw.ellipse([62, 62, SIZE - 62, SIZE - 62], fill=255)

# The loaf: a dome over a flat foot, with three slanted scores cut out of it.
loaf = [(cx + 170 * math.cos(math.radians(a)), cy + 40 - 150 * math.sin(math.radians(a)))
        for a in range(0, 181, 3)]
loaf += [(cx - 175, cy + 60), (cx + 175, cy + 60)]
draw.polygon(loaf, fill=0)
for dx in (-80, 0, 80):
    draw.line([(cx + dx - 30, cy - 40), (cx + dx + 30, cy - 100)], fill=255, width=16)

# Two ears of wheat under the loaf, lying outwards: a stem with pairs of grains along it.
def grain(x, y, angle, half_length=17, half_width=7):
    """A grain: an ellipse along the direction `angle` (radians) about x, y."""
    c, s = math.cos(angle), math.sin(angle)
    return [(x + half_length * math.cos(t) * c - half_width * math.sin(t) * s,
             y + half_length * math.cos(t) * s + half_width * math.sin(t) * c)
            for t in (2 * math.pi * i / 32 for i in range(32))]


for side in (-1, 1):
    base = (cx + side * 30, cy + 215)
    tip = (cx + side * 165, cy + 115)
    draw.line([base, tip], fill=0, width=8)
    along = math.atan2(tip[1] - base[1], tip[0] - base[0])
    for i in range(2, 7):
        t = i / 6.5
        px, py = base[0] + (tip[0] - base[0]) * t, base[1] + (tip[1] - base[1]) * t
        for lean in (-1, 1):
            angle = along + lean * math.radians(35)
            draw.polygon(grain(px + 14 * math.cos(angle), py + 14 * math.sin(angle), angle),
                         fill=0)
    draw.polygon(grain(tip[0] + 12 * math.cos(along), tip[1] + 12 * math.sin(along), along),
                 fill=0)

# Rough edges: single pixels nibbled off and added along every black-white border.
pixels = image.load()
edges = [(x, y) for y in range(1, SIZE - 1) for x in range(1, SIZE - 1)
         if pixels[x, y] == 0 and 255 in (pixels[x + 1, y], pixels[x - 1, y], pixels[x, y + 1],
                                           pixels[x, y - 1])]
for x, y in rng.sample(edges, len(edges) // 12):
    pixels[x, y] = 255
for x, y in rng.sample(edges, len(edges) // 12):
    pixels[x + rng.choice((-1, 1)), y + rng.choice((-1, 1))] = 0

# Specks of dust: one- and two-pixel dots on the white.
placed = 0
while placed < 140:
    x, y = rng.randrange(2, SIZE - 3), rng.randrange(2, SIZE - 3)
    if all(pixels[x + i, y + j] == 255 for i in range(-2, 4) for j in range(-2, 4)):
        size = rng.choice((1, 1, 2))
        for i in range(size):
            for j in range(size):
                pixels[x + i, y + j] = 0
        placed += 1

# Pinholes in the black, and a crack across the ring's bottom.
placed = 0
while placed < 60:
    x, y = rng.randrange(2, SIZE - 3), rng.randrange(2, SIZE - 3)
    if all(pixels[x + i, y + j] == 0 for i in range(-2, 3) for j in range(-2, 3)):
        pixels[x, y] = 255
        placed += 1
for y in range(SIZE - 62, SIZE - 18):
    if pixels[SIZE // 2 + 15, y] == 0:
        pixels[SIZE // 2 + 15, y] = 255

image.convert("1").save("examples/scanned-logo.png", optimize=True)
