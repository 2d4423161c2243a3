// The preprocessor's main program: memory mode, banner, debug set-up,
// dimension file, work arrays, and the two deck passes with the arrays the
// renumbering released created again between them.
#pragma once

#include <cstdint>

#include "preprocessor/edition.h"

namespace kurvo {

// Program-wide values of the main program.
struct MainValues {
    int IDMAL = 1;                           // memory mode: 0 releases arrays for the renumbering
    std::int64_t MTOTL = kNeighbourBound;    // neighbour entries the renumbering may keep in memory
    int IPASS = 0;                           // 0 in pass 1, 1 from the end of pass 1 on
    int NDTV = 0;                            // 3.2.2-1 count, recounted by the deck passes
    Build build{};                           // the build's differences
};
extern MainValues MAINP;

// Runs the preprocessor of `build`; returns after pass 2 (exit status 0);
// every other end is a stop inside the routines it calls.
void KURVO_MAIN(const Build& build);

}  // namespace kurvo
