#!/usr/bin/env bash
# Builds the programs and runs the example model end to end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOLT_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/bin/zolt ] && [ -x build/bin/ZoltT3i ] && [ -x build/bin/RzoltT3 ] && [ -x build/bin/KurvoT3i ]; then
  # Run a copy, so that the results and scratch files stay out of the sources.
  rm -rf build/example-run && mkdir -p build/example-run
  cp -r examples/slab build/example-run/
  ZOLT_HOME="${ZOLT_HOME:-$PWD/build/zolt-home}" build/bin/zolt run build/example-run/slab/slab.prj
  echo "The results are in build/example-run/slab/ (CONTSS.DAT: element temperatures, DISPLT.DAT: nodal temperatures and heat flux)."
  exit 0
fi
echo "The end-to-end runner is not built yet; the programs built so far:"
ls build/bin 2>/dev/null || true
