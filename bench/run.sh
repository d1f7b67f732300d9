#!/usr/bin/env bash
# Runs every benchmark of a Release build (./build by default): one line per
# engine with its median time, the median time of cp of the same bytes, and the ratio.
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for b in "$build"/bench/*_bench; do
  "$b" 2>/dev/null
done
