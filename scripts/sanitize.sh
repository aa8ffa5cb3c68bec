#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer (clang, in its
# own folder build-sanitize/) and runs them all under ctest.
#   --configure-only   only configures the folder (scripts/fuzz.sh builds its fuzzers
#                      there, with the same flags)
# JOBS=n sets the build's and the run's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
jobs=${JOBS:-$(nproc)}

# fuzzer-no-link adds libFuzzer's coverage hooks to every object, so the fuzz targets
# built in this folder can link the same libraries the tests do.
# Known faults in code outside the project are left unchecked (tests/fuzz/third-party.*).
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
flags+=" -fsanitize-ignorelist=$PWD/tests/fuzz/third-party.ignorelist"
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined \
  -DVESK_FUZZ=ON "${launcher[@]}" > /dev/null

if [ "${1:-}" = --configure-only ]; then
  exit 0
fi

cmake --build build-sanitize -j"$jobs"

. scripts/sanitizer-env.sh

# The standalone smoke runs check where the window manager puts the window against where
# the framework thinks it is; slowed down several times, the framework reads its place
# before the window manager's last move. They run in the normal build of scripts/test.sh.
ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -LE display -E '^Standalone[.]'
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -L display
