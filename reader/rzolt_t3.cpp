#include "reader/rzolt_t3.h"

#include "platform/io.h"
#include "reader/model_cards.h"
#include "reader/model_groups.h"
#include "reader/plot_requests.h"
#include "reader/reader_state.h"
#include "reader/run.h"

namespace rzolt::edition3d {

void RZOLT_T3(const ReaderEdition& edition) {
    START_RUN(edition);

    FILES.mode = READ_MODE();
    FILES.project = FILES.mode == 1 ? ASK_PROJECT_NAME() : READ_TFNAME();
    OPEN_RUN_FILES();

    // Model passes: a second pass follows only after short-form element
    // cards that marked nodes, so that the deck carries the marks.
    for (PASSCTL.IPASS = 0;;) {
        if (PASSCTL.IPASS == 1) START_SECOND_PASS();
        const ModelPassEnd pass_end = READ_MODEL_PASS(edition);
        if (pass_end != ModelPassEnd::ShortElements) break;
        ++PASSCTL.IPASS;
        if (!(PASSCTL.IPASS == 1 && PASSCTL.NMARK > 0)) break;
    }

    READ_GROUPS_9_10();

    platform::close_channel(CH_CARDS);
    platform::open_channel(CH_CARDS, "TEMPPOST.TMP", platform::OpenMode::Old);
    DEFAULT_XYPLOT();
    PLOTFL.IPLT2D = 0;
    PLOTFL.IPLTXY = 0;
    READ_PLOT_REQUESTS(edition);

    END_RUN();
}

}  // namespace rzolt::edition3d
