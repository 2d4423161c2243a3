// The acceptance tests, the integration scheme and the history walk of the
// time-step loop, shared by both editions.
#include "solver/time_loop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/format.h"
#include "solver/core/constants.h"
#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt {

namespace {

std::function<void(const PassRecord&)> pass_observer;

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

void INTEGRATION_SCHEME(bool THREE_LEVEL, std::int32_t IFORM, double DT, double DTS, BandView A, BandView B,
                        platform::View1<double> Q, platform::View1<double> T, platform::View1<double> T_OLD,
                        std::int32_t NEQ, std::int32_t MBAND) {
    const std::span<double> a = A.span(), b = B.span();
    if (!THREE_LEVEL) {
        if (IFORM == 1) {
            for (std::size_t k = 0; k < a.size(); ++k) {
                a[k] = b[k] / DT + a[k];
                b[k] = b[k] / DT;
            }
        }
        MLTPL(B, Q, T, NEQ, MBAND);
        return;
    }
    if (IFORM == 1)
        for (double& value : a) value = value * -ONE_THIRD;
    MLTPL(A, Q, T, NEQ, MBAND);
    if (IFORM == 1) {
        for (std::size_t k = 0; k < a.size(); ++k) {
            const double scaled = a[k] * -3.0;
            a[k] = b[k] / DTS + scaled * ONE_THIRD;
            b[k] = b[k] / DTS - scaled * ONE_THIRD;
        }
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

}  // namespace zolt
