#!/usr/bin/env bash
# Replays every fuzz target over its seeds and the cases it found (no fuzzing).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
shopt -s nullglob
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  target="build-fuzz/fuzz_$name"
  [ -x "$target" ] || { echo "no fuzz target for $name"; exit 1; }
  "$target" -runs=0 -rss_limit_mb=2048 -timeout=10 "$corpus" 2>&1 | tail -1
done
