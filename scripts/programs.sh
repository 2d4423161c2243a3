# The programs of each edition and the example models they run on, in one
# place for the set-up scripts.  An edition is one line of each list below;
# a program that is not built yet is skipped where it is used.
#
# EDITIONS                 the editions built here
# READER_<ed>              the input reader
# PREPROCESSOR_<ed>        the preprocessor the runner uses (64-bit)
# SOLVER_<ed>              the solver the runner uses (64-bit)
# PREPROCESSORS_32_<ed>    the preprocessors also built as 32-bit programs
# SOLVERS_32_<ed>          the solvers also built as 32-bit programs
# DECK_<ed>                the solver deck the preprocessor writes
# EXAMPLES_<ed>            the examples/ folders of the edition's models

EDITIONS=(3d 2d)

READER_3d=RzoltT3
PREPROCESSOR_3d=KurvoT3i
SOLVER_3d=ZoltT3i
PREPROCESSORS_32_3d="KurvoT3i"
SOLVERS_32_3d="ZoltT3x ZoltT3i ZoltT3L"
DECK_3d=ZOT3IP.DAT
EXAMPLES_3d="slab block freeze plate"
EXAMPLES_2d="wall frost quench"

READER_2d=RzoltT2
PREPROCESSOR_2d=KurvoT2i
SOLVER_2d=ZoltT2i
PREPROCESSORS_32_2d="KurvoT2i"
SOLVERS_32_2d="ZoltT2x ZoltT2i ZoltT2L"
DECK_2d=ZOT2IP.DAT

# Every program the runner needs, over all editions.
runner_programs() {
  local ed list="zolt"
  for ed in "${EDITIONS[@]}"; do
    local r="READER_$ed" p="PREPROCESSOR_$ed" s="SOLVER_$ed"
    list="$list ${!r} ${!p} ${!s}"
  done
  echo "$list"
}

# Every program built as a 32-bit program, over all editions.
programs_32() {
  local ed list=""
  for ed in "${EDITIONS[@]}"; do
    local p="PREPROCESSORS_32_$ed" s="SOLVERS_32_$ed"
    list="$list ${!p} ${!s}"
  done
  echo $list
}

# The compiler flags of the 32-bit builds: x86 programs with SSE2
# arithmetic, as the 64-bit programs compute.
M32_FLAGS="-m32 -msse2 -mfpmath=sse"

# The machine's architecture as Debian names it (amd64, i386, arm64, ...).
machine_architecture() {
  dpkg --print-architecture 2>/dev/null || uname -m
}

# What the architecture offers for the 32-bit builds: "g++-multilib" where
# the 64-bit compiler builds them with that package (amd64, x86_64), "native"
# where the compiler's own programs are 32-bit x86 programs (i386, i686), and
# nothing where the architecture has no 32-bit x86 builds (arm64, ...).
m32_offer() {
  case "$1" in
    amd64 | x86_64) echo g++-multilib ;;
    i386 | i486 | i586 | i686) echo native ;;
    *) echo "" ;;
  esac
}
