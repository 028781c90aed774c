#!/usr/bin/python3
"""Compiles every module source that defines an export with the module's exports header included
first (syntax only): a C name declared there with other arguments than its definition's does not
compile. Usage: tools/check_export_signatures.py BUILD"""
import concurrent.futures
import json
import os
import pathlib
import shlex
import subprocess
import sys

repo = pathlib.Path(__file__).resolve().parent.parent
build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve()
commands = {entry["file"]: entry for entry in json.loads((build / "compile_commands.json").read_text())}


def syntax_check(source, header):
    entry = commands.get(str(source))
    if entry is None:
        return f"{source.relative_to(repo)}: not in {build}/compile_commands.json"
    words = shlex.split(entry["command"])
    out = words.index("-o")
    del words[out:out + 2]
    words[words.index("-c")] = "-fsyntax-only"
    words[1:1] = ["-include", str(header)]
    ended = subprocess.run(words, cwd=entry["directory"], capture_output=True, text=True)
    return f"{source.relative_to(repo)} disagrees with {header.relative_to(repo)}:\n{ended.stderr}" \
        if ended.returncode else None


checks = [(source, repo / module / "exports.h") for module in ("kelvra", "tormid")
          for source in sorted((repo / module).rglob("*.cpp")) if "SARVELLO_EXPORT" in source.read_text()]
with concurrent.futures.ThreadPoolExecutor(min(4, os.cpu_count() or 1)) as pool:
    faults = [fault for fault in pool.map(lambda check: syntax_check(*check), checks) if fault]
for fault in faults:
    print(fault)
print(f"{len(checks) - len(faults)} of {len(checks)} sources that define exports agree with their exports header")
sys.exit(1 if faults else 0)
