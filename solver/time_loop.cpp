// The time-step loop both editions run (time_loop.h): its start, the steps
// of a pass, the outputs of a first pass, the acceptance tests and the
// integration scheme, and the end of the run.
#include "solver/time_loop.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/format.h"
#include "platform/host.h"
#include "platform/io.h"
#include "solver/core/band_solver.h"
#include "solver/core/constants.h"
#include "solver/core/cooling_pipes.h"
#include "solver/core/nodal_loads.h"
#include "solver/core/property_tables.h"
#include "solver/deck_format.h"
#include "solver/deck_reader.h"
#include "solver/eltemp_format.h"
#include "solver/result_files.h"
#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt {

namespace {

std::function<void(const PassRecord&)> pass_observer;
std::function<void(const ModelTables&)> loop_start_observer;

// -1: not yet decided (the environment decides at the first use).
int factor_reuse = -1;

bool factor_reuse_on() {
    if (factor_reuse < 0) {
        const char* value = std::getenv("ZOLT_FACTOR_REUSE");
        factor_reuse = value != nullptr && std::string_view(value) == "0" ? 0 : 1;
    }
    return factor_reuse == 1;
}

// Two matrices by the same couplings equal to the bit (a +0 and a -0 differ).
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// A list-directed write into a trace line.
template <class... Args>
std::string list_line(const Args&... args) {
    const platform::OutItem items[] = {platform::detail::out_item(args)...};
    return platform::fmt::list_directed(items);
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
        const double TAVE = active_element_mean(m.IX, m.T, NUM);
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
        if (m.HLAT(4, material) > 0.0) {
            check_result_record("THPWD.DAT", "MATERIAL", material,
                                {GTPDE(1, material), GTPDE(2, material), GTPDE(3, material)});
            platform::write_fmt(IU_THPWD, "(I7,3X,3(E12.5,2X))", material, GTPDE(1, material), GTPDE(2, material),
                                GTPDE(3, material));
        }
    }
    s.DELQT = 0.0;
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
// `at_end` telling whether it met the end of the deck.  A step that is not
// a number above 0 ends the run at its record, numbered from the first
// DT_REC on.
bool read_time_step(LoopState& s, bool& at_end) {
    solverdeck::DtRec record;
    record.DT = RUNCTL.DT;
    const platform::IoStatus status = solverdeck::read_deck_record(IU_DECK, record);
    at_end = status == platform::IoStatus::End;
    if (at_end) return false;
    ++s.dt_records;
    if (status != platform::IoStatus::Ok) return false;
    if (first_non_finite(record) != 0) deck_value_not_finite(record.kind, s.dt_records, 1);
    check_time_step(record.kind, s.dt_records, record.DT);
    check_single_range(record.kind, s.dt_records, "DT", record.DT);
    RUNCTL.DT = record.DT;
    return true;
}

// INT() of a range bound, truncated toward zero; bounds beyond the 32-bit
// range stand for "no bound".
std::int32_t truncated(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<std::int32_t>(value);
}

}  // namespace

void set_pass_observer(std::function<void(const PassRecord&)> observer) { pass_observer = std::move(observer); }

void set_loop_start_observer(std::function<void(const ModelTables&)> observer) {
    loop_start_observer = std::move(observer);
}

void report_pass(const PassRecord& record) {
    if (pass_observer) pass_observer(record);
}

// The walk over the elements 1..NCONT that meets the listed numbers in
// ascending order.  A listed number not larger than every one before it is
// skipped (it was met already or can no longer be met), so one out of order
// does not end the report.
std::vector<std::int32_t> HISTORY_ELEMENTS(std::int32_t NCONT) {
    std::vector<std::int32_t> met;
    std::int32_t k = 1;
    std::int32_t largest = 0;
    for (std::int32_t NUM = 1; NUM <= NCONT; ++NUM) {
        while (k <= OUTLST.N_HPRT && OUTLST.NHPRT(k) <= largest) ++k;
        if (k > OUTLST.N_HPRT) break;
        if (OUTLST.NHPRT(k) == NUM) {
            met.push_back(NUM);
            largest = NUM;
            ++k;
        }
    }
    return met;
}

// ---- Integration scheme ------------------------------------------------------------

namespace {

// The couplings B is stored by, which must be those of A's model.
const StoredCouplings& stored_couplings(const BandView& A, const BandView& B) {
    const StoredCouplings* couplings = B.couplings;
    if (couplings == nullptr || couplings->NEQ != A.NEQ || couplings->MBAND != A.MBAND) {
        platform::fatal_error("array B is not stored by the couplings of A");
    }
    return *couplings;
}

// Calls each(row, first, last) for every equation: its values in the band
// A, and the first and end slot of its couplings in B.
template <class Each>
void each_equation(const StoredCouplings& c, BandView A, Each each) {
    for (std::int64_t i = 0; i < A.NEQ; ++i)
        each(A.data + i * A.MBAND, c.row[static_cast<std::size_t>(i)], c.row[static_cast<std::size_t>(i) + 1]);
}

// The two-level matrices of a re-forming pass: A := C/DT + K, B := C/DT,
// over the couplings of B.  Elsewhere C is +0, and +0/DT + K is K to the
// bit: a sum of additions to a cleared value is never -0.
void two_level_matrices(const StoredCouplings& c, double DT, BandView A, BandView B) {
    double* const b = B.data;
    each_equation(c, A, [&](double* row, std::int64_t first, std::int64_t last) {
        for (std::int64_t s = first; s < last; ++s) {
            double& left = row[c.column[static_cast<std::size_t>(s)] - 1];
            left = b[s] / DT + left;
            b[s] = b[s] / DT;
        }
    });
}

// The three-level matrices of a re-forming pass from A = -K/3 and B = C:
// A := C/DTS + K/3 and B := C/DTS - K/3 over the whole band of A, where a
// value B does not store is C = +0 and must come out +0 again (no coupling
// of K outside the model's couplings).
void three_level_matrices(const StoredCouplings& c, double DTS, BandView A, BandView B) {
    double* const b = B.data;
    each_equation(c, A, [&](double* row, std::int64_t s, std::int64_t last) {
        for (std::int64_t k = 0; k < A.MBAND; ++k) {
            const bool stored = s < last && c.column[static_cast<std::size_t>(s)] == k + 1;
            const double capacity = stored ? b[s] : 0.0;
            const double scaled = row[k] * -3.0;
            row[k] = capacity / DTS + scaled * ONE_THIRD;
            const double right = capacity / DTS - scaled * ONE_THIRD;
            if (stored) {
                b[s++] = right;
            } else if (right != 0.0 || std::signbit(right)) {
                platform::fatal_error("conduction coupling outside the stored couplings");
            }
        }
    });
}

}  // namespace

void INTEGRATION_SCHEME(bool THREE_LEVEL, std::int32_t IFORM, double DT, double DTS, BandView A, BandView B,
                        platform::View1<double> Q, platform::View1<double> T, platform::View1<double> T_OLD,
                        std::int32_t NEQ, std::int32_t MBAND) {
    const StoredCouplings& couplings = stored_couplings(A, B);
    if (!THREE_LEVEL) {
        if (IFORM == 1) two_level_matrices(couplings, DT, A, B);
        MLTPL(B, Q, T, NEQ, MBAND);
        return;
    }
    if (IFORM == 1) {
        for (double& value : A.span()) value = value * -ONE_THIRD;
        MLTPL(A, Q, T, NEQ, MBAND, BAND_COLUMNS_IN_USE(A, NEQ, MBAND));
        three_level_matrices(couplings, DTS, A, B);
    } else {
        MLTPL(A, Q, T, NEQ, MBAND);
    }
    MLTPL(B, Q, T_OLD, NEQ, MBAND);
}

// ---- Acceptance tests ----------------------------------------------------------------

void CONVCK(std::int32_t N, platform::View1<double> T, platform::View1<double> T_OLD, std::int32_t ITER,
            std::int32_t MAXIT, double TOL, std::int32_t& ICONV) {
    ICONV = 0;
    if (MAXIT <= 1) return;
    auto tested = [](std::int32_t i) { return ITCTL.INODCK == 0 || ITCTL.NRLIST(i) == 1; };
    if (TOL > 0.0) {
        double change = 0.0, size = 0.0;
        for (std::int32_t i = 1; i <= N; ++i) {
            if (!tested(i)) continue;
            const double d = T(i) - T_OLD(i);
            change += d * d;
            size += T(i) * T(i);
        }
        const double S1 = std::sqrt(change), S2 = std::sqrt(size);
        if (S2 <= NORM_FLOOR) return;
        const double R = S1 / S2;
        DEBUGC.TGLINE = platform::format_line("(' ITERATION NO. = ',I5,A,E12.5)", ITER, EDITION->ratio_label, R);
        DEB_GL(1);
        if (R <= TOL) ICONV = 1;
    } else {
        double DMAX = -1.0;
        for (std::int32_t i = 1; i <= N; ++i)
            if (tested(i)) DMAX = std::max(DMAX, std::fabs(T(i) - T_OLD(i)));
        DEBUGC.TGLINE = platform::format_line("(' ITERATION NO. = ',I5,' T_New - T_Old = ',E12.5)", ITER, DMAX);
        DEB_GL(1);
        if (DMAX <= std::fabs(TOL)) ICONV = 1;
    }
}

void CKRANGE(std::int32_t ISTEP, double TIME, std::int32_t& IOUT) {
    IOUT = 0;
    if (ITCTL.IRANGE == 0) return;
    IOUT = 1;
    for (std::int32_t k = 1; k <= ITCTL.NRANGE; ++k) {
        const bool inside = ITCTL.IRANGE == 1
                                ? truncated(ITCTL.SRANGE(1, k)) <= ISTEP && ISTEP <= truncated(ITCTL.SRANGE(2, k))
                                : ITCTL.IRANGE == 2 && ITCTL.SRANGE(1, k) <= TIME && TIME <= ITCTL.SRANGE(2, k);
        if (inside) {
            IOUT = 0;
            return;
        }
    }
}

// ---- The loop ---------------------------------------------------------------------------

void start_time_loop(const MainValues& run, const ModelTables& m, LoopState& s) {
    const std::int32_t NEQ = run.NEQ;
    const std::int32_t NMAT = std::max(RUNCTL.NMAT, 0);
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

    s.gtpde_store.assign(static_cast<std::size_t>(3) * static_cast<std::size_t>(NMAT), 0.0);
    s.GTPDE = platform::View2<double>(s.gtpde_store.data(), 3, NMAT, "GTPDE");
    s.LISTHG.reserve(static_cast<std::size_t>(NMAT));
    s.tstep_store.assign(m.T.span().begin(), m.T.span().begin() + NEQ);
    s.tstep_old_store = s.tstep_store;
    s.TSTEP = platform::View1<double>(s.tstep_store.data(), NEQ, "TSTEP");
    s.TSTEP_OLD = platform::View1<double>(s.tstep_old_store.data(), NEQ, "TSTEP_OLD");
}

void begin_pass(const MainValues& run, const ModelTables& m, LoopState& s) {
    const std::int32_t NEQ = run.NEQ;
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
            s.TSTEP_OLD(i) = s.TSTEP(i);
            s.TSTEP(i) = m.T(i);
        }
        if (s.NNN >= 2) {
            if (DEBUGC.iDEBUG == 1 && s.NNN > DEBUGC.DEBSTP) DEBUGC.iDEBUG = 0;
            DEBUGC.TGLINE = list_line(" ====================== NCL = ", s.NNN - 1, " ====================== ");
            DEB_GL(1);
            ADDTIME();
            progress_line(s, run.IBATCH);
        }
    }
}

void first_pass_outputs(const ModelTables& m, LoopState& s, const LoopHooks& hooks, PassRecord& record) {
    const bool first_pass = s.ITER == 1;
    // 3: element histories, before the gate's tick.
    if (first_pass && s.history_gate && OUTLST.N_HPRT > 0) element_histories(m, s, s.GTPDE, record);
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
        hooks.element_results(TT, RUNCTL.NCONT, m, IU_CONTSS);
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
        heat_report(m, s, s.GTPDE, s.LISTHG);
        record.heat_report = true;
    }
    // 8: node results in the pass that filled AGRAD.
    if (first_pass && output_time_met(s.next_node_output, RUNCTL.TNOW)) {
        ++s.next_node_output;
        hooks.node_results(RUNCTL.NUMNP, RUNCTL.TNOW, IU_DISPLT, m);
        record.node_results = true;
    }
}

void set_factor_reuse(bool on) { factor_reuse = on ? 1 : 0; }

void clear_pass_matrices(const MainValues& run, const ModelTables& m) {
    SZERO(m.Q, run.NEQ);
    if (RUNCTL.IFORM == 1) {
        SZERO(m.A.span(), m.A.size());
        SZERO(m.B.span(), m.B.size());
    }
}

void assemble_pass(const MainValues& run, const ModelTables& m, LoopState& s, const LoopHooks& hooks) {
    FactorRecord& f = s.factors;
    s.keep_factors = false;
    const bool three_level = SWITCHES.ISCHEME == 1 && s.NNN >= 2;
    if (RUNCTL.IFORM != 1 || three_level || !factor_reuse_on()) {
        clear_pass_matrices(run, m);
        hooks.assemble(run, m, s);
        if (RUNCTL.IFORM == 1) f.factored = false;
        return;
    }
    // K and C are assembled by the model's couplings beside A's factors and
    // B; the integration scheme and the prescribed temperatures change them
    // by the step length and the fixed node list alone: equal matrices at an
    // equal step length are equal A and B.
    SZERO(m.Q, run.NEQ);
    const StoredCouplings& couplings = stored_couplings(m.A, m.B);
    f.next_a.assign(static_cast<std::size_t>(couplings.count()), 0.0);
    f.next_b.assign(static_cast<std::size_t>(couplings.count()), 0.0);
    ModelTables assembled = m;
    assembled.A = BandView(f.next_a.data(), m.A.NEQ, m.A.MBAND, "A", &couplings);
    assembled.B = BandView(f.next_b.data(), m.B.NEQ, m.B.MBAND, "B", &couplings);
    hooks.assemble(run, assembled, s);
    if (f.factored && f.dt == s.step_dt && same_bits(f.next_a, f.a) && same_bits(f.next_b, f.b)) {
        s.keep_factors = true;
        return;
    }
    SZERO(m.A.span(), m.A.size());
    spread_couplings(assembled.A, m.A);
    std::copy(f.next_b.begin(), f.next_b.end(), m.B.span().begin());
    std::swap(f.a, f.next_a);
    std::swap(f.b, f.next_b);
    f.dt = s.step_dt;
    f.factored = true;  // by the TRIA of this pass
}

void solve_pass(const MainValues& run, const ModelTables& m, LoopState& s, std::int32_t IFORM) {
    const std::int32_t NEQ = run.NEQ;
    // 10-11: integration scheme, prescribed temperatures, solution.
    const bool three_level = SWITCHES.ISCHEME == 1 && s.NNN >= 2;
    const bool reform = IFORM == 1 && !s.keep_factors;
    INTEGRATION_SCHEME(three_level, reform ? 1 : 0, s.step_dt, s.previous_step_dt + s.step_dt, m.A, m.B, m.Q,
                       s.TSTEP, s.TSTEP_OLD, NEQ, RUNCTL.MBAND);
    SPEC_TEMP(m, NEQ, run.NTIMF,
              reform ? HeldRows::Reform : (IFORM == 1 ? HeldRows::KeepFactors : HeldRows::Reuse));
    if (reform) platform::memory_stage("THE BAND FACTORISATION", [&] { TRIA(NEQ, RUNCTL.MBAND, m.A); });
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
}

void accept_pass(const MainValues& run, const ModelTables& m, LoopState& s, const LoopHooks& hooks) {
    const std::int32_t NEQ = run.NEQ;
    // 13: acceptance, not on a first pass.
    if (s.ITER != 1) {
        CKRANGE(s.NNN, RUNCTL.TNOW, s.ISTOP);
        if (s.ISTOP != 1) CONVCK(NEQ, m.T, m.T_OLD, s.ITER, ITCTL.MAXITER, ITCTL.TOLER, s.ISTOP);
    }
    // 14-15: freeze and thaw times, pipe fluid temperatures.
    if (PHASE.NPC > 0 && (s.ISTOP == 1 || s.ITER == 1)) hooks.freeze_and_thaw(m, s);
    UPDATE_PIPE_TEMPERATURE(m, run.MAXNODP, run.NTIMF);
}

void next_pass_controls(LoopState& s) {
    // 17: a time-step event reads the next time step.
    ++s.reform_count;
    RUNCTL.IFORM = 0;
    if (s.ISTOP == 1 || s.ITER == 1) {
        bool at_end = false;
        if (SWITCHES.IDT < 0) {
            if (++s.dt_count == 100) {
                read_time_step(s, at_end);
                if (!at_end) s.dt_count = 0;
            }
        } else if (SWITCHES.IDT == 1) {
            read_time_step(s, at_end);
        }
    }
    // 18: re-forming.
    if ((s.NNN == 1 && SWITCHES.ISCHEME == 1) || s.reform_count == RUNCTL.NREFORM) {
        s.reform_count = 0;
        RUNCTL.IFORM = 1;
    }
}

// The end of the run: the end record of ELTEMP.DAT, then the edition's
// phase-change results.
void end_of_run(const ModelTables& m, const LoopState& s, const LoopHooks& hooks) {
    if (RUNCTL.IELTEMP == 1) platform::write_fmt(IU_ELTEMP, ELTEMP_END_RECORD, -1.0);
    if (PHASE.NPC > 0) hooks.write_phase_change(m, s);
}

void write_phase_change_info(const ModelTables& m, const LoopState& s, bool FROST_DEPTH) {
    platform::open_channel(IU_PHASE_INFO, "..\\Phase_Change_Info.out", platform::OpenMode::New);
    if (FROST_DEPTH) platform::write_fmt(IU_PHASE_INFO, "('   Frost Depth',/,1X,E12.5)", s.frost_depth);
    platform::write_fmt(IU_PHASE_INFO, "(' Element   Frozen Time    Thawed Time ')");
    for (std::int32_t e = 1; e <= RUNCTL.NCONT; ++e)
        platform::write_fmt(IU_PHASE_INFO, "(1X,I6,3X,E12.5,3X,E12.5)", e, m.TIME_FR(e), m.TIME_TH(e));
    platform::close_channel(IU_PHASE_INFO);
}

void run_time_loop(const MainValues& run, const ModelTables& m, const LoopHooks& hooks) {
    if (loop_start_observer) loop_start_observer(m);
    LoopState s;
    start_time_loop(run, m, s);
    for (;;) {
        PassRecord record;
        begin_pass(run, m, s);
        first_pass_outputs(m, s, hooks, record);

        // 9: the edition's assembly set on cleared matrices.
        const std::int32_t IFORM = RUNCTL.IFORM;
        assemble_pass(run, m, s, hooks);
        solve_pass(run, m, s, IFORM);
        accept_pass(run, m, s, hooks);

        record.NNN = s.NNN;
        record.ITER = s.ITER;
        record.ISTOP = s.ISTOP;
        record.IFORM = IFORM;
        record.factored = IFORM == 1 && !s.keep_factors;
        record.TNOW = RUNCTL.TNOW;

        // 16: the end after the single pass of the last step.
        if (s.NNN >= RUNCTL.NSTEP) {
            record.DT = RUNCTL.DT;
            report_pass(record);
            end_of_run(m, s, hooks);
            return;
        }
        next_pass_controls(s);
        record.DT = RUNCTL.DT;
        report_pass(record);
    }
}

}  // namespace zolt
