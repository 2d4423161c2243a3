#include "reader/plot_requests.h"

#include "reader/debug_trace.h"
#include "reader/model_groups.h"

namespace rzolt {

void DEFAULT_XYPLOT() {
    // The default x-y plot requests are built here as they are added.
}

void READ_PLOT_REQUESTS() {
    // Card groups 11 and 12 are read here as they are added; the first cycle
    // of card group 11 already writes the dimension file.
    WDEBUG(17.0f, 1);
    WRITE_KEYDIM();
}

void WRITE_PLOTI() {
    // The plot flags are written here as the plot-request groups are added.
}

}  // namespace rzolt
