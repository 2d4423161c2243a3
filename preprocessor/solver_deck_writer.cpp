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

    // Nodes in the solver's numbering: record n holds the input node whose
    // new number is n.
    WDEBUG(20.01f, 2);
    const std::vector<std::int32_t> input_node = input_nodes(t, n.NUMNP, renumbered);
    for (int number = 1; number <= n.NUMNP; ++number) {
        const int k = input_node[number];
        write_deck_record(unit, NodeRec{.N = number, .ID = t.ID(k), .IDF = t.IDF(k), .X = t.X(k), .Y = t.Y(k),
                                        .Z = t.Z(k), .T = t.T(k), .CF = t.CF(k)});
    }
    WDEBUG(20.02f, 2);
    write_new_numbers(unit, t, n.NUMNP, renumbered);

    WDEBUG(20.03f, 2);
    for (int element = 1; element <= n.NCONT; ++element) {
        ElementRec rec;
        if (t.IELTYP(element) >= 1) {
            rec.M = element;
            for (int slot = 1; slot <= 8; ++slot) rec.I[slot - 1] = solver_node(t.IELEM(slot, element));
            rec.MATNO = t.IELEM(9, element);
            rec.IDH = t.IELEM(10, element);
            rec.ICVB = t.ICVB(element);
        } else {
            rec.M = -element;
        }
        write_deck_record(unit, rec);
    }
    write_element_types(t, n.NCONT);

    WDEBUG(20.04f, 2);
    write_materials(unit, t, d.NMAT);
    WDEBUG(20.05f, 2);
    write_fluid_sets<FluidRec>(unit, t, d.NPSET);
    WDEBUG(20.06f, 2);
    if (d.NTIMF > 0) write_time_function_rows(unit, t, d.NTROWS, d.NTIMF);
    WDEBUG(20.07f, 2);
    if (d.NTEMF > 0) write_temperature_function_rows(unit, t, d.NTFROWS, d.NTEMF);

    WDEBUG(20.08f, 2);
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
