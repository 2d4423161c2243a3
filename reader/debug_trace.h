// The input reader's checkpoint trace.  A control file in the data
// directory's DEBUG folder holds a level and a stop value; with a level above
// 0 the trace file in the working directory receives a numbered line at every
// checkpoint up to the stop value, where it is closed for good.
#pragma once

#include "reader/edition.h"

namespace rzolt {

// Sets DEBUGC from the edition's control file, when it exists, and opens the
// trace file when the level is above 0.
void OPEN_DEBUG_FILE(const ReaderEdition& edition);

// Checkpoint PASS at depth DEPTH (1 main steps, 2 steps inside them).
// Written while the trace is open, the level reaches DEPTH and PASS does not
// exceed the stop value (single-precision comparison); the checkpoint equal
// to the stop value closes the trace.
void WDEBUG(float PASS, int DEPTH);

// The last line of a normal run, "Pass  End ", into a trace that is still
// open, and its closing.
void END_TRACE();

}  // namespace rzolt
