#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Without root and without sudo it names them and the command, and stops.
set -euo pipefail
packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev libgmock-dev unrtf
          clang libclang-rt-14-dev clang-format)
if ! command -v dpkg-query >/dev/null 2>&1; then
  # Not Debian: nothing here can tell what is installed; the build says what it misses.
  echo "deps.sh: no dpkg on this machine; the build needs (Debian names): ${packages[*]}" >&2
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "deps.sh: missing Debian packages: ${missing[*]}" >&2
  echo "Install them as root, then run this again:  apt-get install ${missing[*]}" >&2
  exit 1
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
