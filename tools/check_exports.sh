#!/usr/bin/env bash
# Holds each module to its entry points: libkelvra.so and libtormid.so show exactly the C names
# listed in tools/exports/, and nothing of C++ leaks out of them; each module's exports.h declares
# exactly those names, with the arguments of their definitions. Tormid may use only nine of
# Kelvra's exports. Usage: tools/check_exports.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
failed=0

defined() { nm -D --defined-only "$build/lib$1.so" | awk '{print $3}' | sort -u; }
listed() { grep -v -e '^#' -e '^$' "tools/exports/$1.txt" | sort -u; }

for module in kelvra tormid; do
  shown=$(defined "$module")
  missing=$(comm -23 <(listed "$module") <(echo "$shown" | grep -v '^_Z' || true))
  unlisted=$(comm -13 <(listed "$module") <(echo "$shown" | grep -v '^_Z' || true))
  leaked=$(echo "$shown" | grep '^_Z' || true)
  [ -n "$missing" ] && { echo "lib$module.so lacks exports:"; echo "$missing"; failed=1; }
  [ -n "$unlisted" ] && { echo "lib$module.so shows names that tools/exports/$module.txt does not list:"; echo "$unlisted"; failed=1; }
  [ -n "$leaked" ] && { echo "lib$module.so shows C++ symbols:"; echo "$leaked" | c++filt; failed=1; }
  [ -z "$missing$unlisted$leaked" ] && echo "lib$module.so shows its $(echo "$shown" | grep -c .) exports and nothing else"
done

# Tormid links against these Kelvra exports and no other Kelvra symbol.
allowed='^(BO_Link2reg|InterTestelelist|BO_FreeREGLISTall|BZ_LNboxintersected|BZ_CVboxintersected|BZ_ARCboxintersected|AssigAM2DBox|OffsetEntity|GenerateFillPath)$'
used=$(nm -D --undefined-only "$build/libtormid.so" | awk '{print $2}' | sort -u | comm -12 - <(defined kelvra))
bad=$(echo "$used" | grep -vE "$allowed" | grep -v '^$' || true)
if [ -n "$bad" ]; then
  echo "Tormid uses Kelvra symbols that are not among its nine exports:"; echo "$bad"; failed=1
else
  echo "Tormid uses $(echo "$used" | grep -c . || true) of Kelvra's exports, all allowed"
fi
# The exports header, with the start routines that every module shares, declares the listed
# names, each once, and no other.
declared() {
  local shared=host/module_start.h
  # Kelvra's services that Tormid calls are declared once, in the host headers Tormid reads.
  [ "$1" = kelvra ] && shared="$shared host/entity_offset.h host/pen_fill.h host/shape_tests.h"
  # shellcheck disable=SC2086
  cat "$1/exports.h" $shared | tr '\n' ' ' |
    grep -oP 'SARVELLO_EXPORT\s+[^;(]*?\K\w+(?=\s*[(;])' | sort
}
for module in kelvra tormid; do
  twice=$(declared "$module" | uniq -d)
  missing=$(comm -23 <(listed "$module") <(declared "$module" | uniq))
  unlisted=$(comm -13 <(listed "$module") <(declared "$module" | uniq))
  [ -n "$twice" ] && { echo "$module/exports.h declares more than once:"; echo "$twice"; failed=1; }
  [ -n "$missing" ] && { echo "$module/exports.h lacks:"; echo "$missing"; failed=1; }
  [ -n "$unlisted" ] && { echo "$module/exports.h declares names that tools/exports/$module.txt does not list:"; echo "$unlisted"; failed=1; }
  [ -z "$twice$missing$unlisted" ] && echo "$module/exports.h declares its $(listed "$module" | grep -c .) exports and nothing else"
done
tools/check_export_signatures.py "$build" || failed=1
exit "$failed"
