#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang into ./build-fuzz and runs
# them all at once, each on a copy of its seeds, for FUZZ_SECONDS seconds
# (30 by default). A broken rule or a sanitizer report fails the run and
# leaves the input in build-fuzz/artifacts/.
#   Longer:      FUZZ_SECONDS=3600 scripts/fuzz.sh
#   Some only:   scripts/fuzz.sh fuzz_ini fuzz_pins
#   One input:   build-fuzz/fuzz/fuzz_ini build-fuzz/artifacts/fuzz_ini-crash-...
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
seconds=${FUZZ_SECONDS:-30}
jobs=${ORV_JOBS:-$(nproc)}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_ini fuzz_language fuzz_header fuzz_smartsplit fuzz_sms fuzz_compare fuzz_sizefield fuzz_pins)
fi

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_BUILD_FUZZ=ON \
  -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" --parallel "$jobs" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  cp "$top/fuzz/seeds/$t/"* "$work/$t/"
  "$build/fuzz/$t" "$work/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=70000 \
    -artifact_prefix="$build/artifacts/$t-" >"$work/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$t: $(grep -o 'Done [0-9]* runs' "$work/$t.log" | tail -1 || echo 'ran'), no broken rule"
  else
    failed=1
    echo "$t: FAILED"
    tail -40 "$work/$t.log"
  fi
done
exit $failed
