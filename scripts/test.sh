#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test, then runs
# every fuzz target for 30 seconds (scripts/fuzz.sh). JOBS=n sets the parallelism
# (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
jobs=${JOBS:-$(nproc)}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
# Tests labelled "display" (the face, painted offscreen, and anything that opens a
# window) run under a virtual X server; the rest need no display at all.
ctest --test-dir build --output-on-failure -j"$jobs" -LE display
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -j"$jobs" -L display
JOBS=$jobs ./scripts/fuzz.sh 30
