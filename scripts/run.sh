#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the instrument and starts it. Only the
# standalone and the libraries it links are built, not the tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target vesk_standalone

exec "build/editor/VESK BRASK" "$@"
