// The solver's main program: the road of one run from the debug trace and
// the error file through the deck's control records, the sizing of the work
// arrays around the model reader and the memory check, the time-step loop,
// to the end status.
#pragma once

#include "solver/result_files.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"

namespace zolt::edition3d {

// Runs the whole solver for `edition` with work arrays sized as `capacity`
// says.  Never returns: every run ends through the platform's program end.
[[noreturn]] void ZOLTT3W(const Edition& edition, Capacity capacity);

// The 3D control records from MODEL_CTL to OFFSET_CTL: the shared ones of
// the road with the 3D model and boundary controls.
void read_control_records(MainValues& run);

// The corrections of the control values that follow the control records:
// MAXNODP and NTFROWS at least 1, NREFORM 1 under the three-level scheme and
// at least 1, no pipe-point reporting without pipes.
void correct_control_values(MainValues& run);

}  // namespace zolt::edition3d
