#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the instrument and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

app=$(find build -type f -name "VESK BRASK" -perm -u+x 2>/dev/null | head -n 1)
if [ -z "$app" ]; then
  echo "VESK BRASK: the standalone application is not built yet; only the sound core, its tests and benchmarks are." >&2
  exit 1
fi
exec "$app" "$@"
