// The time-step loop of the 3D solver: the shared loop (time_loop.h) with the
// 3D assembly set, result blocks, freeze and thaw rule and phase-change file.
#include "solver/solve.h"

#include "solver/core/assembly.h"
#include "solver/core/boundary_faces.h"
#include "solver/pass_loads.h"
#include "solver/result_blocks.h"
#include "solver/result_files.h"

namespace zolt::edition3d {

namespace {

// The boundary terms of the 3D edition: its element faces.
void face_terms(const MainValues& run, const ModelTables& m) { FLOW_CONV(m, run.NEQ, run.NTIMF); }

// The 3D assembly set: the element assembly, then the pass's loads.
void assemble(const MainValues& run, const ModelTables& m, LoopState& s) {
    ADCON_3D(s.NFIRST, SWITCHES.INCORE, RUNCTL.NTFROWS, m, s.KTIME);
    add_pass_loads(run, m, face_terms);
}

// The freeze and thaw times of every element inside their windows: the
// freeze time once, at a crossing from at or above 0 to below 0 between the
// previous and the current solution; the thaw time at every crossing back,
// so that the latest remains.
void freeze_and_thaw(const ModelTables& m, LoopState&) {
    const double tnow = RUNCTL.TNOW;
    for (std::int32_t e = 1; e <= RUNCTL.NCONT; ++e) {
        const double TN = active_element_mean(m.IX, m.T, e);
        const double TO = active_element_mean(m.IX, m.T_OLD, e);
        if (m.TIME_FR(e) == 0.0 && PHASE.TFR1 <= tnow && tnow <= PHASE.TFR2 && TO >= 0.0 && TN < 0.0)
            m.TIME_FR(e) = tnow;
        if (PHASE.TTH1 <= tnow && tnow <= PHASE.TTH2 && TO < 0.0 && TN >= 0.0) m.TIME_TH(e) = tnow;
    }
}

// ..\Phase_Change_Info.out: every element's freeze and thaw times.
void write_phase_change(const ModelTables& m, const LoopState& s) { write_phase_change_info(m, s, false); }

constexpr LoopHooks kLoop3D = {
    .assemble = assemble,
    .element_results = ELEMTP,
    .node_results = NODETP,
    .freeze_and_thaw = freeze_and_thaw,
    .write_phase_change = write_phase_change,
};

}  // namespace

void SOLVE(const MainValues& run, const ModelTables& m) { run_time_loop(run, m, kLoop3D); }

}  // namespace zolt::edition3d
