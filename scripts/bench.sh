#!/usr/bin/env bash
# Builds and runs the benchmarks: every area's binary (bench/<area>/), in turn.
# Extra arguments go to Google Benchmark, e.g. --benchmark_filter=Reverb
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
targets=$(sed -nE 's/^add_executable\((vesk_[a-z]+_bench).*/\1/p' bench/*/CMakeLists.txt)
# shellcheck disable=SC2086
cmake --build build -j"$(nproc)" --target $targets
for t in $targets; do
  bin=$(find build/bench -type f -name "$t" -perm -u+x | head -n 1)
  echo "== $t"
  "$bin" "$@"
done
