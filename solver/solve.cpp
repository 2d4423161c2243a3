// Placeholder for the time-step loop so that the programs link and their
// run control can be tested: it returns at once.  The time-step loop's own
// solve.cpp replaces this file.
#include "solver/solve.h"

namespace zolt {

void SOLVE(const MainValues& /*run*/, const ModelTables& /*tables*/) {}

}  // namespace zolt
