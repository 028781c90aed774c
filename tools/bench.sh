#!/usr/bin/env bash
# Runs the benchmarks of a build folder (default build/), built with -DSARVELLO_BENCH=ON, and then
# the whole program on sheets of lettering beside GEOS (bench/sheet_reference.py, when shapely is
# there). Arguments after the folder go to the benchmarks, and a filter leaves out the sheets.
set -euo pipefail
build=${1:-build}
"$build/sarvello_bench" "${@:2}"
if [[ $# -le 1 ]] && /usr/bin/python3 -c 'import shapely' 2>/dev/null; then
  /usr/bin/python3 "$(dirname "$0")/../bench/sheet_reference.py" "$build"
fi
