#!/usr/bin/env bash
# Runs every example job into BUILD/demo/ and turns each picture into a PNG when rsvg-convert
# is installed. Usage: tools/demo.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
out="$build/demo"
rm -rf "$out" && mkdir -p "$out"
cp -r examples/. "$out/"
cd "$out"
shopt -s nullglob
for job in *.job; do
  "$build/sarvello" run "$job" || { echo "demo: $job failed"; exit 1; }
  echo "demo: ran $job"
done
pictures=(*.svg)
if ! command -v rsvg-convert >/dev/null; then
  echo "demo: rsvg-convert is not installed, so the pictures stay SVG"
  exit 0
fi
for picture in "${pictures[@]}"; do
  rsvg-convert --dpi-x 96 --dpi-y 96 -o "${picture%.svg}.png" "$picture"
  echo "demo: $out/${picture%.svg}.png"
done
