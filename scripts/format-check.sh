#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format makes of it with the
# committed .clang-format (Debian 12's clang-format); names the files.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
if ! command -v clang-format >/dev/null 2>&1; then
  echo "format-check: clang-format is missing (apt-get install clang-format)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -E '^[^:]+:[0-9]+:[0-9]+: warning' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
  echo "format-check: these files differ from clang-format's layout (run clang-format -i on them):" >&2
  echo "$bad" >&2
  exit 1
fi
echo "format-check: all C++ sources formatted"
