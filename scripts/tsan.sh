#!/usr/bin/env bash
# Builds the MIDI map's tests with ThreadSanitizer, in their own build folder
# (build-tsan), and runs them: the audio thread's pass against the message thread's
# changes must show no data race. JUCE is compiled with the sanitizer too, so its
# atomics and locks are seen. Extra arguments go to the test binary, e.g.
# --gtest_filter='MidiMapThreads.*'
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
jobs=${JOBS:-$(nproc)}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan -j"$jobs" --target vesk_midi_tests

# halt_on_error: the first race fails the run, with both stacks printed.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  ./build-tsan/tests/midi/vesk_midi_tests "$@"
