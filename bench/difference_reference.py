#!/usr/bin/python3
"""Times GEOS (through shapely) on the shapes of the Difference benchmark, flattened.

    SARVELLO_DIFFERENCE_SHAPES=DIR build/sarvello_bench --benchmark_filter=DifferenceOfALine
    /usr/bin/python3 bench/difference_reference.py DIR [--tolerance 0.001] [--runs 20]

Reads DIR/difference-N.txt (the line's contours and the band as path data, written by the
benchmark), flattens every cubic to within the tolerance (inches), makes the line one even-odd
region and prints the median and the least time of the line minus the band, in milliseconds.
DIR/letter-pairs.txt (written by DifferenceAndIntersectOfLetterPairs) gives pairs of letters,
each with its command: the time is that of all the pairs' differences and intersections.
"""
import argparse
import functools
import math
import pathlib
import statistics
import time

from shapely.geometry import Polygon


def flatten(data, tolerance):
    """The points of one closed path of M, L and C commands, each cubic in equal steps of t."""
    words = data.split()
    points = []
    k = 0
    while k < len(words):
        command = words[k]
        k += 1
        if command in ("M", "L"):
            points.append((float(words[k]), float(words[k + 1])))
            k += 2
        elif command == "C":
            p0 = points[-1]
            p1, p2, p3 = [(float(words[k + 2 * i]), float(words[k + 2 * i + 1])) for i in range(3)]
            k += 6
            # The chord error of a step h is at most 3/4 h^2 times the larger second difference.
            d = max(math.hypot(p0[0] - 2 * p1[0] + p2[0], p0[1] - 2 * p1[1] + p2[1]),
                    math.hypot(p1[0] - 2 * p2[0] + p3[0], p1[1] - 2 * p2[1] + p3[1]))
            steps = max(1, math.ceil(math.sqrt(0.75 * d / tolerance)))
            for step in range(1, steps + 1):
                t = step / steps
                s = 1 - t
                points.append((s**3 * p0[0] + 3 * s * s * t * p1[0] + 3 * s * t * t * p2[0] +
                               t**3 * p3[0],
                               s**3 * p0[1] + 3 * s * s * t * p1[1] + 3 * s * t * t * p2[1] +
                               t**3 * p3[1]))
    return points


def region(paths, tolerance):
    """The even-odd region of closed paths."""
    polygons = [Polygon(flatten(data, tolerance)).buffer(0) for data in paths]
    return functools.reduce(lambda a, b: a.symmetric_difference(b), polygons)


def time_letter_pairs(shapes, tolerance, runs):
    pairs = []
    for line in shapes.read_text().splitlines():
        kind, data = line.split(" ", 1)
        if kind == "pair":
            pairs.append((data, [], []))
        else:
            pairs[-1][1 if kind == "subject" else 2].append(data)
    operands = [(command, region(subject, tolerance), region(cutter, tolerance))
                for command, subject, cutter in pairs]
    totals = []
    for _ in range(runs):
        spent = 0.0
        for command, subject, cutter in operands:
            start = time.process_time()
            if command == "intersect":
                subject.intersection(cutter)
            else:
                subject.difference(cutter)
            spent += time.process_time() - start
        totals.append(spent * 1000)
    print(f"letter-pairs: {len(operands)} pairs; differences and intersections CPU median "
          f"{statistics.median(totals):.1f} ms, least {min(totals):.1f} ms")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--tolerance", type=float, default=0.001)
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()
    if (args.folder / "letter-pairs.txt").exists():
        time_letter_pairs(args.folder / "letter-pairs.txt", args.tolerance, args.runs)
    for shapes in sorted(args.folder.glob("difference-*.txt"),
                         key=lambda p: int(p.stem.split("-")[1])):
        subject_paths = []
        cutter = None
        for line in shapes.read_text().splitlines():
            kind, data = line.split(" ", 1)
            polygon = Polygon(flatten(data, args.tolerance)).buffer(0)
            if kind == "subject":
                subject_paths.append(polygon)
            else:
                cutter = polygon
        subject = functools.reduce(lambda a, b: a.symmetric_difference(b), subject_paths)
        vertices = sum(len(g.exterior.coords) + sum(len(i.coords) for i in g.interiors)
                       for g in getattr(subject, "geoms", [subject]))
        times = []
        for _ in range(args.runs):
            start = time.process_time()
            result = subject.difference(cutter)
            times.append((time.process_time() - start) * 1000)
        print(f"{shapes.stem}: {len(subject_paths)} contours, {vertices} vertices, band "
              f"{len(cutter.exterior.coords)}; difference CPU median {statistics.median(times):.1f} ms,"
              f" least {min(times):.1f} ms; area {result.area:.4f}")


if __name__ == "__main__":
    main()
