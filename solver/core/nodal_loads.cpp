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

namespace {

// The first equation of the ASTEMP column of prescribed node n (row 2 of the
// column holds it): the rows within a band width of n, shifted to stay in
// 1..NEQ at both ends of the matrix.
std::int64_t first_held_row(std::int64_t n, std::int64_t NEQ, std::int64_t MBAND) {
    const std::int64_t width = ASTEMP_ROWS(NEQ, MBAND) - 1;
    return std::min(std::max<std::int64_t>(1, n - MBAND + 1), NEQ - width + 1);
}

bool prescribed(const SpecTempData& data, std::int64_t row) { return data.ID(row) == 1 && data.IDF(row) > 0; }

}  // namespace

std::int64_t ASTEMP_ROWS(std::int64_t NEQ, std::int64_t MBAND) {
    if (NEQ <= 0 || MBAND <= 0) return 1;
    return 1 + std::min(NEQ, 2 * MBAND - 1);
}

void MOD_Q(std::int32_t row, double& Q_row, double a, double S_TEMP, std::int32_t II,
           const SpecTempData& data) {
    if (prescribed(data, row)) return;
    Q_row -= a * S_TEMP;
    const std::int64_t n = data.KTEMP(II);
    data.ASTEMP(2 + row - first_held_row(n, data.Q.size(), RUNCTL.MBAND), II) = a;
}

double HELD_CORRECTION(const SpecTempData& data, std::int32_t row, std::int32_t II) {
    const std::int64_t n = data.KTEMP(II);
    const std::int64_t MBAND = RUNCTL.MBAND;
    if (row == n || row < n - MBAND + 1 || row > n + MBAND - 1 || prescribed(data, row)) return 0.0;
    const std::int64_t slot = 2 + row - first_held_row(n, data.Q.size(), MBAND);
    return data.ASTEMP(slot, II) * data.ASTEMP(1, II);
}

void SPEC_TEMP(const SpecTempData& data) {
    SPEC_TEMP(data, RUNCTL.IFORM == 1 ? HeldRows::Reform : HeldRows::Reuse);
}

void SPEC_TEMP(const SpecTempData& data, HeldRows rows) {
    if (RUNCTL.NTEMP == 0) return;
    const TimeInterval interval = TIF_VALUE(data.TIF, RUNCTL.TNOW);
    const std::int64_t NEQ = data.Q.size();
    const std::int32_t MBAND = RUNCTL.MBAND;
    auto& A = data.A;
    auto& Q = data.Q;

    for (std::int32_t II = 1; II <= RUNCTL.NTEMP; ++II) {
        const std::int32_t n = data.KTEMP(II);
        const double S_TEMP = data.CF(n) * interval.value(data.IDF(n));
        if (rows == HeldRows::Reform) {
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
            data.ASTEMP(1, II) = S_TEMP;
        } else {
            // Only the rows within a band width of n couple to it.  Reusing,
            // each takes the correction of the last re-forming pass again
            // (a x S_TEMP, the product MOD_Q subtracted); keeping the factors
            // of the same matrix, the same couplings move at this pass's value.
            const double S = rows == HeldRows::Reuse ? data.ASTEMP(1, II) : S_TEMP;
            const std::int64_t first = std::max<std::int64_t>(1, std::int64_t{n} - MBAND + 1);
            const std::int64_t last = std::min<std::int64_t>(NEQ, std::int64_t{n} + MBAND - 1);
            const std::int64_t shift = 2 - first_held_row(n, NEQ, MBAND);
            for (std::int64_t i = first; i <= last; ++i) {
                if (i == n || prescribed(data, i)) continue;
                Q(i) -= data.ASTEMP(i + shift, II) * S;
            }
            if (rows == HeldRows::KeepFactors) data.ASTEMP(1, II) = S_TEMP;
        }
        Q(n) = S_TEMP;
    }
}

void SPEC_FLOW(const ModelTables& t, std::int32_t /*NTIMF*/) {
    SPEC_FLOW({.Q = t.Q, .TIF = t.TIF, .IDF = t.IDF, .CF = t.CF, .KFLOW = t.KFLOW});
}

void SPEC_TEMP(const ModelTables& t, std::int32_t /*NEQ*/, std::int32_t /*NTIMF*/, HeldRows rows) {
    SPEC_TEMP({.A = t.A, .Q = t.Q, .TIF = t.TIF, .KTEMP = t.KTEMP, .ID = t.ID, .IDF = t.IDF, .CF = t.CF,
               .ASTEMP = t.ASTEMP},
              rows);
}

}  // namespace zolt
