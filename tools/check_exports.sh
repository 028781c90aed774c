#!/usr/bin/env bash
# Tormid may use only these exports of Kelvra; nothing else of Kelvra's may be visible to it.
set -euo pipefail
build=${1:-build}
allowed='^(BO_Link2reg|InterTestelelist|BO_FreeREGLISTall|BZ_LNboxintersected|BZ_CVboxintersected|BZ_ARCboxintersected|AssigAM2DBox|OffsetEntity|GenerateFillPath)$'
kelvra=$(nm -D --defined-only "$build/libkelvra.so" | awk '{print $3}' | sort -u)
used=$(nm -D --undefined-only "$build/libtormid.so" | awk '{print $2}' | sort -u | comm -12 - <(echo "$kelvra"))
bad=$(echo "$used" | grep -vE "$allowed" | grep -v '^$' || true)
if [ -n "$bad" ]; then
  echo "Tormid uses Kelvra symbols that are not among its nine exports:"; echo "$bad"; exit 1
fi
echo "Tormid uses $(echo "$used" | grep -c . || true) of Kelvra's exports, all allowed"
