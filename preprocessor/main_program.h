// The preprocessor's main program, one road for both editions: memory mode,
// banner, debug set-up, dimension file, work arrays, and the two deck passes
// with the arrays the renumbering released created again between them.
#pragma once

#include "preprocessor/deck_passes.h"
#include "preprocessor/edition.h"
#include "preprocessor/main_values.h"

namespace kurvo {

// Runs the preprocessor of `build` with its edition's `hooks`; returns after
// pass 2 (exit status 0); every other end is a stop inside the routines it
// calls.
void KURVO_MAIN(const Build& build, const PassHooks& hooks);

}  // namespace kurvo

namespace kurvo::edition3d {

inline void KURVO_MAIN(const Build& build) { kurvo::KURVO_MAIN(build, kPassHooks); }

}  // namespace kurvo::edition3d
