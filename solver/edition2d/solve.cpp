// The time-step loop of the 2D solver: the shared loop with the 2D hooks.
#include "solver/edition2d/solve.h"

#include <algorithm>
#include <cmath>

#include "solver/edition2d/assembly.h"
#include "solver/edition2d/boundary_chains.h"
#include "solver/edition2d/result_blocks.h"
#include "solver/pass_loads.h"
#include "solver/result_files.h"
#include "solver/run_data.h"

namespace zolt::edition2d {

namespace {

// What ADCON_2D takes of the model tables.
AssemblyTables assembly_tables(const ModelTables& m) {
    return {.IX = m.IX, .MATFN = m.MATFN, .XCON = m.XCON, .SPH = m.SPH, .RO = m.RO, .X = m.X, .Y = m.Y,
            .T_OLD = m.T_OLD, .T = m.T, .GHFUN = m.GHFUN, .DAAA = m.DAAA, .VOL = m.VOL, .A = m.A, .B = m.B};
}

// The 2D assembly set of one pass: the elements' conduction and capacity,
// then the pass's loads (heat generation, cooling pipes, the boundary node
// chains, the prescribed heat flows).  Each adds its loads to Q on every
// pass and its matrix terms to A and B on a re-forming pass.
void assemble(const MainValues& run, const ModelTables& m, LoopState& s) {
    ADCON_2D(s.NFIRST, SWITCHES.IPLANE, RUNCTL.NTFROWS, assembly_tables(m), s.KTIME);
    add_pass_loads(run, m, chain_terms);
}

// The depth a freezing element reaches: |Y| of a quadrilateral's fourth
// node, the largest |Y| of a triangle's nodes.
double frost_depth_of(const ModelTables& m, std::int32_t e) {
    if (m.IX(4, e) > 0) return std::abs(m.Y(m.IX(4, e)));
    double depth = 0.0;
    for (int slot = 1; slot <= 3; ++slot)
        if (m.IX(slot, e) > 0) depth = std::max(depth, std::abs(m.Y(m.IX(slot, e))));
    return depth;
}

// ..\Phase_Change_Info.out with the frost depth above the element times.
void write_phase_change(const ModelTables& m, const LoopState& s) { write_phase_change_info(m, s, true); }

}  // namespace

void freeze_and_thaw(const ModelTables& m, LoopState& s) {
    const double tnow = RUNCTL.TNOW;
    for (std::int32_t e = 1; e <= RUNCTL.NCONT; ++e) {
        if (NELTP(e) <= 0) continue;
        const double mean = element_mean(m.IX, m.T, e);
        if (m.TIME_FR(e) == 0.0 && mean < 0.0) {
            m.TIME_FR(e) = tnow;
            s.frost_depth = std::max(s.frost_depth, frost_depth_of(m, e));
        }
        if (PHASE.TTH1 <= tnow && tnow <= PHASE.TTH2 && m.TIME_TH(e) == 0.0 && m.TIME_FR(e) > 0.0 && mean > 0.0)
            m.TIME_TH(e) = tnow;
    }
}

const LoopHooks LOOP_2D = {
    .assemble = assemble,
    .element_results = ELEMTP,
    .node_results = NODETP,
    .freeze_and_thaw = freeze_and_thaw,
    .write_phase_change = write_phase_change,
};

void SOLVE(const MainValues& run, const ModelTables& m) { run_time_loop(run, m, LOOP_2D); }

}  // namespace zolt::edition2d
