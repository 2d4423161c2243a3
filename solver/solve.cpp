// The time-step loop of the 3D solver.  SOLVE advances time step by step;
// each step makes one or more passes.  A pass writes the step's outputs (on
// its first pass), assembles the band matrices and the load vector through
// the thermal core, combines them by the integration scheme, imposes the
// prescribed temperatures, solves, relaxes, and decides whether the step is
// accepted (CKRANGE, CONVCK).  The band matrices are rebuilt and factored
// only every NREFORM passes; new time steps are read from the solver deck as
// the run advances.  At the end the freeze and thaw times are written.
#include "solver/solve.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/format.h"
#include "platform/io.h"
#include "solver/core/assembly.h"
#include "solver/core/band_solver.h"
#include "solver/core/boundary_faces.h"
#include "solver/core/constants.h"
#include "solver/core/cooling_pipes.h"
#include "solver/core/heat_generation.h"
#include "solver/core/nodal_loads.h"
#include "solver/eltemp_format.h"
#include "solver/result_blocks.h"
#include "solver/result_files.h"
#include "solver/deck_format.h"
#include "solver/deck_reader.h"
#include "solver/status_files.h"

namespace zolt::edition3d {

namespace {

constexpr int kPhaseChangeOut = 77;

// A list-directed write into a trace line.
template <class... Args>
std::string list_line(const Args&... args) {
    const platform::OutItem items[] = {platform::detail::out_item(args)...};
    return platform::fmt::list_directed(items);
}

// Mean of V over the nodes of element e when the element is active; 0
// otherwise.
double active_mean(const ModelTables& m, platform::View1<double> V, std::int32_t e) {
    return NELTP(e) > 0 ? element_mean(m.IX, V, e) : 0.0;
}

// An output time's window: 0.9999 TIME <= TNOW <= 1.0001 TIME.
bool within_window(double tnow, double time) { return OUTPUT_TIME_LOW * time <= tnow && tnow <= OUTPUT_TIME_HIGH * time; }
bool past_window(double tnow, double time) { return tnow > std::max(OUTPUT_TIME_LOW * time, OUTPUT_TIME_HIGH * time); }

// The next output index of a first pass: entries whose window TNOW has
// already passed are skipped, so that a time no step meets does not hold
// back the later ones.  True when TNOW lies in the window of the entry.
bool output_time_met(std::int32_t& index, double tnow) {
    while (index <= OUTLST.NTIME && past_window(tnow, OUTLST.TIME(index))) ++index;
    return index <= OUTLST.NTIME && within_window(tnow, OUTLST.TIME(index));
}

// The fixed text block of the THPWD.DAT header.
constexpr std::array<const char*, 29> kHeatReportBlock = {
    "*                                       ", "  Mulication Factors :                  ",
    "  Time                                  ", "    1.0                                 ",
    "  Temperature                           ", "    1.0                                 ",
    "  Power Density                         ", "    0.27778                             ",
    "  Total Energy                          ", "    1.0e-06                             ",
    "*                                       ", "   First Plot Labels :                  ",
    "   Average Temperature Time History     ", "   Per Each Material                    ",
    "   Time ( Hour )                        ", "   Average Temperature ( Deg. C )       ",
    "*                                       ", "   Second Plot Labels :                 ",
    "   Average Power Density Time History   ", "   Per Each Material                    ",
    "   Time ( Hour )                        ", "   Power Density ( W/Cm^3 )             ",
    "*                                       ", "   Third Plot Labels :                  ",
    "   Total Energy Time History            ", "   Per Each Material                    ",
    "   Time ( Hour )                        ", "   Total Energy ( MJ )                  ",
    " *                                      ",
};

// Everything SOLVE keeps from pass to pass.
struct LoopState {
    std::int32_t NNN = 0, ITER = 0, ISTOP = 0, NFIRST = 0, KTIME = 0;
    std::int32_t reform_count = 0;
    std::int32_t dt_count = 0;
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
};

// ---- Start of the run -------------------------------------------------------------

// The node lists of the prescribed flows and temperatures and the list of
// heat-generating elements.
void build_lists(const ModelTables& m) {
    std::int32_t flows = 0, temperatures = 0, heated = 0;
    for (std::int32_t i = 1; i <= RUNCTL.NUMNP; ++i) {
        if (m.IDF(i) <= 0) continue;
        if (m.ID(i) == 0) m.KFLOW(++flows) = i;
        else if (m.ID(i) == 1) m.KTEMP(++temperatures) = i;
    }
    for (std::int32_t e = 1; e <= RUNCTL.NCONT; ++e)
        if (NELTP(e) > 0 && m.IH(e) > 0) m.KHEAT(++heated) = e;
}

// The interval of the heat-generation report: HLAT(3) of the material of the
// last heat-generating element that has one above 0; else ten time steps.
double report_interval(const ModelTables& m) {
    double interval = 0.0;
    for (std::int32_t k = 1; k <= RUNCTL.NHEAT; ++k) {
        const std::int32_t material = element_material(m.IX, m.KHEAT(k));
        if (material >= 1 && material <= RUNCTL.NMAT && m.HLAT(3, material) > 0.0) interval = m.HLAT(3, material);
    }
    return interval > 0.0 ? interval : 10.0 * RUNCTL.DT;
}

// ---- Progress lines -----------------------------------------------------------------

void progress_line(LoopState& s, std::int32_t IBATCH) {
    const std::int32_t NSTEP = RUNCTL.NSTEP;
    if (IBATCH == -11) {
        const float percent = static_cast<float>(s.NNN) * 100.0f / static_cast<float>(NSTEP);
        if (static_cast<std::int32_t>(percent) != s.next_progress_mark) return;
        constexpr const char* format =
            "(1X,'FINISHED ',I3,'%  AT STEP # ',I5,'  : ELAPSED TIME = ',F8.2,' (MIN)')";
        platform::write_fmt(platform::kConsole, format, s.next_progress_mark, s.NNN, CLOCK.ETMIN);
        DEBUGC.TGLINE = platform::format_line(format, s.next_progress_mark, s.NNN, CLOCK.ETMIN);
        DEB_GL(1);
        LABELS.PCDONE = s.next_progress_mark;
        LABELS.ISTEPP = s.NNN;
        LABELS.ETPROG = CLOCK.ETMIN;
        WRITE_LABEL(IU_LABEL, 2);
        s.next_progress_mark += 10;
        return;
    }
    if (IBATCH <= -12) return;
    if (s.NNN != 2 && s.NNN != NSTEP) {
        if (++s.progress_count != s.progress_interval) return;
        s.progress_count = 0;
    }
    const float percent = static_cast<float>(s.NNN) * 100.0f / static_cast<float>(NSTEP);
    constexpr const char* format =
        "(1X,'FINISHED ',F7.2,'%  AT STEP # ',I5,'  : ELAPSED TIME = ',F8.2,' (MIN)')";
    platform::write_fmt(platform::kConsole, format, percent, s.NNN - 1, CLOCK.ETMIN);
    DEBUGC.TGLINE = platform::format_line(format, percent, s.NNN - 1, CLOCK.ETMIN);
    DEB_GL(1);
    LABELS.PCDONE = percent;
    LABELS.ISTEPP = s.NNN - 1;
    LABELS.ETPROG = CLOCK.ETMIN;
    WRITE_LABEL(IU_LABEL, 2);
}

// ---- Outputs of a first pass ------------------------------------------------------

// THSTR.DAT: the time, then every listed element met in ascending order.
void element_histories(const ModelTables& m, LoopState& s, platform::View2<double> GTPDE, PassRecord& record) {
    if (RUNCTL.NHEAT > 0) {
        QACTH(1, RUNCTL.NMAT, m.HLAT, RUNCTL.TNOW - s.last_history_time, GTPDE);
        s.last_history_time = RUNCTL.TNOW;
    }
    const std::vector<std::int32_t> listed = HISTORY_ELEMENTS(RUNCTL.NCONT);
    if (listed.empty()) return;
    platform::write_fmt(IU_THSTR, "(3X,E13.6)", RUNCTL.TNOW);
    for (const std::int32_t NUM : listed) {
        const double TAVE = active_mean(m, m.T, NUM);
        std::array<double, 3> GDATA{0.0, 0.0, 0.0};
        const std::int32_t material = element_material(m.IX, NUM);
        if (RUNCTL.NHEAT > 0 && material >= 1 && material <= RUNCTL.NMAT)
            GDATA = {GTPDE(1, material), GTPDE(2, material), GTPDE(3, material)};
        ELEMTH(NUM, IU_THSTR, TAVE, GDATA);
    }
    record.element_history = true;
}

// THPWD.DAT: the header before the first report, then the time and one
// record per heat-generating material.
void heat_report(const ModelTables& m, LoopState& s, platform::View2<double> GTPDE,
                 std::vector<std::int32_t>& LISTHG) {
    const std::int32_t NMAT = RUNCTL.NMAT;
    if (!s.report_header_written) {
        s.DELQT -= RUNCTL.DT;
        LISTHG.clear();
        for (std::int32_t material = 1; material <= NMAT; ++material)
            if (m.HLAT(4, material) > 0.0) LISTHG.push_back(material);
        platform::write_fmt(IU_THPWD,
                            "('  Number of Heat Generation Materials   ',/,1X,I4,/,"
                            "'  Heat Generation Material Numbers      ',/,5(1X,I4))",
                            static_cast<std::int32_t>(LISTHG.size()), std::span<const std::int32_t>(LISTHG));
        for (const char* line : kHeatReportBlock) platform::write_fmt(IU_THPWD, "(A)", std::string_view(line));
        platform::write_fmt(IU_THPWD, "('  TIME    ',/,'  MATNO           TAVG          PAVG          ETOT')");
        s.report_header_written = true;
    }
    QACTH(0, NMAT, m.HLAT, s.DELQT, GTPDE);
    platform::write_fmt(IU_THPWD, "(1X,E12.5)", RUNCTL.TNOW);
    for (std::int32_t material = 1; material <= NMAT; ++material) {
        if (m.HLAT(4, material) > 0.0)
            platform::write_fmt(IU_THPWD, "(I7,3X,3(E12.5,2X))", material, GTPDE(1, material), GTPDE(2, material),
                                GTPDE(3, material));
    }
    s.DELQT = 0.0;
}

// ---- The pass's assembly and solution -----------------------------------------------

void assemble(const MainValues& run, const ModelTables& m, LoopState& s) {
    SZERO(m.Q, run.NEQ);
    if (RUNCTL.IFORM == 1) {
        SZERO(m.A.span(), m.A.size());
        SZERO(m.B.span(), m.B.size());
        if (RUNCTL.NTEMP > 0) SZERO(m.ASTEMP.span(), m.ASTEMP.rows() * m.ASTEMP.cols());
    }
    ADCON_3D(s.NFIRST, SWITCHES.INCORE, RUNCTL.NTFROWS, m, s.KTIME);
    HEAT_GEN(m, run.NTIMF);
    FLOW_PIPE(m, run.NEQ, run.MAXNODP);
    FLOW_CONV(m, run.NEQ, run.NTIMF);
    SPEC_FLOW(m, run.NTIMF);
}

// The freeze and thaw times of every element inside their windows.
void freeze_and_thaw(const ModelTables& m) {
    const double tnow = RUNCTL.TNOW;
    for (std::int32_t e = 1; e <= RUNCTL.NCONT; ++e) {
        const double TN = active_mean(m, m.T, e);
        const double TO = active_mean(m, m.T_OLD, e);
        if (m.TIME_FR(e) == 0.0 && PHASE.TFR1 <= tnow && tnow <= PHASE.TFR2 && TO >= 0.0 && TN < 0.0)
            m.TIME_FR(e) = tnow;
        if (PHASE.TTH1 <= tnow && tnow <= PHASE.TTH2 && TO < 0.0 && TN >= 0.0) m.TIME_TH(e) = tnow;
    }
}

// The end of the run: the end record of ELTEMP.DAT and the freeze and thaw
// times.
void end_of_run(const ModelTables& m) {
    if (RUNCTL.IELTEMP == 1) platform::write_fmt(IU_ELTEMP, ELTEMP_END_RECORD, -1.0);
    if (PHASE.NPC > 0) {
        platform::open_channel(kPhaseChangeOut, "..\\Phase_Change_Info.out", platform::OpenMode::New);
        platform::write_fmt(kPhaseChangeOut, "(' Element   Frozen Time    Thawed Time ')");
        for (std::int32_t e = 1; e <= RUNCTL.NCONT; ++e)
            platform::write_fmt(kPhaseChangeOut, "(1X,I6,3X,E12.5,3X,E12.5)", e, m.TIME_FR(e), m.TIME_TH(e));
        platform::close_channel(kPhaseChangeOut);
    }
}

// The error stop of a pass whose temperature of equation `i` is not finite,
// naming the step and the node by the user's number.
[[noreturn]] void temperature_not_finite(const ModelTables& m, std::int32_t NNN, std::int32_t i) {
    std::int32_t node = i;
    if (RUNCTL.IRENUM == 1) {
        for (std::int32_t input = 1; input <= m.JNT.size(); ++input)
            if (m.JNT(input) == i) node = input;
    }
    error_stop(" TEMPERATURE NOT FINITE AT STEP " + std::to_string(NNN) + ", NODE " + std::to_string(node));
}

// One DT_REC from the deck into DT; false (DT unchanged) when the read fails,
// `at_end` telling whether it met the end of the deck.
bool read_time_step(bool& at_end) {
    solverdeck::DtRec record;
    record.DT = RUNCTL.DT;
    const platform::IoStatus status = solverdeck::read_deck_record(IU_DECK, record);
    at_end = status == platform::IoStatus::End;
    if (status != platform::IoStatus::Ok) return false;
    if (first_non_finite(record) != 0) deck_value_not_finite(record.kind, 0, 1);
    RUNCTL.DT = record.DT;
    return true;
}

}  // namespace

// ---- The loop -------------------------------------------------------------------------

void SOLVE(const MainValues& run, const ModelTables& m) {
    const std::int32_t NEQ = run.NEQ;
    const std::int32_t NMAT = std::max(RUNCTL.NMAT, 0);
    LoopState s;

    // Start of the run.
    for (std::int32_t i = 1; i <= NEQ; ++i) m.T_OLD(i) = m.T(i);
    build_lists(m);
    s.report_interval = report_interval(m);
    SZERO(m.VOL, RUNCTL.NCONT);
    if (PHASE.NPC >= 1) {
        SZERO(m.TIME_FR, RUNCTL.NCONT);
        SZERO(m.TIME_TH, RUNCTL.NCONT);
    }
    s.progress_interval = std::max(1, static_cast<std::int32_t>(static_cast<float>(RUNCTL.NSTEP) / 10.0f));
    if (run.NTEMF > 0) COMGH(RUNCTL.NMAT, m.MATFN, m.TFUN, RUNCTL.NTFROWS, run.NTEMF, m.GHFUN, m.HLAT);
    RUNCTL.TNOW = RUNCTL.NTROWS != 0 ? m.TIF(1, 1) : 0.0;
    s.last_history_time = RUNCTL.TNOW;
    s.step_dt = s.previous_step_dt = RUNCTL.DT;
    RUNCTL.IFORM = 1;

    // The per-material report values of both report streams, and the
    // materials of the THPWD.DAT header.
    std::vector<double> gtpde_store(static_cast<std::size_t>(3) * static_cast<std::size_t>(NMAT), 0.0);
    platform::View2<double> GTPDE(gtpde_store.data(), 3, NMAT, "GTPDE");
    std::vector<std::int32_t> LISTHG;
    LISTHG.reserve(static_cast<std::size_t>(NMAT));

    // The temperatures at the start of the current step and of the step
    // before it.  Every pass of a step integrates from them over the step's
    // own length, so a repeated pass refines the step with properties and
    // loads of the latest temperatures instead of advancing the clock once
    // more; a step of one pass sees exactly the temperatures of the pass
    // before.
    std::vector<double> tstep_store(m.T.span().begin(), m.T.span().begin() + NEQ);
    std::vector<double> tstep_old_store(tstep_store);
    const platform::View1<double> TSTEP(tstep_store.data(), NEQ, "TSTEP");
    const platform::View1<double> TSTEP_OLD(tstep_old_store.data(), NEQ, "TSTEP_OLD");

    for (;;) {
        PassRecord record;
        // 1-2: pass count; a new step after an accepted pass or the last pass.
        if (s.ISTOP == 0 && ++s.ITER > ITCTL.MAXITER) s.ITER = 1;
        if (s.ISTOP == 1 || s.ITER == 1) {
            s.ITER = 1;
            s.ISTOP = 0;
            RUNCTL.TNOW += RUNCTL.DT;
            ++s.NNN;
            s.previous_step_dt = s.step_dt;
            s.step_dt = RUNCTL.DT;
            for (std::int32_t i = 1; i <= NEQ; ++i) {
                TSTEP_OLD(i) = TSTEP(i);
                TSTEP(i) = m.T(i);
            }
            if (s.NNN >= 2) {
                if (DEBUGC.iDEBUG == 1 && s.NNN > DEBUGC.DEBSTP) DEBUGC.iDEBUG = 0;
                DEBUGC.TGLINE = list_line(" ====================== NCL = ", s.NNN - 1, " ====================== ");
                DEB_GL(1);
                ADDTIME();
                progress_line(s, run.IBATCH);
            }
        }
        const bool first_pass = s.ITER == 1;

        // 3: element histories, before the gate's tick.
        if (first_pass && s.history_gate && OUTLST.N_HPRT > 0) element_histories(m, s, GTPDE, record);
        // 4: the history gate opens every NHSTEP passes.
        s.history_gate = false;
        if (++s.history_count == OUTLST.NHSTEP) {
            s.history_gate = true;
            s.history_count = 0;
        }
        // 5: element results at an output time.
        if (first_pass && output_time_met(s.next_element_output, RUNCTL.TNOW)) {
            s.KTIME = 1;
            ++s.next_element_output;
            for (std::int32_t n = 1; n <= RUNCTL.NUMNP; ++n) NGRAD(n) = 0;
            SZERO(m.AGRAD.span(), m.AGRAD.rows() * m.AGRAD.cols());
            const double TT = RUNCTL.TNOW;
            ELEMTP(TT, RUNCTL.NCONT, m, IU_CONTSS);
            record.element_results = true;
        }
        // 6: node histories, after the tick.
        if (first_pass && s.history_gate && OUTLST.N_HPM > 0) {
            platform::write_fmt(IU_THDIS, "(3X,E13.6)", RUNCTL.TNOW);
            NODETH(RUNCTL.NUMNP, IU_THDIS, m);
            record.node_history = true;
        }
        // 7: heat-generation report.
        s.DELQT += RUNCTL.DT;
        if (s.DELQT >= s.report_interval && RUNCTL.NHEAT > 0 && first_pass && s.history_gate) {
            heat_report(m, s, GTPDE, LISTHG);
            record.heat_report = true;
        }
        // 8: node results in the pass that filled AGRAD.
        if (first_pass && output_time_met(s.next_node_output, RUNCTL.TNOW)) {
            ++s.next_node_output;
            NODETP(RUNCTL.NUMNP, RUNCTL.TNOW, IU_DISPLT, m);
            record.node_results = true;
        }

        // 9-11: assembly, integration scheme, prescribed temperatures, solution.
        const std::int32_t IFORM = RUNCTL.IFORM;
        assemble(run, m, s);
        const bool three_level = SWITCHES.ISCHEME == 1 && s.NNN >= 2;
        INTEGRATION_SCHEME(three_level, IFORM, s.step_dt, s.previous_step_dt + s.step_dt, m.A, m.B, m.Q, TSTEP,
                           TSTEP_OLD, NEQ, RUNCTL.MBAND);
        SPEC_TEMP(m, NEQ, run.NTIMF);
        if (IFORM == 1) TRIA(NEQ, RUNCTL.MBAND, m.A);
        BACKS(NEQ, RUNCTL.MBAND, m.A, m.Q, m.T);

        // 12: relaxation.  An equation without a pivot keeps its temperature.
        const double RELAX = ITCTL.RELAX;
        for (std::int32_t i = 1; i <= NEQ; ++i) {
            const double next = ZERO_PIVOT(m.A, i) ? m.T(i) : RELAX * m.Q(i) + (1.0 - RELAX) * m.T(i);
            m.Q(i) = next;
            m.T_OLD(i) = m.T(i);
            m.T(i) = next;
        }
        s.NFIRST = 1;
        // A pass whose temperatures are not finite (a diverging relaxation,
        // an overflow) ends the run here instead of in result files of NaN.
        for (std::int32_t i = 1; i <= NEQ; ++i)
            if (!std::isfinite(m.T(i))) temperature_not_finite(m, s.NNN, i);

        // 13: acceptance, not on a first pass.
        if (s.ITER != 1) {
            CKRANGE(s.NNN, RUNCTL.TNOW, s.ISTOP);
            if (s.ISTOP != 1) CONVCK(NEQ, m.T, m.T_OLD, s.ITER, ITCTL.MAXITER, ITCTL.TOLER, s.ISTOP);
        }
        // 14-15: freeze and thaw times, pipe fluid temperatures.
        if (PHASE.NPC > 0 && (s.ISTOP == 1 || s.ITER == 1)) freeze_and_thaw(m);
        UPDATE_PIPE_TEMPERATURE(m, run.MAXNODP, run.NTIMF);

        record.NNN = s.NNN;
        record.ITER = s.ITER;
        record.ISTOP = s.ISTOP;
        record.IFORM = IFORM;
        record.TNOW = RUNCTL.TNOW;

        // 16: the end after the single pass of the last step.
        if (s.NNN >= RUNCTL.NSTEP) {
            record.DT = RUNCTL.DT;
            report_pass(record);
            end_of_run(m);
            return;
        }

        // 17: a time-step event reads the next time step.
        ++s.reform_count;
        RUNCTL.IFORM = 0;
        if (s.ISTOP == 1 || s.ITER == 1) {
            bool at_end = false;
            if (SWITCHES.IDT < 0) {
                if (++s.dt_count == 100) {
                    read_time_step(at_end);
                    if (!at_end) s.dt_count = 0;
                }
            } else if (SWITCHES.IDT == 1) {
                read_time_step(at_end);
            }
        }
        // 18: re-forming.
        if ((s.NNN == 1 && SWITCHES.ISCHEME == 1) || s.reform_count == RUNCTL.NREFORM) {
            s.reform_count = 0;
            RUNCTL.IFORM = 1;
        }
        record.DT = RUNCTL.DT;
        report_pass(record);
    }
}

}  // namespace zolt::edition3d
