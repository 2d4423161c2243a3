// The 2D solver deck ZOT2IP.DAT, written in pass 2 in the new node numbering
// through the solver deck's record table: the shared steps with the 2D
// control, node, element and fluid records, the pipes without comment lines
// and the boundary node chains.
#include <algorithm>
#include <vector>

#include "preprocessor/debug.h"
#include "preprocessor/edition2d/main_program.h"
#include "preprocessor/solver_deck_steps.h"
#include "preprocessor/status.h"
#include "solver/deck_format.h"

namespace kurvo::edition2d {

void write_solver_deck(const ModelTables& t, const PassCounts& n, const DeckPassState& d) {
    using namespace solverdeck;
    const int unit = kDeckChannel;
    const DeckHead& h = d.head;
    const bool renumbered = d.accepted == 1;
    const SolverNumbering solver_node{renumbered, t.JNT};

    write_deck_record(unit, Title{.TITLE = h.title});
    write_deck_record(unit, ModelCtl2D{.IPLANE = h.INCORE, .NUMNP = n.NUMNP, .NCONT = n.NCONT,
                                       .IRENUM = d.accepted, .IBATCH = h.IBATCH, .IELTEMP = h.IELTEMP});
    write_run_control(unit, h, solver_node);
    write_pipe_control(unit, d);
    write_deck_record(unit, BoundCtl2D{.NMAT = d.NMAT, .NCONV = d.chains.NCONV, .MAXNODC = d.chains.MAXNODC});
    // A table stands in the deck only when it has both functions and rows;
    // the time-function counts say so, the temperature-function counts are
    // passed on as read.
    const bool time_table = d.NTIMF > 0 && d.NTROWS > 0;
    const bool temperature_table = d.NTEMF > 0 && d.NTFROWS > 0;
    write_deck_record(unit, TableCtl{.NTIMF = time_table ? d.NTIMF : 0, .NTROWS = time_table ? d.NTROWS : 0,
                                     .NTEMF = d.NTEMF, .NTFROWS = d.NTFROWS});
    write_times_and_lists(unit, t, d);

    write_nodes<NodeRec2D>(unit, t, n.NUMNP, renumbered);
    write_elements<ElementRec2D>(unit, t, n.NCONT, solver_node);
    write_properties<FluidRec2D>(unit, t, d, time_table ? d.NTROWS : 0, temperature_table ? d.NTFROWS : 0);
    write_pipes(unit, t, d, solver_node, false);
    WDEBUG(20.09f, 2);
    for (int chain = 1; chain <= d.chains.NCONV; ++chain) {
        write_deck_record(unit, ChainRec{.IDC = t.IDC(chain), .IDFNC = t.IDFNC(chain), .IDFNT = t.IDFNT(chain),
                                         .NODC = t.NODC(chain), .FMC = t.FMC(chain), .FMT = t.FMT(chain)});
        std::vector<std::int32_t> nodes(static_cast<std::size_t>(std::max(t.NODC(chain), 0)));
        for (std::size_t k = 0; k < nodes.size(); ++k) nodes[k] = solver_node(t.NODEC(static_cast<int>(k) + 1, chain));
        write_deck_record(unit, ChainNodes{.values = std::span<std::int32_t>(nodes)});
    }
    if (MAINP.build.edition.checkpoint_before_steps) WDEBUG(20.10f, 2);
    write_time_steps(unit, t, h.NDTV);
}

}  // namespace kurvo::edition2d
