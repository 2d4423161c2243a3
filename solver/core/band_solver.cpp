// The symmetric band solver: factorisation, solution and band product on the
// band storage described in band_solver.h.  The loops below run on the raw
// storage of one equation after another (row n at n*MBAND, 0-based inside
// this file); every entry point checks its extents against the views first.
#include "solver/core/band_solver.h"

#include <algorithm>
#include <cstring>

namespace zolt {

namespace {

// The routines are handed NEQ and MBAND alongside the matrix; they must not
// reach past what the view holds.
void check_extents(const BandView& A, std::int32_t NEQ, std::int32_t MBAND) {
    if constexpr (platform::kSubscriptChecks) {
        if (NEQ > A.NEQ) platform::subscript_fault(A.name, 1, NEQ, 1, A.NEQ);
        if (MBAND > A.MBAND) platform::subscript_fault(A.name, 2, MBAND, 1, A.MBAND);
    }
}

void check_vector(const platform::View1<double>& V, std::int32_t NEQ) {
    if constexpr (platform::kSubscriptChecks) {
        if (NEQ > V.size()) platform::subscript_fault(V.name(), 1, NEQ, 1, V.size());
    }
}

}  // namespace

// ---- Factorisation ------------------------------------------------------------

// Gaussian elimination of the symmetric band, row after row: row n eliminates
// its couplings from the rows n+1..n+MR-1 below it and keeps the multipliers
// C = A(n,l) / A(n,1) in place of the couplings.  A zero coupling eliminates
// nothing; a row whose pivot is 0 is skipped and keeps its values.
void TRIA(std::int32_t NEQ, std::int32_t MBAND, BandView A) {
    check_extents(A, NEQ, MBAND);
    if (NEQ <= 1 || MBAND <= 1) return;
    double* const band = A.data;
    const std::int64_t width = A.MBAND;
    for (std::int64_t n = 0; n < NEQ - 1; ++n) {
        const std::int64_t columns = std::min<std::int64_t>(NEQ - n, MBAND);
        double* const row = band + n * width;
        const double pivot = row[0];
        if (pivot == 0.0) continue;
        for (std::int64_t l = 1; l < columns; ++l) {
            const double multiplier = row[l] / pivot;
            if (multiplier != 0.0) {
                double* const target = band + (n + l) * width;
                for (std::int64_t k = l; k < columns; ++k) target[k - l] -= multiplier * row[k];
            }
            row[l] = multiplier;
        }
    }
}

bool ZERO_PIVOT(BandView A, std::int64_t n) {
    if (A.MBAND <= 0) return true;
    return A(n, 1) == 0.0;
}

// ---- Solution ----------------------------------------------------------------

// Forward reduction with the multipliers, division by the pivots, then back
// substitution from the last equation up.  An equation without a pivot is
// fixed at KEEP(n); its remaining couplings carry that known value to the
// right-hand sides of the equations below it.
void BACKS(std::int32_t NEQ, std::int32_t MBAND, BandView A, platform::View1<double> B,
           platform::View1<double> KEEP) {
    if (NEQ <= 0) return;
    check_vector(B, NEQ);
    check_vector(KEEP, NEQ);
    double* const rhs = B.data();
    const double* const keep = KEEP.data();
    if (MBAND <= 0) {
        // No band at all: no equation has a pivot.
        std::copy(keep, keep + NEQ, rhs);
        return;
    }
    check_extents(A, NEQ, MBAND);
    const double* const band = A.data;
    const std::int64_t width = A.MBAND;

    for (std::int64_t n = 0; n < NEQ; ++n) {
        const std::int64_t columns = std::min<std::int64_t>(NEQ - n, MBAND);
        const double* const row = band + n * width;
        const double pivot = row[0];
        const double reduced = pivot == 0.0 ? keep[n] : rhs[n];
        for (std::int64_t l = 1; l < columns; ++l) rhs[n + l] -= row[l] * reduced;
        rhs[n] = pivot == 0.0 ? reduced : reduced / pivot;
    }
    for (std::int64_t n = NEQ - 2; n >= 0; --n) {
        const std::int64_t columns = std::min<std::int64_t>(NEQ - n, MBAND);
        const double* const row = band + n * width;
        if (row[0] == 0.0) continue;
        double value = rhs[n];
        for (std::int64_t l = 1; l < columns; ++l) value -= row[l] * rhs[n + l];
        rhs[n] = value;
    }
}

// ---- Band product --------------------------------------------------------------

// B := B + A BO with A symmetric.  Equation i sums its diagonal term, its upper
// couplings A(i,j) BO(i+j-1) for j = 2, 3, ..., and its lower couplings
// A(i-j+1,j) BO(i-j+1) for j = 2, 3, ..., in that order.  The lower couplings
// of one equation lie in different rows; to read the band row by row the
// equations are taken in blocks, and the rows above a block are walked from
// the nearest up, so that every equation still meets its terms in order.
void MLTPL(BandView A, platform::View1<double> B, platform::View1<double> BO, std::int32_t NEQ,
           std::int32_t MBAND) {
    if (NEQ <= 0 || MBAND <= 0) return;
    check_extents(A, NEQ, MBAND);
    check_vector(B, NEQ);
    check_vector(BO, NEQ);
    const double* const band = A.data;
    const std::int64_t width = A.MBAND;
    const double* const x = BO.data();
    double* const y = B.data();

    constexpr std::int64_t kBlock = 64;
    double sum[kBlock];
    for (std::int64_t first = 0; first < NEQ; first += kBlock) {
        const std::int64_t last = std::min<std::int64_t>(first + kBlock, NEQ) - 1;
        for (std::int64_t i = first; i <= last; ++i) {
            const double* const row = band + i * width;
            const std::int64_t columns = std::min<std::int64_t>(NEQ - i, MBAND);
            double s = row[0] * x[i];
            for (std::int64_t j = 1; j < columns; ++j) s += row[j] * x[i + j];
            sum[i - first] = s;
        }
        // Row m couples to equations m+1..m+MBAND-1; walk m from last-1 up.
        const std::int64_t top = std::max<std::int64_t>(0, first - (MBAND - 1));
        for (std::int64_t m = last - 1; m >= top; --m) {
            const double* const row = band + m * width;
            const double xm = x[m];
            const std::int64_t from = std::max(first, m + 1);
            const std::int64_t to = std::min(last, m + MBAND - 1);
            for (std::int64_t i = from; i <= to; ++i) sum[i - first] += row[i - m] * xm;
        }
        for (std::int64_t i = first; i <= last; ++i) y[i] += sum[i - first];
    }
}

// ---- Zeroing -------------------------------------------------------------------

void SZERO(std::span<double> A, std::int64_t N) {
    if (N <= 0) return;
    const auto count = std::min<std::int64_t>(N, static_cast<std::int64_t>(A.size()));
    if constexpr (platform::kSubscriptChecks) {
        if (N > static_cast<std::int64_t>(A.size()))
            platform::subscript_fault("SZERO", 1, N, 1, static_cast<std::int64_t>(A.size()));
    }
    std::fill(A.begin(), A.begin() + count, 0.0);
}

void SZERO(platform::View1<double> A, std::int64_t N) {
    if constexpr (platform::kSubscriptChecks) {
        if (N > A.size()) platform::subscript_fault(A.name(), 1, N, 1, A.size());
    }
    SZERO(A.span(), N);
}

void IZERO1(std::span<std::int8_t> IA, std::int64_t N) {
    if (N <= 0) return;
    const auto count = std::min<std::int64_t>(N, static_cast<std::int64_t>(IA.size()));
    if constexpr (platform::kSubscriptChecks) {
        if (N > static_cast<std::int64_t>(IA.size()))
            platform::subscript_fault("IZERO1", 1, N, 1, static_cast<std::int64_t>(IA.size()));
    }
    std::fill(IA.begin(), IA.begin() + count, std::int8_t{0});
}

void IZERO1(platform::View1<std::int8_t> IA, std::int64_t N) {
    if constexpr (platform::kSubscriptChecks) {
        if (N > IA.size()) platform::subscript_fault(IA.name(), 1, N, 1, IA.size());
    }
    IZERO1(IA.span(), N);
}

}  // namespace zolt
