// Wall terms and fluid march of the cooling pipes.
#include "solver/core/cooling_pipes.h"

#include <cmath>

#include "solver/core/constants.h"
#include "solver/core/time_functions.h"
#include "solver/run_data.h"

namespace zolt {

namespace {

// Length of the segment between wall nodes i and j.
double segment_length(const platform::View1<double>& X, const platform::View1<double>& Y,
                      const platform::View1<double>& Z, std::int32_t i, std::int32_t j) {
    // The 2D edition passes an empty Z, so its segment length comes from x and y alone.
    const double dx = X(i) - X(j), dy = Y(i) - Y(j);
    const double dz = Z.size() > 0 ? Z(i) - Z(j) : 0.0;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void FLOW_PIPE(const FlowPipeData& data) {
    if (RUNCTL.NPIPE == 0) return;
    const std::int32_t NUMNP = RUNCTL.NUMNP;
    auto& A = data.A;
    auto& Q = data.Q;
    auto& T = data.T;

    // Pipe point k's fluid temperature is T(NUMNP + k); this offset counts all NODP points of
    // earlier pipes.
    std::int32_t first_point = 0;  // pipe points of the pipes before this one
    for (std::int32_t p = 1; p <= RUNCTL.NPIPE; ++p) {
        const std::int32_t m = data.MATP(p);
        for (std::int32_t s = 1; s <= data.NODP(p) - 1; ++s) {
            const std::int32_t i = data.NODEP(s, p);
            const std::int32_t j = data.NODEP(s + 1, p);
            const std::int32_t k = first_point + s;  // the segment runs from point k to k + 1
            const double c = data.HCL(m) * data.PRL(m) * segment_length(data.X, data.Y, data.Z, i, j);
            // Tm averages the segment's two fluid points as the last march left them; they act as
            // known values, not unknowns, in this pass.
            const double Tm = 0.5 * (T(NUMNP + k) + T(NUMNP + k + 1));
            Q(i) += 0.5 * c * Tm;
            Q(j) += 0.5 * c * Tm;
            // Only a re-forming pass adds the c/6-scaled segment matrix; other passes keep the
            // band and change only Q.
            if (RUNCTL.IFORM == 1) add_segment_matrix(A, i, j, ONE_SIXTH * c);
        }
        // A pipe with one wall node has no segments but still owns its point, so the offset
        // advances by NODP(p).
        first_point += data.NODP(p);
    }
}

void UPDATE_PIPE_TEMPERATURE(const PipeMarchData& data) {
    if (RUNCTL.NPIPE == 0) return;
    const TimeInterval interval = TIF_VALUE(data.TIF, RUNCTL.TNOW);
    const std::int32_t NUMNP = RUNCTL.NUMNP;
    auto& T = data.T;

    std::int32_t first_point = 0;
    for (std::int32_t p = 1; p <= RUNCTL.NPIPE; ++p) {
        const std::int32_t m = data.MATP(p);
        const double Tin = interval.value(data.IDFNP(p)) * data.FMP(p);
        const double W = data.ROL(m) * data.SPHL(m) * data.FVOL(m);
        for (std::int32_t s = 1; s <= data.NODP(p) - 1; ++s) {
            const std::int32_t i = data.NODEP(s, p);
            const std::int32_t j = data.NODEP(s + 1, p);
            const std::int32_t k = first_point + s;
            // The inlet point is set only before the first segment; a one-node pipe never enters
            // the loop and keeps its old value.
            if (s == 1) T(NUMNP + k) = Tin;
            // a = HCL pi DOL L / (2W); the heat balance solved for the outlet gives Tf2 (1 + a) =
            // (1 - a) Tf1 + a (Tw1 + Tw2). With a = 0.5, Tf1 = 10 and both walls at 20: (5 + 20) /
            // 1.5 = 16.67.
            const double a =
                data.HCL(m) * (PI * data.DOL(m)) * segment_length(data.X, data.Y, data.Z, i, j) / (W + W);
            // The result is written in place, so the next segment marches from it.
            T(NUMNP + k + 1) = ((1.0 - a) * T(NUMNP + k) + a * (T(i) + T(j))) / (a + 1.0);
        }
        first_point += data.NODP(p);
    }
}

void FLOW_PIPE(const ModelTables& t, std::int32_t /*NEQ*/, std::int32_t /*MAXNODP*/) {
    FLOW_PIPE({.A = t.A, .Q = t.Q, .T = t.T, .MATP = t.MATP, .NODP = t.NODP, .HCL = t.HCL, .PRL = t.PRL,
               .NODEP = t.NODEP, .X = t.X, .Y = t.Y, .Z = t.Z});
}

void UPDATE_PIPE_TEMPERATURE(const ModelTables& t, std::int32_t /*MAXNODP*/, std::int32_t /*NTIMF*/) {
    UPDATE_PIPE_TEMPERATURE({.T = t.T, .FVOL = t.FVOL, .SPHL = t.SPHL, .ROL = t.ROL, .HCL = t.HCL, .DOL = t.DOL,
                             .FMP = t.FMP, .MATP = t.MATP, .IDFNP = t.IDFNP, .NODP = t.NODP, .NODEP = t.NODEP,
                             .X = t.X, .Y = t.Y, .Z = t.Z, .TIF = t.TIF});
}

}  // namespace zolt
