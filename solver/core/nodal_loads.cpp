// Prescribed heat flows and prescribed temperatures at nodes.
#include "solver/core/nodal_loads.h"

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

bool prescribed(const SpecTempData& data, std::int64_t row) { return data.ID(row) == 1 && data.IDF(row) > 0; }

}  // namespace

std::int64_t ASTEMP_ROWS(const StoredCouplings& couplings) { return 1 + couplings.widest; }

void MOD_Q(std::int32_t row, double& Q_row, double a, double S_TEMP, std::int32_t II, std::int32_t place,
           const SpecTempData& data) {
    if (prescribed(data, row)) return;
    Q_row -= a * S_TEMP;
    data.ASTEMP(1 + place, II) = a;
}

double HELD_CORRECTION(const SpecTempData& data, std::int32_t row, std::int32_t II) {
    double correction = 0.0;
    each_coupling(*data.couplings, data.KTEMP(II), [&](std::int64_t coupled, std::int32_t place, std::int64_t, std::int64_t) {
        if (coupled == row && !prescribed(data, row)) correction = data.ASTEMP(1 + place, II) * data.ASTEMP(1, II);
    });
    return correction;
}

void SPEC_TEMP(const SpecTempData& data) {
    SPEC_TEMP(data, RUNCTL.IFORM == 1 ? HeldRows::Reform : HeldRows::Reuse);
}

void SPEC_TEMP(const SpecTempData& data, HeldRows rows) {
    if (RUNCTL.NTEMP == 0) return;
    const TimeInterval interval = TIF_VALUE(data.TIF, RUNCTL.TNOW);
    const StoredCouplings& couplings = *data.couplings;
    auto& A = data.A;
    auto& Q = data.Q;

    for (std::int32_t II = 1; II <= RUNCTL.NTEMP; ++II) {
        const std::int32_t n = data.KTEMP(II);
        const double S_TEMP = data.CF(n) * interval.value(data.IDF(n));
        if (rows == HeldRows::Reform) {
            // Each coupling of n, with a row above it (in that row's band)
            // or below it (in n's own), moves to the right side.
            each_coupling(couplings, n, [&](std::int64_t row, std::int32_t place, std::int64_t i, std::int64_t k) {
                const auto r = static_cast<std::int32_t>(row);
                MOD_Q(r, Q(r), A(i, k), S_TEMP, II, place, data);
                A(i, k) = 0.0;
            });
            A(n, 1) = 1.0;
            data.ASTEMP(1, II) = S_TEMP;
        } else {
            // Reusing, each coupled row takes the correction of the last
            // re-forming pass again (a x S_TEMP, the product MOD_Q
            // subtracted); keeping the factors of the same matrix, the same
            // couplings move at this pass's value.
            const double S = rows == HeldRows::Reuse ? data.ASTEMP(1, II) : S_TEMP;
            each_coupling(couplings, n, [&](std::int64_t row, std::int32_t place, std::int64_t, std::int64_t) {
                if (!prescribed(data, row)) Q(row) -= data.ASTEMP(1 + place, II) * S;
            });
            if (rows == HeldRows::KeepFactors) data.ASTEMP(1, II) = S_TEMP;
        }
        Q(n) = S_TEMP;
    }
}

void SPEC_FLOW(const ModelTables& t, std::int32_t /*NTIMF*/) {
    SPEC_FLOW({.Q = t.Q, .TIF = t.TIF, .IDF = t.IDF, .CF = t.CF, .KFLOW = t.KFLOW});
}

void SPEC_TEMP(const ModelTables& t, std::int32_t /*NEQ*/, std::int32_t /*NTIMF*/, HeldRows rows) {
    SPEC_TEMP({.A = t.A, .couplings = t.B.couplings, .Q = t.Q, .TIF = t.TIF, .KTEMP = t.KTEMP, .ID = t.ID,
               .IDF = t.IDF, .CF = t.CF, .ASTEMP = t.ASTEMP},
              rows);
}

}  // namespace zolt
