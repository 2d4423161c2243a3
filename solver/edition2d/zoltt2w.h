// The 2D solver's main program: the solver's road with the 2D deck header,
// its corrections, the 2D element layout and the 2D model reader.
#pragma once

#include "solver/run_data.h"
#include "solver/work_arrays.h"

namespace zolt::edition2d {

// File names, banner and trace labels of the 2D solver.
extern const Edition EDITION_2D;

// Runs the whole 2D solver with work arrays sized as `capacity` says.
// Never returns: every run ends through the platform's program end.
[[noreturn]] void ZOLTT2W(const Edition& edition, Capacity capacity);

// The 2D control records from MODEL_CTL to OFFSET_CTL: the shared ones of
// the road with the 2D model and boundary controls (IPLANE, the chains).
void read_control_records(MainValues& run);

// The corrections of the control values that follow the control records, in
// the 2D order: MAXNODP and MAXNODC at least 1, NREFORM 1 under the
// three-level scheme and at least 1, no pipe-point reporting without pipes;
// NTFROWS stays as read.  A deck without time functions has no time-table
// rows (its writer writes none), so NTROWS becomes 0 with NTIMF 0 and the
// run starts at time 0.
void correct_control_values(MainValues& run);

}  // namespace zolt::edition2d
