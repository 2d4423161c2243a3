// The time-step loop: the solver's whole run from the first step to NSTEP,
// called once by the main program after the model is read and the work
// arrays exist.
#pragma once

#include "solver/run_data.h"
#include "solver/work_arrays.h"

namespace zolt {

// Runs the time-step loop.  `run` carries IBATCH, NEQ, NTIMF, NTEMF and
// MAXNODP of the main program (NTFROWS is RUNCTL's); `tables` every model
// table, the lists KFLOW, KTEMP, KHEAT and the band storage A, B, ASTEMP, AGRAD.
void SOLVE(const MainValues& run, const ModelTables& tables);

}  // namespace zolt
