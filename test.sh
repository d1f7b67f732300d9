#!/usr/bin/env bash
# Installs what is missing, builds, runs every test (headless), then each fuzz
# target for a short time.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$top/build"
ctest --output-on-failure --parallel "$(nproc)"
"$top/scripts/fuzz.sh"
