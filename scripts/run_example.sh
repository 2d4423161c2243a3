#!/usr/bin/env bash
# Builds the programs and runs one example end to end on a copy, in
# build/example-run/<example>/: the slab, or the example named (any folder of
# examples/, of either edition).  It builds in build/ with the settings of
# the test command, only the programs a run needs.
set -euo pipefail
cd "$(dirname "$0")/.."
example=${1:-slab}
[ -d "examples/$example" ] || { echo "no example $example in examples/" >&2; exit 2; }
source scripts/programs.sh
bash scripts/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLT_TESTS=ON >/dev/null
cmake --build build -j "${ZOLT_JOBS:-$(nproc)}" --target $(runner_programs)
# Run a copy, so that the results and scratch files stay out of the sources.
rm -rf "build/example-run/$example" && mkdir -p build/example-run
cp -r "examples/$example" build/example-run/
project=$(ls "build/example-run/$example"/*.prj | head -1)
ZOLT_HOME="${ZOLT_HOME:-$PWD/build/zolt-home}" build/bin/zolt run "$project"
echo "The results are in build/example-run/$example/ (CONTSS.DAT: element temperatures, DISPLT.DAT: nodal temperatures and heat flux; its README says what to look at)."
