#!/usr/bin/python3
"""Writes large inputs for measuring the program's memory, each with a job that loads it and
writes the picture:

    tools/make_big_inputs.py path DIR [--megabytes 100]   one path step of that many megabytes
    tools/make_big_inputs.py dxf DIR [--megabytes 200]    a drawing of separate lines
    tools/make_big_inputs.py noise DIR [--size 2000]      a square PNG of random pixels, traced

Then `/usr/bin/time -v build/sarvello run DIR/KIND.job` (from DIR) gives the peak memory.
"""
import argparse
import os
import random
import struct
import zlib


def write_path(folder, megabytes, rng):
    # Loops of a few hundred line and curve nodes, each a closed zigzag, until the step is long
    # enough: one compound object.
    limit = megabytes * 1_000_000
    with open(os.path.join(folder, "path.job"), "w") as job:
        job.write('path "')
        written = 0
        loop = 0
        while written < limit:
            x0, y0 = (loop % 100) * 1.5, (loop // 100) * 1.5
            # Short numbers, as a drawing in hundredths of an inch has: some 13 bytes a node.
            parts = [f"M {x0:.2f} {y0:.2f}"]
            for i in range(1, 100):
                x, y = x0 + i * 0.01, y0 + rng.random() * 0.5
                if i % 8 == 0:
                    parts.append(f"C {x - 0.01:.2f} {y + 0.1:.2f} {x:.2f} {y - 0.1:.2f}"
                                 f" {x:.2f} {y:.2f}")
                else:
                    parts.append(f"L {x:.2f} {y:.2f}")
            parts.append(f"L {x0 + 1.0:.2f} {y0 + 1.0:.2f} L {x0:.2f} {y0 + 1.0:.2f} Z ")
            text = " ".join(parts)
            job.write(text)
            written += len(text)
            loop += 1
        job.write('"\npicture path.svg\n')


def write_dxf(folder, megabytes, rng):
    limit = megabytes * 1_000_000
    with open(os.path.join(folder, "lines.dxf"), "w") as dxf:
        dxf.write("0\nSECTION\n2\nENTITIES\n")
        written = 0
        while written < limit:
            x, y = rng.random() * 40, rng.random() * 40
            text = (f"0\nLINE\n8\nLINES\n10\n{x:.9f}\n20\n{y:.9f}\n"
                    f"11\n{x + rng.random():.9f}\n21\n{y + rng.random():.9f}\n")
            dxf.write(text)
            written += len(text)
        dxf.write("0\nENDSEC\n0\nEOF\n")
    with open(os.path.join(folder, "dxf.job"), "w") as job:
        job.write("open lines.dxf\npicture dxf.svg\n")


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_noise(folder, size, rng):
    # One-bit grey: every pixel black or white at random.
    row_bytes = (size + 7) // 8
    rows = b"".join(b"\0" + rng.randbytes(row_bytes) for _ in range(size))
    header = struct.pack(">IIBBBBB", size, size, 1, 0, 0, 0, 0)
    with open(os.path.join(folder, "noise.png"), "wb") as image:
        image.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                    chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))
    inches = size / 300
    with open(os.path.join(folder, "noise.job"), "w") as job:
        job.write(f"image noise.png 0 {inches:.6f} 300\n"
                  f"Vectorize tolerance=0 drag@-0.1,-0.1:{inches + 0.1:.6f},{inches + 0.1:.6f}\n"
                  "picture noise.svg\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("kind", choices=["path", "dxf", "noise"])
    parser.add_argument("folder")
    parser.add_argument("--megabytes", type=int)
    parser.add_argument("--size", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    arguments = parser.parse_args()
    os.makedirs(arguments.folder, exist_ok=True)
    rng = random.Random(arguments.seed)
    if arguments.kind == "path":
        write_path(arguments.folder, arguments.megabytes or 100, rng)
    elif arguments.kind == "dxf":
        write_dxf(arguments.folder, arguments.megabytes or 200, rng)
    else:
        write_noise(arguments.folder, arguments.size, rng)


if __name__ == "__main__":
    main()
