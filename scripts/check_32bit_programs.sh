#!/usr/bin/env bash
# Builds the 32-bit programs (scripts/programs.sh lists them) in build-m32/
# and runs each on every example of its edition, beside the 64-bit programs
# of build/: a 32-bit preprocessor on the card deck of the 64-bit input
# reader, a 32-bit solver on the deck of the 64-bit preprocessor.  Each must
# end with status 0 and write files byte-identical to the 64-bit program's.
# Where the kernel cannot run 32-bit programs they run under qemu-i386.
# An architecture that offers the 32-bit builds (scripts/programs.sh,
# m32_offer) but cannot build or run them fails the check; one without them
# is skipped, and the check says so.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/programs.sh
top=$PWD

# The 32-bit builds are x86 programs: an architecture without them is
# skipped, one that offers them must build and run them.
architecture=$(machine_architecture)
offer=$(m32_offer "$architecture")
if [ -z "$offer" ]; then
  echo "32-bit programs skipped: the architecture $architecture has no 32-bit x86 builds (they are built on amd64 with g++-multilib, and on i386)"
  exit 0
fi
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
if ! echo 'int main() { return 0; }' | g++ $M32_FLAGS -x c++ - -o "$probe_dir/probe" 2>/dev/null; then
  echo "FAILED: the architecture $architecture offers 32-bit programs ($offer), but g++ $M32_FLAGS cannot build one here"
  [ "$offer" = g++-multilib ] && echo "(scripts/install_deps.sh installs g++-multilib; is it offered by apt here?)"
  exit 1
fi
runner=()
if ! "$probe_dir/probe" 2>/dev/null; then
  if command -v qemu-i386 >/dev/null && qemu-i386 "$probe_dir/probe" 2>/dev/null; then
    runner=(qemu-i386)
  else
    echo "FAILED: the architecture $architecture builds 32-bit programs, but this kernel cannot run them and qemu-i386 cannot either"
    echo "(scripts/install_deps.sh installs qemu-user; is it offered by apt here?)"
    exit 1
  fi
fi

programs=$(programs_32)
cmake -S . -B build-m32 -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOLT_TESTS=OFF \
  "-DCMAKE_CXX_FLAGS=$M32_FLAGS" >/dev/null
cmake --build build-m32 -j "${ZOLT_JOBS:-$(nproc)}" --target $programs

# The files a preprocessor writes into the working and project directories,
# and those a solver writes into the project directory.
preprocessor_files() { echo "$1 MeshFile.Mes TimeList.Dat ELTYPE.DAT PLT3DI.DAT PLTXYI.DAT ../Plot2d.dat"; }
solver_files="ELTEMP.DAT CONTSS.DAT DISPLT.DAT THSTR.DAT THDIS.DAT THPWD.DAT Phase_Change_Info.out"

run=$(mktemp -d)
trap 'rm -rf "$probe_dir" "$run"' EXIT
export ZOLT_HOME="$run/home"
status_of() { tr -d ' \n' < "$ZOLT_HOME/QV/QVDATA/$1"; }
failures=0
checked=0

# Runs PROGRAM (32-bit) in the working directory WORK; its status file must
# hold 0 and each of FILES (relative to WORK, "../" for the project
# directory) equal the 64-bit program's copy at the same place under REF.
run_and_compare() {
  local program=$1 work=$2 ref=$3 status_file=$4
  shift 4
  local file
  for file in "$@"; do [ -f "$ref/$file" ] && rm -f "$work/$file"; done
  echo 9 > "$ZOLT_HOME/QV/QVDATA/$status_file"
  if ! (cd "$work" && "${runner[@]}" "$top/build-m32/bin/$program" >/dev/null 2>&1) \
      || [ "$(status_of "$status_file")" != "0" ]; then
    echo "FAILED: 32-bit $program on $example (status $(status_of "$status_file"))"
    cat "$work/MESSAGE.INP" 2>/dev/null || true
    failures=$((failures + 1))
    return
  fi
  for file in "$@"; do
    [ -f "$ref/$file" ] || continue
    if ! cmp -s "$ref/$file" "$work/$file"; then
      echo "DIFFERS: 32-bit $program on $example: $file"
      diff "$ref/$file" "$work/$file" | head -10 || true
      failures=$((failures + 1))
    fi
  done
  checked=$((checked + 1))
}

for ed in "${EDITIONS[@]}"; do
  deck_var="DECK_$ed" examples_var="EXAMPLES_$ed" pre_var="PREPROCESSORS_32_$ed" sol_var="SOLVERS_32_$ed"
  for example in ${!examples_var}; do
    [ -d "examples/$example" ] || continue
    rm -rf "$run/$example" && cp -r "examples/$example" "$run/"
    project=$(ls "$run/$example"/*.prj | head -1)
    if ! build/bin/zolt run "$project" >/dev/null 2>&1; then
      echo "FAILED: the 64-bit programs on $example"
      failures=$((failures + 1))
      continue
    fi
    work="$run/$example/work"
    ref="$run/$example.ref"
    mkdir -p "$ref/work"
    for file in $(preprocessor_files "${!deck_var}"); do
      [ -f "$work/$file" ] && cp "$work/$file" "$ref/work/$file"
    done
    for file in $solver_files; do
      [ -f "$run/$example/$file" ] && cp "$run/$example/$file" "$ref/$file"
    done
    for program in ${!pre_var}; do
      [ -x "build-m32/bin/$program" ] || continue
      run_and_compare "$program" "$work" "$ref/work" KURVO.DAT $(preprocessor_files "${!deck_var}")
    done
    cp "$ref/work/${!deck_var}" "$work/${!deck_var}"
    for program in ${!sol_var}; do
      [ -x "build-m32/bin/$program" ] || continue
      run_and_compare "$program" "$work" "$ref/work" ZOLTMS.DAT $(for f in $solver_files; do echo "../$f"; done)
    done
  done
done

if [ $failures -gt 0 ]; then
  echo "32-bit programs: $failures failure(s)"
  exit 1
fi
if [ $checked -eq 0 ]; then
  echo "32-bit programs: nothing was run"
  exit 1
fi
echo "32-bit programs (${runner[*]:-native}): $checked runs of $programs, each with status 0 and files identical to the 64-bit programs'"
