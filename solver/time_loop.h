// The time-step loop both editions run: it advances time step by step; each
// step makes one or more passes.  A pass writes the step's outputs (on its
// first pass), assembles the band matrices and the load vector through the
// edition's assembly set, combines them by the integration scheme, imposes
// the prescribed temperatures, solves, relaxes, and decides whether the step
// is accepted (CKRANGE, CONVCK).  The band matrices are rebuilt and factored
// only every NREFORM passes; new time steps are read from the solver deck as
// the run advances.  The loop is cut into named steps; an edition runs them
// with its own hooks (LoopHooks).  Also the record of a pass that tests watch
// the loop's schedule through.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/view.h"
#include "solver/core/band_solver.h"
#include "solver/core/model_tables.h"
#include "solver/work_arrays.h"

namespace zolt {

// Convergence test of pass ITER over the first N nodes (only those flagged
// in NRLIST when INODCK is set): ICONV := 1 when the relative change of T
// (TOL > 0) or its largest change (TOL <= 0) is within |TOL|, else 0.
// Never accepts when MAXIT <= 1; writes one trace line per decision.
void CONVCK(std::int32_t N, platform::View1<double> T, platform::View1<double> T_OLD, std::int32_t ITER,
            std::int32_t MAXIT, double TOL, std::int32_t& ICONV);

// Iteration ranges: IOUT := 1 when the pass of step ISTEP at TIME is to be
// accepted without a convergence test (outside every range of ITCTL), 0
// when it is to be tested.
void CKRANGE(std::int32_t ISTEP, double TIME, std::int32_t& IOUT);

// The integration scheme of one pass, on the assembled K (in A), C (in B)
// and F (in Q).  Two-level (THREE_LEVEL false): A := C/DT + K, B := C/DT,
// Q += B T.  Three-level: Q += (-K/3) T, then A := C/DTS + K/3,
// B := C/DTS - K/3, Q += B T_OLD.  The matrices change only when IFORM is 1.
// T and T_OLD are the temperatures at the start of the step and of the step
// before it, whichever pass of the step this is.  A is a band; B is stored
// by the model's couplings, which hold every coupling of K and C.
void INTEGRATION_SCHEME(bool THREE_LEVEL, std::int32_t IFORM, double DT, double DTS, BandView A, BandView B,
                        platform::View1<double> Q, platform::View1<double> T, platform::View1<double> T_OLD,
                        std::int32_t NEQ, std::int32_t MBAND);

// The listed history elements (OUTLST.NHPRT) that an element-history report
// writes, in order: those met by a walk over 1..NCONT; a listed number that
// is not larger than every one before it is skipped.
std::vector<std::int32_t> HISTORY_ELEMENTS(std::int32_t NCONT);

// What one pass did, for tests of the loop's schedule: the loop state at the
// end of the pass and the outputs made at its start.
struct PassRecord {
    std::int32_t NNN = 0, ITER = 0, ISTOP = 0, IFORM = 0;  // IFORM of this pass
    bool factored = false;  // A was built and factored (not kept from before)
    double TNOW = 0.0, DT = 0.0;                            // DT at the end of the pass
    bool element_history = false;  // THSTR.DAT report
    bool element_results = false;  // CONTSS.DAT block
    bool node_history = false;     // THDIS.DAT report
    bool heat_report = false;      // THPWD.DAT report
    bool node_results = false;     // DISPLT.DAT block
};
// Called at the end of every pass while set (empty: none).
void set_pass_observer(std::function<void(const PassRecord&)> observer);

// Called once with the model tables as the model reader left them, before
// the loop's first pass, while set (empty: none).
void set_loop_start_observer(std::function<void(const ModelTables&)> observer);

// Hands the record of a finished pass to the observer, when one is set.
void report_pass(const PassRecord& record);

// ---- The loop ---------------------------------------------------------------------------

// What the band matrix A was last factored from, when that was a two-level
// re-forming pass: the matrices K and C its assembly built, by the model's
// couplings, and the step length.  A re-forming pass whose assembly builds
// the same K and C to the bit, at the same step length, would build A and
// B to the bit as they are, so A's factors and B are kept instead.
struct FactorRecord {
    std::vector<double> a, b;            // K and C that A and B were built from
    std::vector<double> next_a, next_b;  // those of the pass being assembled
    bool factored = false;               // A holds the factors of the matrix of a, b and dt
    double dt = 0.0;
};

// Everything the loop keeps from pass to pass.
struct LoopState {
    std::int32_t NNN = 0, ITER = 0, ISTOP = 0, NFIRST = 0, KTIME = 0;
    std::int32_t reform_count = 0;
    std::int32_t dt_count = 0;
    std::int32_t dt_records = 0;    // DT_REC records read
    double step_dt = 0.0;           // the length of the current step, which advanced TNOW
    double previous_step_dt = 0.0;  // and of the step before it
    bool history_gate = true;
    std::int32_t history_count = 0;
    std::int32_t next_element_output = 1;  // CONTSS.DAT
    std::int32_t next_node_output = 1;     // DISPLT.DAT
    double DELQT = 0.0;
    double report_interval = 0.0;
    bool report_header_written = false;
    double last_history_time = 0.0;
    std::int32_t next_progress_mark = 10;
    std::int32_t progress_interval = 1;
    std::int32_t progress_count = 0;
    // The per-material report values of both report streams, and the
    // materials of the THPWD.DAT header.
    std::vector<double> gtpde_store;
    platform::View2<double> GTPDE;
    std::vector<std::int32_t> LISTHG;
    // The temperatures at the start of the current step and of the step
    // before it.  Every pass of a step integrates from them over the step's
    // own length, so a repeated pass refines the step with properties and
    // loads of the latest temperatures instead of advancing the clock once
    // more; a step of one pass sees exactly the temperatures of the pass
    // before.
    std::vector<double> tstep_store, tstep_old_store;
    platform::View1<double> TSTEP, TSTEP_OLD;
    // The largest depth a freezing element has reached (kept by the 2D
    // freeze rule; the 3D rule leaves it at 0).
    double frost_depth = 0.0;
    // The record of the last factorisation, and whether this re-forming
    // pass keeps its factors.
    FactorRecord factors;
    bool keep_factors = false;
};


// What an edition puts into the shared loop: its assembly set, its result
// blocks with their gradients, its freeze and thaw rule and its phase-change
// result file.
struct LoopHooks {
    // The pass's terms into A, B and Q (cleared before): element matrices,
    // heat generation, pipes, boundary terms, prescribed flows.
    void (*assemble)(const MainValues& run, const ModelTables& m, LoopState& s);
    // The CONTSS.DAT block of an output time, which also sums the nodal
    // gradients into AGRAD and NGRAD (cleared before).
    void (*element_results)(double TT, std::int32_t NCONT, const ModelTables& m, std::int32_t IU);
    // The DISPLT.DAT block from those sums.
    void (*node_results)(std::int32_t NUMNP, double TNOW, std::int32_t IU, const ModelTables& m);
    // The freeze and thaw times after a step's single or accepted pass (NPC >= 1).
    void (*freeze_and_thaw)(const ModelTables& m, LoopState& s);
    // ..\Phase_Change_Info.out at the end of the run (NPC >= 1).
    void (*write_phase_change)(const ModelTables& m, const LoopState& s);
};

// The named steps of one run of the loop, in their order.
// Start of the run: T_OLD, the node and element lists, the cleared volumes
// and phase-change times, GHFUN, the start time and the loop's stores.
void start_time_loop(const MainValues& run, const ModelTables& m, LoopState& s);
// 1-2: the pass count; a new step advances TNOW and, from the second step
// on, writes the step line and the progress line.
void begin_pass(const MainValues& run, const ModelTables& m, LoopState& s);
// 3-8: the outputs of a step's first pass, in their order.
void first_pass_outputs(const ModelTables& m, LoopState& s, const LoopHooks& hooks, PassRecord& record);
// Clears Q, and A and B on a re-forming pass.
void clear_pass_matrices(const MainValues& run, const ModelTables& m);
// 9: the edition's assembly set on cleared matrices.  A two-level re-forming
// pass assembles K and C by the model's couplings and compares them with
// those of the last factorisation: equal at the same step length, it keeps
// the factors (s.keep_factors); else A and B are built from them.
void assemble_pass(const MainValues& run, const ModelTables& m, LoopState& s, const LoopHooks& hooks);
// Whether re-forming passes may keep the factors of an equal matrix (on by
// default; ZOLT_FACTOR_REUSE=0 in the environment turns it off).  Results
// are the same to the bit either way.
void set_factor_reuse(bool on);
// 10-12: integration scheme, prescribed temperatures, factorisation and
// solution, relaxation, and the stop of a temperature that is not finite.
// A pass that keeps the factors (s.keep_factors) only adds the capacity
// term to Q, moves the prescribed temperatures with the remembered
// couplings and solves.
void solve_pass(const MainValues& run, const ModelTables& m, LoopState& s, std::int32_t IFORM);
// 13-15: acceptance, freeze and thaw times, pipe fluid temperatures.
void accept_pass(const MainValues& run, const ModelTables& m, LoopState& s, const LoopHooks& hooks);
// 17-18: the next time step at a time-step event, and re-forming.
void next_pass_controls(LoopState& s);
// The end records after the last pass.
void end_of_run(const ModelTables& m, const LoopState& s, const LoopHooks& hooks);

// ..\Phase_Change_Info.out on its channel: with FROST_DEPTH the deepest
// frost first, then every element's freeze and thaw times.
void write_phase_change_info(const ModelTables& m, const LoopState& s, bool FROST_DEPTH);

// The whole loop of an edition: passes until the single pass of step NSTEP.
void run_time_loop(const MainValues& run, const ModelTables& m, const LoopHooks& hooks);

}  // namespace zolt
