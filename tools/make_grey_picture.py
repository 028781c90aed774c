#!/usr/bin/python3
"""Writes the grey picture of the photo-cut example: a ball lit from the upper left in front of
a backdrop that darkens from left to right, as an 8-bit grey PNG.

    tools/make_grey_picture.py examples/grey-ball.png [--width 480] [--height 360]
"""
import argparse
import math
import struct
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, grey):
    rows = b"".join(b"\0" + bytes(grey[y * width:(y + 1) * width]) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def ball(width, height):
    cx, cy, radius = 0.55 * width, 0.5 * height, 0.38 * height
    light = (-0.5, -0.6, 0.63)  # towards the upper left and the viewer
    norm = math.sqrt(sum(c * c for c in light))
    light = tuple(c / norm for c in light)
    grey = []
    for y in range(height):
        for x in range(width):
            dx, dy = (x + 0.5 - cx) / radius, (y + 0.5 - cy) / radius
            d2 = dx * dx + dy * dy
            if d2 < 1.0:
                dz = math.sqrt(1.0 - d2)
                lit = max(0.0, dx * light[0] + dy * light[1] + dz * light[2])
                value = 30 + 225 * lit ** 1.5
            else:
                value = 235 - 150 * x / (width - 1)
            grey.append(max(0, min(255, round(value))))
    return grey


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--width", type=int, default=480)
    parser.add_argument("--height", type=int, default=360)
    args = parser.parse_args()
    with open(args.file, "wb") as out:
        out.write(png(args.width, args.height, ball(args.width, args.height)))


if __name__ == "__main__":
    main()
