#!/usr/bin/env bash
# Runs every job in examples/ in a folder of its own; any failing job fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
shopt -s nullglob
jobs=(examples/*.job)
[ ${#jobs[@]} -eq 0 ] && { echo "no example jobs"; exit 0; }
out="$build/examples"
rm -rf "$out" && mkdir -p "$out"
for job in "${jobs[@]}"; do
  name=$(basename "$job" .job)
  mkdir -p "$out/$name"
  cp -r examples/. "$out/$name/"
  (cd "$out/$name" && "$build/sarvello" run "$name.job") || { echo "example $name failed"; exit 1; }
  echo "example $name: ok"
done
