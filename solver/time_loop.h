// What every edition's time-step loop shares: the two acceptance tests of a
// pass, CONVCK and CKRANGE, the integration scheme that combines the
// assembled matrices, the walk that picks the history elements, and the
// record of a pass that tests watch the loop's schedule through.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/view.h"
#include "solver/core/band_solver.h"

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
// before it, whichever pass of the step this is.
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
    double TNOW = 0.0, DT = 0.0;                            // DT at the end of the pass
    bool element_history = false;  // THSTR.DAT report
    bool element_results = false;  // CONTSS.DAT block
    bool node_history = false;     // THDIS.DAT report
    bool heat_report = false;      // THPWD.DAT report
    bool node_results = false;     // DISPLT.DAT block
};
// Called at the end of every pass while set (empty: none).
void set_pass_observer(std::function<void(const PassRecord&)> observer);

// Hands the record of a finished pass to the observer, when one is set.
void report_pass(const PassRecord& record);

}  // namespace zolt
