#!/usr/bin/env bash
# Runs clang-tidy over the project's sources with the build's compile commands; any finding
# fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
mapfile -t files < <(git ls-files 'host/*.cpp' 'standin/*.cpp' 'kelvra/*.cpp' 'tormid/*.cpp' 'runner/*.cpp')
[ ${#files[@]} -eq 0 ] && exit 0
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet --warnings-as-errors='*'
