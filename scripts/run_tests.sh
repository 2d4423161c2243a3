#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (build/), the
# unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), then the 32-bit programs on the examples (build-m32/).
# Fails when a build or a test fails, and when ctest finds no test to run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
jobs=${ZOLT_JOBS:-$(nproc)}

# The same settings as the example command, so that neither rebuilds the
# other's tree from scratch.  The benchmarks are built as well (not run), so
# that a change of a routine they call cannot leave them behind.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLT_TESTS=ON -DZOLT_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOLT_SANITIZE=ON -DZOLT_TESTS=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs" -LE slow

bash scripts/check_32bit_programs.sh
