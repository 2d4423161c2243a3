// gfortran as the oracle of how a Fortran program lays its output out: the
// format tests and the tests of the programs' trace lines build a small
// Fortran program that writes the same values and compare its output with
// ours byte for byte.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Compiles the Fortran program `source` with gfortran in a fresh directory
// holding `files` (name, contents) and runs it there.  True with its
// standard output in `output`; false with the compiler's or the run's
// complaints in it.
bool run_gfortran(const std::string& source, std::string& output,
                  const std::vector<std::pair<std::string, std::string>>& files = {});

}  // namespace testsupport
