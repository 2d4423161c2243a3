// The 3D preprocessor's main program: memory mode, banner, debug set-up,
// dimension file, work arrays, and the two deck passes with the arrays the
// renumbering released created again between them.
#pragma once

#include "preprocessor/edition.h"
#include "preprocessor/main_values.h"

namespace kurvo::edition3d {

// Runs the preprocessor of `build`; returns after pass 2 (exit status 0);
// every other end is a stop inside the routines it calls.
void KURVO_MAIN(const Build& build);

}  // namespace kurvo::edition3d
