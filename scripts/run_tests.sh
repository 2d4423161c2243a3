#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (build/), the
# unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), then the 32-bit programs on the examples (build-m32/).
# Fails when a build or a test fails, and when ctest finds no test to run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
jobs=${ZOLT_JOBS:-$(nproc)}

# Each tree is named before it is built and tested, so that a failure in the
# output below stands under the tree it belongs to.
tree() { printf '\n==== %s\n' "$*"; }

# The same settings as the example command, so that neither rebuilds the
# other's tree from scratch.  The benchmarks are built as well (not run), so
# that a change of a routine they call cannot leave them behind.
tree "build/: the programs, the benchmarks and every test (RelWithDebInfo)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLT_TESTS=ON -DZOLT_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

tree "build-asan/: every test but the long runs, under AddressSanitizer and UndefinedBehaviorSanitizer (Debug)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOLT_SANITIZE=ON -DZOLT_TESTS=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs" -LE slow

tree "build-m32/: the 32-bit programs on every example, against the 64-bit programs' files (Release)"
bash scripts/check_32bit_programs.sh
