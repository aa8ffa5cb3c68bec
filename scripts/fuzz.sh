#!/usr/bin/env bash
# Runs every libFuzzer target of tests/fuzz/ for SECONDS each (default 30), all at once,
# niced. Each starts from the small valid inputs vesk_fuzz_seeds makes, the inputs kept
# in tests/fuzz/fixtures/<target>/ and the corpus earlier runs grew, with
# tests/fuzz/<target>.dict as its dictionary when there is one. The fuzzers are built
# first in build-sanitize/, with the flags of scripts/sanitize.sh.
#
# A crash, hang, leak or broken property fails the run; the input that caused it is
# left in build-sanitize/fuzz/findings/. Once the fault is mended, keep the input as
# tests/fuzz/fixtures/<target>/<what it shows>: every test run replays those.
# JOBS=n sets the build's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
jobs=${JOBS:-$(nproc)}

./scripts/sanitize.sh --configure-only
mapfile -t targets < <(cmake --build build-sanitize --target help | grep -oE '^fuzz_[a-z0-9_]+' | grep -v '_replay$' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets configured" >&2
  exit 1
fi
cmake --build build-sanitize -j"$jobs" --target vesk_fuzz_seeds "${targets[@]}"

work=build-sanitize/fuzz
rm -rf "$work/seeds" "$work/logs"
mkdir -p "$work/seeds" "$work/corpus" "$work/findings" "$work/logs"
build-sanitize/tests/fuzz/vesk_fuzz_seeds "$work/seeds"

. scripts/sanitizer-env.sh

declare -A pids
for bin in "${targets[@]}"; do
  name=${bin#fuzz_}
  inputs=("$work/corpus/$name")
  mkdir -p "$work/corpus/$name"
  [ -d "$work/seeds/$name" ] && inputs+=("$work/seeds/$name")
  [ -n "$(ls -A "tests/fuzz/fixtures/$name" 2> /dev/null)" ] && inputs+=("tests/fuzz/fixtures/$name")
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$work/findings/$name-")
  [ -f "tests/fuzz/$name.dict" ] && options+=(-dict="tests/fuzz/$name.dict")
  nice "build-sanitize/tests/fuzz/$bin" "${options[@]}" "${inputs[@]}" > "$work/logs/$name.log" 2>&1 &
  pids[$name]=$!
done

failed=0
for name in $(printf '%s\n' "${!pids[@]}" | sort); do
  status=0
  wait "${pids[$name]}" || status=$?
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$work/logs/$name.log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz $name: ${runs:-?} executions in ${seconds} s, no finding"
  else
    failed=1
    finding=$(grep -m 1 -E '^==[0-9]+==ERROR|^SUMMARY|property failed|deadly signal|timeout' "$work/logs/$name.log" || true)
    echo "fuzz $name: FINDING after ${runs:-?} executions: ${finding:-exit status $status}"
    echo "    log: $work/logs/$name.log; input: $(ls -t "$work/findings/$name-"* 2> /dev/null | head -n 1)"
  fi
done
exit $failed
