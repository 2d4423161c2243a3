// The symmetric band solver: factorisation, solution and band product on the
// band storage described in band_solver.h.  The loops below run on the raw
// storage of one equation after another (row n at n*MBAND, 0-based inside
// this file); every entry point checks its extents against the views first.
#include "solver/core/band_solver.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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
//
// Wide bands are eliminated in panels of rows (see below); every value then
// still receives the same updates C * A(n,k), one after the other in the
// order of n, so both forms give the same factors to the last bit.
void TRIA(std::int32_t NEQ, std::int32_t MBAND, BandView A) {
    if (MBAND > kBlockedFrom) TRIA_PANELS(NEQ, MBAND, A, kPanelRows);
    else TRIA_ROWS(NEQ, MBAND, A);
}

// The elimination row after row, as described above.
void TRIA_ROWS(std::int32_t NEQ, std::int32_t MBAND, BandView A) {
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

namespace {

// The elimination by panels works on the band read as the lower triangle of
// the matrix: entry (r, c), r >= c, is the coupling of equations c and r,
// stored in row c, band column r-c+1, that is at c*(MBAND-1) + r (0-based).
// Seen so, any block of the band is a dense block stored column by column
// with leading dimension MBAND-1.
//
// A panel is `rows` consecutive equations.  Its rows are eliminated among
// themselves first (each row's couplings kept unscaled in a scratch column,
// then turned into multipliers), and then the whole panel updates the
// triangle of the up to MBAND-1 equations that follow it at once:
//     (r, c) := (r, c) - C(c, n) * W(r, n)   for n through the panel in order,
// with C the multipliers and W the unscaled couplings.  That update is done
// in tiles of kTileRows x kTileCols values held in registers.

constexpr std::int64_t kTileRows = 8;
constexpr std::int64_t kTileCols = 6;

// One full tile: tile(i, j) at tile[j*ld + i] loses the sum over the panel
// rows n, in order, of w[n*kTileRows + i] * c[n*kTileCols + j].
using TileUpdate = void (*)(double* tile, std::int64_t ld, const double* w, const double* c,
                            std::int64_t panel);

void tile_update_plain(double* tile, std::int64_t ld, const double* w, const double* c, std::int64_t panel) {
    double acc[kTileCols][kTileRows];
    for (std::int64_t j = 0; j < kTileCols; ++j)
        for (std::int64_t i = 0; i < kTileRows; ++i) acc[j][i] = tile[j * ld + i];
    for (std::int64_t n = 0; n < panel; ++n) {
        const double* const wn = w + n * kTileRows;
        const double* const cn = c + n * kTileCols;
        for (std::int64_t j = 0; j < kTileCols; ++j)
            for (std::int64_t i = 0; i < kTileRows; ++i) acc[j][i] = acc[j][i] - cn[j] * wn[i];
    }
    for (std::int64_t j = 0; j < kTileCols; ++j)
        for (std::int64_t i = 0; i < kTileRows; ++i) tile[j * ld + i] = acc[j][i];
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with 4-wide vectors.  Products and differences are rounded one by
// one (no fused multiply-add), so the result is the plain tile's to the bit.
__attribute__((target("avx2"))) void tile_update_avx2(double* tile, std::int64_t ld, const double* w,
                                                     const double* c, std::int64_t panel) {
    __m256d upper[kTileCols], lower[kTileCols];  // rows 0-3 and 4-7 of each column
#pragma GCC unroll 6
    for (std::int64_t j = 0; j < kTileCols; ++j) {
        upper[j] = _mm256_loadu_pd(tile + j * ld);
        lower[j] = _mm256_loadu_pd(tile + j * ld + 4);
    }
    for (std::int64_t n = 0; n < panel; ++n) {
        const __m256d w_upper = _mm256_loadu_pd(w + n * kTileRows);
        const __m256d w_lower = _mm256_loadu_pd(w + n * kTileRows + 4);
#pragma GCC unroll 6
        for (std::int64_t j = 0; j < kTileCols; ++j) {
            const __m256d multiplier = _mm256_broadcast_sd(c + n * kTileCols + j);
            upper[j] = _mm256_sub_pd(upper[j], _mm256_mul_pd(multiplier, w_upper));
            lower[j] = _mm256_sub_pd(lower[j], _mm256_mul_pd(multiplier, w_lower));
        }
    }
#pragma GCC unroll 6
    for (std::int64_t j = 0; j < kTileCols; ++j) {
        _mm256_storeu_pd(tile + j * ld, upper[j]);
        _mm256_storeu_pd(tile + j * ld + 4, lower[j]);
    }
}
#endif

TileUpdate choose_tile_update() {
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2")) return tile_update_avx2;
#endif
    return tile_update_plain;
}

const TileUpdate tile_update = choose_tile_update();

// A tile on the diagonal or at an end of the block, where only the entries
// with c <= r, r < row_end and c < col_end exist: the existing entries are
// copied into a whole tile, updated there and copied back.
void tile_update_edge(double* band, std::int64_t ld, std::int64_t r0, std::int64_t c0, std::int64_t row_end,
                      std::int64_t col_end, const double* w, const double* c, std::int64_t panel) {
    double tile[kTileRows * kTileCols] = {};
    auto exists = [&](std::int64_t i, std::int64_t j) {
        return c0 + j < col_end && r0 + i < row_end && r0 + i >= c0 + j;
    };
    for (std::int64_t j = 0; j < kTileCols; ++j)
        for (std::int64_t i = 0; i < kTileRows; ++i)
            if (exists(i, j)) tile[j * kTileRows + i] = band[(c0 + j) * ld + r0 + i];
    tile_update(tile, kTileRows, w, c, panel);
    for (std::int64_t j = 0; j < kTileCols; ++j)
        for (std::int64_t i = 0; i < kTileRows; ++i)
            if (exists(i, j)) band[(c0 + j) * ld + r0 + i] = tile[j * kTileRows + i];
}

// The state of one elimination by panels.
struct PanelWork {
    double* band;
    std::int64_t neq, kd;
    std::int64_t first;                 // first row of the current panel
    std::int64_t span;                  // values per scratch column
    std::vector<double> unscaled;       // per panel row n: couplings W(r, n) at r - first
    std::vector<double> packed_w, packed_c;

    double& at(std::int64_t r, std::int64_t c) const { return band[c * kd + r]; }
    double* scratch(std::int64_t n) { return unscaled.data() + (n - first) * span; }
};

// Rows [p0, p1) of the panel, already eliminated, update the columns
// [col_start, col_end) in the rows [c, row_end) of each column c.
void update_block(PanelWork& pw, std::int64_t p0, std::int64_t p1, std::int64_t col_start, std::int64_t col_end,
                  std::int64_t row_end) {
    const std::int64_t count = p1 - p0;
    if (count <= 0 || col_start >= col_end || col_start >= row_end) return;
    const std::int64_t row_tiles = (row_end - col_start + kTileRows - 1) / kTileRows;
    const std::int64_t col_tiles = (col_end - col_start + kTileCols - 1) / kTileCols;
    pw.packed_w.resize(static_cast<std::size_t>(row_tiles * kTileRows * count));
    pw.packed_c.resize(static_cast<std::size_t>(col_tiles * kTileCols * count));
    for (std::int64_t t = 0; t < row_tiles; ++t) {
        double* const dst = pw.packed_w.data() + t * count * kTileRows;
        for (std::int64_t k = 0; k < count; ++k) {
            const double* const w = pw.scratch(p0 + k);
            for (std::int64_t i = 0; i < kTileRows; ++i) {
                const std::int64_t r = col_start + t * kTileRows + i;
                dst[k * kTileRows + i] = r < row_end ? w[r - pw.first] : 0.0;
            }
        }
    }
    for (std::int64_t t = 0; t < col_tiles; ++t) {
        double* const dst = pw.packed_c.data() + t * count * kTileCols;
        for (std::int64_t k = 0; k < count; ++k) {
            const std::int64_t n = p0 + k;
            for (std::int64_t j = 0; j < kTileCols; ++j) {
                const std::int64_t c = col_start + t * kTileCols + j;
                dst[k * kTileCols + j] = (c < col_end && c - n <= pw.kd) ? pw.at(c, n) : 0.0;
            }
        }
    }
    for (std::int64_t ct = 0; ct < col_tiles; ++ct) {
        const std::int64_t c0 = col_start + ct * kTileCols;
        const double* const c_tile = pw.packed_c.data() + ct * count * kTileCols;
        for (std::int64_t rt = (c0 - col_start) / kTileRows; rt < row_tiles; ++rt) {
            const std::int64_t r0 = col_start + rt * kTileRows;
            const double* const w_tile = pw.packed_w.data() + rt * count * kTileRows;
            const bool whole =
                r0 >= c0 + kTileCols - 1 && r0 + kTileRows <= row_end && c0 + kTileCols <= col_end;
            if (whole) tile_update(&pw.at(r0, c0), pw.kd, w_tile, c_tile, count);
            else tile_update_edge(pw.band, pw.kd, r0, c0, row_end, col_end, w_tile, c_tile, count);
        }
    }
}

// Rows [s0, s1) one after the other: each keeps its unscaled couplings in
// its scratch column, turns them into multipliers and updates the following
// rows of [s0, s1) only.
void eliminate_rows(PanelWork& pw, std::int64_t s0, std::int64_t s1) {
    for (std::int64_t n = s0; n < s1; ++n) {
        const double pivot = pw.at(n, n);
        if (pivot == 0.0) continue;
        const std::int64_t last = std::min(pw.neq - 1, n + pw.kd);
        double* const w = pw.scratch(n);  // w[r - first] for r in n+1..last
        const std::int64_t first = pw.first;
        for (std::int64_t r = n + 1; r <= last; ++r) {
            w[r - first] = pw.at(r, n);
            pw.at(r, n) = w[r - first] / pivot;
        }
        const std::int64_t inner_last = std::min(s1 - 1, last);
        for (std::int64_t c = n + 1; c <= inner_last; ++c) {
            const double multiplier = pw.at(c, n);
            if (multiplier == 0.0) continue;
            double* const column = &pw.at(0, c);
            for (std::int64_t r = c; r <= last; ++r) column[r] -= multiplier * w[r - first];
        }
    }
}

constexpr std::int64_t kInnerRows = 8;  // rows eliminated one by one inside a panel

}  // namespace

// The panel is eliminated in slices of kInnerRows rows; after each slice
// its rows update the rest of the panel by tiles; after the whole panel its
// rows update the triangle of the equations that follow it.
void TRIA_PANELS(std::int32_t NEQ, std::int32_t MBAND, BandView A, std::int32_t panel_rows) {
    check_extents(A, NEQ, MBAND);
    if (NEQ <= 1 || MBAND <= 1) return;
    if (A.MBAND != MBAND) {
        TRIA_ROWS(NEQ, MBAND, A);
        return;
    }
    PanelWork pw;
    pw.band = A.data;
    pw.neq = NEQ;
    pw.kd = MBAND - 1;
    const std::int64_t rows = std::max<std::int32_t>(1, panel_rows);
    pw.span = rows + pw.kd;
    pw.unscaled.assign(static_cast<std::size_t>(rows * pw.span), 0.0);

    for (std::int64_t first = 0; first < pw.neq; first += rows) {
        const std::int64_t last = std::min(first + rows, pw.neq);
        pw.first = first;
        std::fill(pw.unscaled.begin(), pw.unscaled.end(), 0.0);
        for (std::int64_t s0 = first; s0 < last; s0 += kInnerRows) {
            const std::int64_t s1 = std::min(s0 + kInnerRows, last);
            eliminate_rows(pw, s0, s1);
            update_block(pw, s0, s1, s1, last, std::min(pw.neq, s1 + pw.kd));
        }
        update_block(pw, first, last, last, std::min(pw.neq, last + pw.kd), std::min(pw.neq, last + pw.kd));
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
