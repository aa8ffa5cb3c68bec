#!/usr/bin/env bash
# Builds and runs the render benchmarks. Extra arguments go to Google Benchmark,
# e.g. --benchmark_filter=Reverb
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target vesk_bench
exec build/bench/vesk_bench "$@"
