#!/usr/bin/python3
"""Times the whole program on sheets of lettering beside GEOS (through shapely) on the same letters.

    /usr/bin/python3 bench/sheet_reference.py [BUILD] [--letters 500 2000] [--runs 15]

For each sheet, BUILD/sarvello_sheet_job writes the weld and the outline job; BUILD/sarvello runs
each job, and the same job without its command (the floor: reading the job and writing the
picture), the two in turn so that both meet the same moments of the machine's load. GEOS gets
the letters flattened to 0.001 inch and unites them (the outline: their 0.25 inch buffers).
Every time is the median CPU time (user and system) of the runs: the least of a few runs of a
short floor moves a great deal from one try to the next. The ratios printed are the program to
GEOS and the command alone (program minus floor) to the floor.
"""
import argparse
import functools
import os
import pathlib
import statistics
import subprocess
import tempfile
import time

from shapely.geometry import Polygon
from shapely.ops import unary_union

from difference_reference import flatten

TOLERANCE = 0.001  # inches, as the flattened letters are given to GEOS
PEERS = {
    "weld": unary_union,
    "outline": lambda shapes: unary_union([s.buffer(0.25, 9) for s in shapes]),
}


def letters(job):
    """Each `path` step of the job as one even-odd shape of its loops."""
    shapes = []
    for line in job.splitlines():
        if not line.startswith("path "):
            continue
        loops = ["M" + loop for loop in line[len("path "):].strip('"').split("M") if loop.strip()]
        polygons = [Polygon(flatten(loop.replace("Z", " "), TOLERANCE)).buffer(0) for loop in loops]
        shapes.append(functools.reduce(lambda a, b: a.symmetric_difference(b), polygons))
    return shapes


def cpu_seconds(exe, folder, name):
    """The CPU time of one `sarvello run` of the job file."""
    process = subprocess.Popen([exe, "run", name], cwd=folder,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{exe} run failed on {name} in {folder}")
    return usage.ru_utime + usage.ru_stime


def program_seconds(exe, job, floor_job, folder, runs):
    """The median CPU times of `sarvello run` on the job and on its floor, run in turn."""
    (folder / "sheet.job").write_text(job)
    (folder / "floor.job").write_text(floor_job)
    whole, floor = [], []
    for _ in range(runs):
        whole.append(cpu_seconds(exe, folder, "sheet.job"))
        floor.append(cpu_seconds(exe, folder, "floor.job"))
    return statistics.median(whole), statistics.median(floor)


def peer_seconds(work, shapes, runs):
    """The median CPU time of GEOS's call."""
    times = []
    for _ in range(runs):
        start = time.process_time()
        work(shapes)
        times.append(time.process_time() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build", type=pathlib.Path)
    parser.add_argument("--letters", nargs="+", type=int, default=[500, 2000])
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    exe = (args.build / "sarvello").resolve()
    print(f"{'sheet':14} {'program':>9} {'floor':>9} {'GEOS':>9} {'to GEOS':>8} {'over floor':>11}")
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        for kind, work in PEERS.items():
            for count in args.letters:
                job = subprocess.run([args.build / "sarvello_sheet_job", kind, str(count)],
                                     check=True, capture_output=True, text=True).stdout
                lines = job.splitlines()
                # The command is the step after `select all`; the floor is the job without it.
                floor_job = "\n".join(l for i, l in enumerate(lines)
                                      if i == 0 or lines[i - 1] != "select all") + "\n"
                whole, floor = program_seconds(exe, job, floor_job, folder, args.runs)
                peer = peer_seconds(work, letters(job), args.runs)
                print(f"{kind + ' ' + str(count):14} {whole:8.3f}s {floor:8.3f}s {peer:8.3f}s "
                      f"{whole / peer:8.2f} {(whole - floor) / floor:11.2f}")


if __name__ == "__main__":
    main()
