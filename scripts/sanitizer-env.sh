# Sourced by the sanitizer and fuzz scripts: how the sanitizers report, unless the caller
# says otherwise.
# A test or fuzzer that limits its own memory must see a failed allocation, not an abort.
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Known leaks in code outside the project (tests/fuzz/third-party.supp says which).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/fuzz/third-party.supp}
