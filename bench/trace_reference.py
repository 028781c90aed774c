#!/usr/bin/python3
"""Times the whole program's Vectorize of a page of text beside potrace on the same pixels.
    /usr/bin/python3 bench/trace_reference.py [BUILD] [--runs 15]
BUILD/sarvello_text_page writes the page (3000 x 2000 pixels at 300 dpi) as a grey PNG, a
one-bit BMP and a PBM, with a job for each image file that loads it, vectorizes it at tolerance 1
and writes the picture. `sarvello run` runs each job and `potrace -s` traces the PBM and the BMP
into SVG, the runs interleaved; every time is the user and system CPU time of the process, and
the least and the median of the runs are printed, with ours over potrace's on the same file
(the PNG beside the PBM, which holds the same pixels uncompressed).
"""
import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import tempfile


def cpu_seconds(command, folder):
    process = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{command[0]} failed in {folder}")
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build", type=pathlib.Path)
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    potrace = shutil.which("potrace")
    if potrace is None:
        raise SystemExit("potrace is not installed")
    exe = str((args.build / "sarvello").resolve())
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        subprocess.run([args.build / "sarvello_text_page", folder], check=True)
        commands = {
            "ours, PNG": [exe, "run", "text-page-png.job"],
            "ours, BMP": [exe, "run", "text-page-bmp.job"],
            "potrace, PBM": [potrace, "-s", "text-page.pbm", "-o", "potrace-pbm.svg"],
            "potrace, BMP": [potrace, "-s", "text-page.bmp", "-o", "potrace-bmp.svg"],
        }
        times = {name: [] for name in commands}
        for _ in range(args.runs):
            for name, command in commands.items():
                times[name].append(cpu_seconds(command, folder))
    print(f"{'page of text':14} {'least':>8} {'median':>8}")
    for name, seconds in times.items():
        print(f"{name:14} {min(seconds):7.3f}s {statistics.median(seconds):7.3f}s")
    for ours, peer in (("ours, PNG", "potrace, PBM"), ("ours, BMP", "potrace, BMP")):
        print(f"{ours} over {peer}: {min(times[ours]) / min(times[peer]):.2f} by the least, "
              f"{statistics.median(times[ours]) / statistics.median(times[peer]):.2f} by the median")


if __name__ == "__main__":
    main()
