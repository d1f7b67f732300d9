#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (headless).
# With --sanitize, and always in CI, the tests then run once more from a
# second build (build-asan) with AddressSanitizer and UBSan. Each fuzz target
# runs for a short time at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
sanitize=false
if [ "${1:-}" = "--sanitize" ] || [ "${CI:-}" = "true" ]; then
  sanitize=true
fi
"$top/scripts/build.sh"
"$top/scripts/format-check.sh"
export QT_QPA_PLATFORM=offscreen
(cd "$top/build" && ctest --output-on-failure --parallel "$(nproc)")
if $sanitize; then
  "$top/scripts/build.sh" --sanitize
  # Test discovery already runs the binaries during the build, with these too.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  (cd "$top/build-asan" && ctest --output-on-failure --parallel "$(nproc)")
fi
"$top/scripts/fuzz.sh"
