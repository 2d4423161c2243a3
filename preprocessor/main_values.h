// The program-wide values of the preprocessor's main program: memory mode,
// neighbour bound, pass switch and the build's differences.  Each edition's
// main program sets them; the deck passes, the renumbering and the plot
// files read them.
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
inline MainValues MAINP;

}  // namespace kurvo
