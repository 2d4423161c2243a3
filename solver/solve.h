// The time-step loop of the 3D solver: the solver's whole run from the first
// step to NSTEP, called once by the main program after the model is read and
// the work arrays exist.  The acceptance tests and the integration scheme it
// shares with the 2D loop are in time_loop.h.
#pragma once

#include "solver/run_data.h"
#include "solver/time_loop.h"
#include "solver/work_arrays.h"

namespace zolt::edition3d {

// Runs the time-step loop.  `run` carries IBATCH, NEQ, NTIMF, NTEMF and
// MAXNODP of the main program (NTFROWS is RUNCTL's); `tables` every model
// table, the lists KFLOW, KTEMP, KHEAT and the band storage A, B, ASTEMP, AGRAD.
void SOLVE(const MainValues& run, const ModelTables& tables);

}  // namespace zolt::edition3d
