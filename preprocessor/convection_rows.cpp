// Card group 9.3 of the 3D deck: the convection groups, expanded into one
// element-face row per listed element and sorted by element for the solver
// deck.
#include <algorithm>

#include "platform/io.h"
#include "preprocessor/debug.h"
#include "preprocessor/deck_passes.h"
#include "preprocessor/main_values.h"
#include "preprocessor/sorting.h"
#include "preprocessor/status.h"

namespace kurvo::edition3d {

namespace {
constexpr int kConvectionRowLimit = 11110;
}

void read_convection_rows(const ModelTables& t, PassCounts& n) {
    for (int element = 1; element <= n.NCONT; ++element) t.ICVB(element) = 0;
    const int groups = read_convection_count(kCardDeckChannel);
    if (groups >= 1 || MAINP.build.checkpoint_13_always) WDEBUG(13.0f, 1);
    DECKP.NumCVBS =
        read_convection(kCardDeckChannel, groups, t.CVB_ELEMENTS, t.CVB_ROWS, n.NCONT, DECKP.last_title);
    if (DECKP.NumCVBS > kConvectionRowLimit) {
        platform::write_list(kDeckChannel, " NumCVBS exceeds Maximum value of 11110 ");
        stop_with_error_status(430);
    }
    if (groups >= 1) {
        WDEBUG(13.01f, 2);
        SORTDATA(t.CVB_ROWS, t.CVB_SORTED, t.ICVB, 9, DECKP.NumCVBS, n.NCONT, 1, 0);
    }
}

}  // namespace kurvo::edition3d
