#!/usr/bin/env bash
# Runs the benchmarks of a build folder (default build/), built with -DSARVELLO_BENCH=ON, and then
# the whole program on sheets of lettering beside GEOS (bench/sheet_reference.py, when shapely is
# there) and its Vectorize of a page of text beside potrace (bench/trace_reference.py, when
# potrace is there). Arguments after the folder go to the benchmarks, and a filter leaves out
# the whole-program runs.
set -euo pipefail
build=${1:-build}
"$build/sarvello_bench" "${@:2}"
if [[ $# -le 1 ]] && /usr/bin/python3 -c 'import shapely' 2>/dev/null; then
  /usr/bin/python3 "$(dirname "$0")/../bench/sheet_reference.py" "$build"
fi
if [[ $# -le 1 ]] && command -v potrace >/dev/null; then
  /usr/bin/python3 "$(dirname "$0")/../bench/trace_reference.py" "$build"
fi
