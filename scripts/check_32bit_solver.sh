#!/usr/bin/env bash
# Builds the solvers (ZoltT3x with subscript checks, ZoltT3i, ZoltT3L) and the
# preprocessor KurvoT3i as 32-bit programs, and runs ZoltT3x on the slab
# example's solver deck, made by the 64-bit input reader
# and preprocessor of build/.  Its end status must be 0 and its element
# temperatures must match the 64-bit solver's to the printed digit.
set -euo pipefail
cd "$(dirname "$0")/.."
probe=$(mktemp)
if ! echo 'int main() { return 0; }' | g++ -m32 -x c++ - -o "$probe" 2>/dev/null; then
  rm -f "$probe"
  echo "32-bit solver check skipped: the compiler cannot build 32-bit programs"
  exit 0
fi
if ! "$probe" 2>/dev/null; then
  rm -f "$probe"
  # Still build it, so that the 32-bit build is known to compile and link.
  cmake -S . -B build-m32 -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOLT_TESTS=OFF \
    "-DCMAKE_CXX_FLAGS=-m32 -msse2 -mfpmath=sse" >/dev/null
  cmake --build build-m32 -j "$(nproc)" --target ZoltT3x ZoltT3i ZoltT3L KurvoT3i
  echo "32-bit ZoltT3x, ZoltT3i, ZoltT3L and KurvoT3i built; not run: this machine's kernel does not run 32-bit programs"
  exit 0
fi
rm -f "$probe"
cmake -S . -B build-m32 -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOLT_TESTS=OFF \
  "-DCMAKE_CXX_FLAGS=-m32 -msse2 -mfpmath=sse" >/dev/null
cmake --build build-m32 -j "$(nproc)" --target ZoltT3x ZoltT3i ZoltT3L KurvoT3i
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cp -r examples/slab "$run/"
export ZOLT_HOME="$run/home"
build/bin/zolt run "$run/slab/slab.prj" >/dev/null
cp "$run/slab/CONTSS.DAT" "$run/CONTSS.64"
(cd "$run/slab/work" && "$OLDPWD/build-m32/bin/ZoltT3x" >/dev/null)
status=$(tr -d ' \n' < "$ZOLT_HOME/QV/QVDATA/ZOLTMS.DAT")
if [ "$status" != "0" ]; then
  echo "32-bit ZoltT3x failed on the example deck (status $status)"
  cat "$run/slab/work/MESSAGE.INP" 2>/dev/null || true
  exit 1
fi
if ! cmp -s "$run/slab/CONTSS.DAT" "$run/CONTSS.64"; then
  echo "32-bit ZoltT3x: element temperatures differ from the 64-bit solver's"
  diff "$run/CONTSS.64" "$run/slab/CONTSS.DAT" | head -20
  exit 1
fi
echo "32-bit ZoltT3x: example deck solved, status 0, element temperatures as in the 64-bit build"
