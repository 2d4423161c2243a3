#!/usr/bin/env bash
# Builds the programs and runs the slab example end to end on a copy, in
# build/example-run/slab/.  It builds in build/ with the settings of the
# test command, only the programs a run needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/programs.sh
bash scripts/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLT_TESTS=ON >/dev/null
cmake --build build -j "${ZOLT_JOBS:-$(nproc)}" --target $(runner_programs)
# Run a copy, so that the results and scratch files stay out of the sources.
rm -rf build/example-run && mkdir -p build/example-run
cp -r examples/slab build/example-run/
ZOLT_HOME="${ZOLT_HOME:-$PWD/build/zolt-home}" build/bin/zolt run build/example-run/slab/slab.prj
echo "The results are in build/example-run/slab/ (CONTSS.DAT: element temperatures, DISPLT.DAT: nodal temperatures and heat flux)."
