#!/usr/bin/env bash
# The whole-run benchmark: a steel cube of 45 x 45 x 45 hexahedra (97,336
# nodes), its underside held at 100 C, its top cooled by air, 10 steps of
# 60 s with linear properties, the matrices re-formed every step.
#
#   bench/whole_run.sh BIN_DIR [DIR]
#
# builds the project in DIR (default: a new temporary directory), runs it once
# through BIN_DIR/zolt (input reader, preprocessor, solver), then runs the
# solver ZoltT3i alone RUNS more times (default 3) in the project's working directory and
# prints each run's wall time.  CUBE_SHUFFLE=SEED numbers the nodes at random
# (the same numbering for the same seed), for the preprocessor's renumbering:
# run BIN_DIR/KurvoT3i in the working directory to time it alone.  CUBE_ELEMENTS=N makes a cube of N elements a
# side instead, to try the script.  ZOLT_THREADS chooses the solver's threads (all
# processors when unset).  The solver needs about 2 GB of memory (3.1 GB
# with CUBE_SHUFFLE).
#
# To compare two builds, make one project with each and run the two solvers in
# turn; the result files of the two (CONTSS.DAT, THDIS.DAT, ...) must agree
# byte for byte.
#
# Targets, on all cores of the 8-core development machine: at most 25 s wall;
# peak memory at most 2.2 GB in the natural numbering and 3.6 GB with
# CUBE_SHUFFLE=1 (renumbered by KurvoT3i to a band of 3754), with the wall
# time no worse than when B was a full band.
#
# Whole ZoltT3i processes, before (B a full band; a re-forming pass listing
# its additions to A and B) and after (B and the fixed-temperature table
# stored by the model's couplings; K and C compared), in turn A B A B,
# medians of five pairs (three without reuse).  The machine was shared
# (load average 9-17), so the walls compare the two builds; they are not
# idle figures.  Result files byte-identical in every case:
#
#                                 before               after                after/before
#                                 wall     peak        wall     peak        wall    peak
#   natural, factors reused       20.0 s   3695 MiB    16.1 s   1820 MiB    0.80    0.49
#   natural, ZOLT_FACTOR_REUSE=0  77.4 s   3434 MiB    69.0 s   1784 MiB    0.89    0.52
#   CUBE_SHUFFLE=1, reused        68.3 s   6079 MiB    25.9 s   3007 MiB    0.37    0.49
#
# (/usr/bin/time's maximum resident set: 1,863,540 kB after against
# 3,783,476 kB natural, 3,079,540 kB against 6,225,088 kB shuffled.)  The
# idle machine gave before this change 7.47 s wall and 17.4 s CPU with the
# factors reused, 25.8 s and 137 s without.
#
# Of the default run's wall time about 2.8 s is BACKS (ten solutions, each a
# chain of dependent subtractions per equation, kept in their order so that
# the results keep their bits), about 2 s the one factorisation, and most
# of the rest the first touch of the 1.7 GB band of A.  With the nodes in
# random order the band is wider, and the capacity product, which used to
# read every band column some element couples, now reads an equation's 27
# couplings whatever their numbers.
set -euo pipefail
bin=$(cd "$1" && pwd)
dir=${2:-$(mktemp -d)}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$dir"
cd "$dir"
export ZOLT_HOME="$dir/home"
n=${CUBE_ELEMENTS:-45}  # elements a side (a smaller cube to try the script)

side=$(python3 -c "print($n / 100)")
python3 "$here/examples/plate/make_box.py" cube "$side" "$side" "$side" "$n" "$n" "$n" 20 >/dev/null
# The nodes of the underside (z = 0) are held at CF x f1 = 100 C.
awk 'BEGIN { nodes = 0 }
     /^Node cards/ { nodes = 1 }
     /^Element cards/ { nodes = 0 }
     nodes && NF == 8 && $1 ~ /^[0-9]+$/ && $6 == 0 { $2 = 1; $3 = 1; $8 = 100.0 }
     { print }' cube.msh > cube.msh.held && mv cube.msh.held cube.msh
if [ -n "${CUBE_SHUFFLE:-}" ]; then
  python3 - "$CUBE_SHUFFLE" cube.msh <<'PY'
import random, sys
seed, path = int(sys.argv[1]), sys.argv[2]
lines = open(path).read().split("\n")
at = {l.strip(): i for i, l in enumerate(lines) if l.strip() in ("Node cards", "Element cards")}
node_from, element_from = at["Node cards"] + 2, at["Element cards"] + 2
count = element_from - 2 - node_from
numbers = list(range(1, count + 1))
random.Random(seed).shuffle(numbers)  # node k becomes numbers[k - 1]
nodes = [l.split() for l in lines[node_from:node_from + count]]
for f in nodes:
    f[0] = str(numbers[int(f[0]) - 1])
nodes.sort(key=lambda f: int(f[0]))
lines[node_from:node_from + count] = [" ".join(f) for f in nodes]
for i in range(element_from, len(lines)):
    f = lines[i].split()
    if len(f) == 11:
        lines[i] = " ".join([f[0]] + [str(numbers[int(v) - 1]) if v != "0" else v for v in f[1:9]] + f[9:])
open(path, "w").write("\n".join(lines))
PY
fi
elements=$(python3 -c "print(' '.join(str(e) for e in range(1 + $n * $n * ($n - 1), 1 + $n ** 3)))")

cat > cube.prj <<'PRJ'
* Steel cube held below, cooled above: the whole-run benchmark
Mesh file
cube.msh
Model file
cube.mod
Plot-request file
cube.plt
PRJ
cat > cube.plt <<'PLT'
* No plots
* 11.1  no mesh or contour plots
0
* 12.1  no x-y plots of our own
0
PLT
{
  echo "Steel cube held at 100 C below, cooled by air above"
  echo "* 2.1  INCORE  (not used)  IBATCH  IELTEMP  (not used)"
  echo "1 0 0 0 0"
  echo "* 3.1  NSTEP  NREFORM  MAXITER  (not used)  TOLER  IRANGE  INODCK  RELAX"
  echo "10 1 1 0 0.001 0 0 1.0"
  echo "* 3.2  ISCHEME  TETA"
  echo "0 1.0"
  echo "* 3.2.1  IDT  DT (s)"
  echo "0 60.0"
  echo "* 5.1  number of elements"
  echo "$((n * n * n))"
  echo "* 5.2.1  number of materials"
  echo "1"
  echo "Steel"
  echo "* 5.2.2.2  M  MATFN  XCON  SPH  RO  HLAT(1..3)"
  echo "1 0 50.0 500.0 7800.0 0.0 0.0 0.0"
  echo "* 9.1.1  pipe fluid sets"
  echo "0"
  echo "* 9.2.1  pipes"
  echo "0"
  echo "* 9.3.1  surface groups"
  echo "1"
  echo "Top: convection to air, h = 10 W/(m2 K), 20 C"
  echo "* 9.3.2.2-1  type (1: convection)  function a  function b  face  elements"
  echo "1 1 1 5 $((n * n))"
  echo "* 9.3.2.2-2  h  air temperature"
  echo "10.0 20.0"
  echo "$elements" | tr ' ' '\n' | paste -d' ' - - - - - - - - - -
  echo "* 9.4.1  time functions  rows: function 1 is 1.0 at all times"
  echo "1 2"
  echo "0.0 1.0"
  echo "1.0E9 1.0"
  echo "* 9.5.1  temperature functions  rows"
  echo "0 0"
  echo "* 10.1  history interval (steps)"
  echo "1"
  echo "* 10.2.1  history elements"
  echo "1"
  echo "1"
  echo "* 10.3.1  history nodes"
  echo "1"
  echo "1"
  echo "* 10.4.1  output times (s)"
  echo "1"
  echo "600.0"
} > cube.mod

"$bin/zolt" run "$dir/cube.prj" > "$dir/zolt.console" 2>&1 || { tail -20 "$dir/zolt.console"; exit 1; }
echo "project in $dir; first run done"
for run in $(seq 1 "${RUNS:-3}"); do
  start=$(date +%s.%N)
  (cd "$dir/work" && "$bin/ZoltT3i" > "$dir/solver.console" 2>&1)
  end=$(date +%s.%N)
  echo "ZoltT3i run $run: $(echo "$end - $start" | bc) s wall"
done
