#!/usr/bin/env bash
# Random-input run of farmfight-server (tests/soak/ServerFuzz.cpp): every route, with a valid token,
# gets mutated JSON, deep nesting, huge numbers, long and invalid UTF-8 text, wrong methods and wrong
# content types, against the real server and broker on loopback. Fails on a crash, on any answer that
# is not the envelope, on an internal failure, on a refused request that changed the database, or on
# an inconsistent database afterwards. The sanitizer build is used, so a memory fault ends the run.
#
# usage: scripts/fuzz-server.sh [seconds (default 300)] [more server_fuzz flags, e.g. --seed 7 --connections 8]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-300}
shift || true
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DFARMFIGHT_SANITIZE=ON >/dev/null
cmake --build build-asan -j "${CMAKE_BUILD_PARALLEL_LEVEL:-6}" --target server_fuzz >/dev/null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}"
exec build-asan/tests/soak/server_fuzz --seconds "$seconds" "$@"
