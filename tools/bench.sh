#!/usr/bin/env bash
# Runs the benchmarks of a build folder (default build/), built with -DSARVELLO_BENCH=ON.
set -euo pipefail
build=${1:-build}
exec "$build/sarvello_bench" "${@:2}"
