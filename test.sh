#!/usr/bin/env bash
# Builds farmfight with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs every
# test. Exits non-zero on any failed test or sanitizer report. CMAKE_BUILD_PARALLEL_LEVEL and
# CTEST_PARALLEL_LEVEL set the build's and the tests' parallel jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")"

source scripts/steps.sh
ff_setup build-asan -DCMAKE_BUILD_TYPE=Debug -DFARMFIGHT_SANITIZE=ON -DFARMFIGHT_BENCH=ON

# Any sanitizer report fails the run, not only the ones that end a process.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}"
# The window tests need a display: without one, ctest runs inside a virtual X server.
display=()
if [ -z "${DISPLAY:-}" ]; then
  display=(xvfb-run -a)
fi
echo "test.sh: running tests"
"${display[@]}" ctest --test-dir build-asan --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 600
