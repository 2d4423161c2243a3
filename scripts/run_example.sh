#!/usr/bin/env bash
# Builds the programs and runs the example model end to end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOLT_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/bin/zolt ] && [ -x build/bin/ZoltT3i ] && [ -x build/bin/RzoltT3 ] && [ -x build/bin/KurvoT3i ]; then
  exec build/bin/zolt run examples/slab/slab.prj
fi
echo "The end-to-end runner is not built yet; the programs built so far:"
ls build/bin 2>/dev/null || true
