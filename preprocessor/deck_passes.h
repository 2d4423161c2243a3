// KURVO, the deck routine: pass 1 reads the normalised card deck up to the
// element records and renumbers the nodes; pass 2 reads the whole deck again.
#pragma once

#include "preprocessor/work_arrays.h"

namespace kurvo {

// Counts the main program passes by reference; KURVO replaces NUMNP and NCONT
// with the largest node and element number it reads.
struct PassCounts {
    int NUMNP = 0, NELTOT = 0, NCONT = 0, NPIPE = 0, MAXNODP = 0, NTIMF = 0, NTEMF = 0;
};

void KURVO(const ModelTables& tables, PassCounts& counts);

}  // namespace kurvo
