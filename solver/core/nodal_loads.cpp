// Prescribed heat flows and prescribed temperatures at nodes.
#include "solver/core/nodal_loads.h"

#include <algorithm>

#include "solver/core/time_functions.h"
#include "solver/run_data.h"

namespace zolt {

void SPEC_FLOW(const SpecFlowData& data) {
    if (RUNCTL.NFLOW == 0) return;
    const TimeInterval interval = TIF_VALUE(data.TIF, RUNCTL.TNOW);
    for (std::int32_t i = 1; i <= RUNCTL.NFLOW; ++i) {
        const std::int32_t n = data.KFLOW(i);
        data.Q(n) += data.CF(n) * interval.value(data.IDF(n));
    }
}

void MOD_Q(std::int32_t row, double& Q_row, double a, double S_TEMP, std::int32_t II,
           const SpecTempData& data) {
    const bool prescribed = data.ID(row) == 1 && data.IDF(row) > 0;
    if (prescribed) return;
    Q_row -= a * S_TEMP;
    data.ASTEMP(row, II) = a * S_TEMP;
}

void SPEC_TEMP(const SpecTempData& data) {
    if (RUNCTL.NTEMP == 0) return;
    const TimeInterval interval = TIF_VALUE(data.TIF, RUNCTL.TNOW);
    const std::int64_t NEQ = data.Q.size();
    const std::int32_t MBAND = RUNCTL.MBAND;
    auto& A = data.A;
    auto& Q = data.Q;

    for (std::int32_t II = 1; II <= RUNCTL.NTEMP; ++II) {
        const std::int32_t n = data.KTEMP(II);
        const double S_TEMP = data.CF(n) * interval.value(data.IDF(n));
        if (RUNCTL.IFORM == 1) {
            for (std::int32_t m = 2; m <= MBAND; ++m) {
                // The row above that couples to n in column m, then the row below.
                const std::int32_t K = n - m + 1;
                if (K >= 1) {
                    MOD_Q(K, Q(K), A(K, m), S_TEMP, II, data);
                    A(K, m) = 0.0;
                }
                const std::int32_t L = n + m - 1;
                if (L <= NEQ) {
                    MOD_Q(L, Q(L), A(n, m), S_TEMP, II, data);
                    A(n, m) = 0.0;
                }
            }
            A(n, 1) = 1.0;
        } else {
            // Only the rows within a band width of n ever got a correction:
            // the others hold 0, and Q(i) - 0 is Q(i) to the bit.
            const std::int64_t first = std::max<std::int64_t>(1, std::int64_t{n} - MBAND + 1);
            const std::int64_t last = std::min<std::int64_t>(NEQ, std::int64_t{n} + MBAND - 1);
            for (std::int64_t i = first; i <= last; ++i) Q(i) -= data.ASTEMP(i, II);
        }
        Q(n) = S_TEMP;
    }
}

void SPEC_FLOW(const ModelTables& t, std::int32_t /*NTIMF*/) {
    SPEC_FLOW({.Q = t.Q, .TIF = t.TIF, .IDF = t.IDF, .CF = t.CF, .KFLOW = t.KFLOW});
}

void SPEC_TEMP(const ModelTables& t, std::int32_t /*NEQ*/, std::int32_t /*NTIMF*/) {
    SPEC_TEMP({.A = t.A, .Q = t.Q, .TIF = t.TIF, .KTEMP = t.KTEMP, .ID = t.ID, .IDF = t.IDF, .CF = t.CF,
               .ASTEMP = t.ASTEMP});
}

}  // namespace zolt
