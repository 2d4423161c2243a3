// The model reader: fills the model tables from the solver deck, from the
// first node record to the last boundary-face row, and derives NFLOW, NTEMP,
// NHEAT, MBAND and the element states NELTP.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/deck_reader.h"
#include "solver/work_arrays.h"

namespace zolt::edition3d {

// Reads the model.  `run` gives NTIMF, NTEMF and MAXNODP (NTFROWS is
// RUNCTL's); the IA4 and RA8 tables of `m` are written.
void DATIN(const MainValues& run, const ModelTables& m);

}  // namespace zolt::edition3d
