// The plot-command step.  Card group 11 is a sequence of requests, each
// opened by its request type; type 0 ends the group.  No request type is
// taken yet: any other type ends the run as a request that is not available.
#include "preprocessor/plot_commands.h"

#include <string>

#include "platform/io.h"
#include "preprocessor/dialog.h"
#include "preprocessor/status.h"

namespace kurvo {

void WPLTFL(int /*icode*/, int /*numnp*/, int /*ncont*/, int /*ntime*/, platform::View1<float> /*times*/,
            int /*jcode*/, int /*nmat*/) {
    constexpr int kCardDeck = 5;
    for (;;) {
        int nptype = 0;
        platform::read_list(kCardDeck, nptype);
        if (nptype == 0) return;
        platform::write_list(kDeckChannel, "************ ERROR IN THE USER INPUT *************");
        platform::write_list(kDeckChannel, " NPTYPE =", nptype, " IS NOT AVAILABLE");
        DODIALOG2(kDeckChannel, 2);
        stop_with_error_status(kInputErrorStop);
    }
}

}  // namespace kurvo
