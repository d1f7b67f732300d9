#!/usr/bin/env bash
# Installs what is missing, builds, and starts OrvandelMD.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/build.sh"
exec "$top/build/app/OrvandelMD"
