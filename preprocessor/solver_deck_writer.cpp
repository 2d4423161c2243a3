// The 3D solver deck ZOT3IP.DAT, written in pass 2 in the new node numbering
// through the solver deck's record table, so that the solver reads exactly
// what is written here: the shared steps with the 3D control, node, element
// and fluid records, the pipes' comment lines and the convection rows.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/io.h"
#include "preprocessor/deck_passes.h"
#include "preprocessor/debug.h"
#include "preprocessor/main_values.h"
#include "preprocessor/solver_deck_steps.h"
#include "preprocessor/status.h"
#include "solver/deck_format.h"

namespace kurvo::edition3d {

void write_solver_deck(const ModelTables& t, const PassCounts& n, const DeckPassState& d) {
    using namespace solverdeck;
    const int unit = kDeckChannel;
    const DeckHead& h = d.head;
    const bool renumbered = d.accepted == 1;
    const SolverNumbering solver_node{renumbered, t.JNT};

    write_deck_record(unit, Title{.TITLE = h.title});
    write_deck_record(unit, ModelCtl{.INCORE = h.INCORE, .NUMNP = n.NUMNP, .NCONT = n.NCONT, .IRENUM = d.accepted,
                                     .IBATCH = h.IBATCH, .IELTEMP = h.IELTEMP});
    write_run_control(unit, h, solver_node);
    write_pipe_control(unit, d);
    write_deck_record(unit, BoundCtl{.NMAT = d.NMAT, .NumCVBS = d.NumCVBS});
    // Rows of time functions stand in the deck only when there are functions.
    const int ntrows = d.NTIMF > 0 ? d.NTROWS : 0;
    write_deck_record(unit, TableCtl{.NTIMF = d.NTIMF, .NTROWS = ntrows, .NTEMF = d.NTEMF, .NTFROWS = d.NTFROWS});
    write_times_and_lists(unit, t, d);

    write_nodes<NodeRec>(unit, t, n.NUMNP, renumbered);
    write_elements<ElementRec>(unit, t, n.NCONT, solver_node);
    write_properties<FluidRec>(unit, t, d, d.NTIMF > 0 ? d.NTROWS : 0, d.NTEMF > 0 ? d.NTFROWS : 0);
    write_pipes(unit, t, d, solver_node, true);
    WDEBUG(20.09f, 2);
    if (d.NumCVBS > 0) {
        write_deck_record(unit, CvbsComment{.text = std::string(kCvbsComment)});
        for (int k = 1; k <= d.NumCVBS; ++k) {
            CvbsRow row{.I_NO = k};
            for (int col = 1; col <= 8; ++col) row.CVBS[col - 1] = t.CVB_SORTED(col, k);
            write_deck_record(unit, row);
        }
    }
    if (MAINP.build.edition.checkpoint_before_steps) WDEBUG(20.10f, 2);
    write_time_steps(unit, t, h.NDTV);
}

}  // namespace kurvo::edition3d
