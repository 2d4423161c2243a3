// The symmetric band solver: factorisation, solution and band product on the
// band storage described in band_solver.h.  The loops below run on the raw
// storage of one equation after another (row n at n*MBAND, 0-based inside
// this file); every entry point checks its extents against the views first.
#include "solver/core/band_solver.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <string_view>
#include <vector>

#include "platform/threads.h"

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

// The routines that work on the band storage itself (all but MLTPL) are not
// handed a matrix stored by its couplings.
void check_band(const BandView& A, std::int32_t NEQ, std::int32_t MBAND) {
    if (A.couplings != nullptr) {
        platform::fatal_error("array " + std::string(A.name) + " is stored by its couplings, not as a band");
    }
    check_extents(A, NEQ, MBAND);
}

void check_vector(const platform::View1<double>& V, std::int32_t NEQ) {
    if constexpr (platform::kSubscriptChecks) {
        if (NEQ > V.size()) platform::subscript_fault(V.name(), 1, NEQ, 1, V.size());
    }
}

// Below this many multiply-subtract pairs a factorisation stays on one
// thread: starting a team would cost more than it saves.
constexpr double kThreadedFrom = 2.0e7;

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
    if (MBAND <= kBlockedFrom) {
        TRIA_ROWS(NEQ, MBAND, A);
        return;
    }
    // A small band is factored before a team of threads would have started.
    const double pairs = static_cast<double>(NEQ) * (MBAND - 1) * (MBAND - 1);
    TRIA_PANELS(NEQ, MBAND, A, kPanelRows, pairs < kThreadedFrom ? 1 : platform::worker_threads());
}

// The elimination row after row, as described above.
void TRIA_ROWS(std::int32_t NEQ, std::int32_t MBAND, BandView A) {
    check_band(A, NEQ, MBAND);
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
// in tiles of kTileRows x kTileCols values held in registers.  Every product
// and every difference is rounded on its own (no fused multiply-add), so a
// value's updates give the same bits however the tiles are cut and whichever
// thread runs them.

constexpr std::int64_t kTileRows = 24;
constexpr std::int64_t kTileCols = 8;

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
// With 4-wide vectors: the tile in blocks of 8 rows x 4 columns, each block
// through the whole panel in turn (16 registers do not hold more).
__attribute__((target("avx2"))) void tile_update_avx2(double* tile, std::int64_t ld, const double* w,
                                                     const double* c, std::int64_t panel) {
    for (std::int64_t i0 = 0; i0 < kTileRows; i0 += 8) {
        for (std::int64_t j0 = 0; j0 < kTileCols; j0 += 4) {
            __m256d upper[4], lower[4];  // rows i0..i0+3 and i0+4..i0+7 of each column
#pragma GCC unroll 4
            for (std::int64_t j = 0; j < 4; ++j) {
                upper[j] = _mm256_loadu_pd(tile + (j0 + j) * ld + i0);
                lower[j] = _mm256_loadu_pd(tile + (j0 + j) * ld + i0 + 4);
            }
            for (std::int64_t n = 0; n < panel; ++n) {
                const __m256d w_upper = _mm256_loadu_pd(w + n * kTileRows + i0);
                const __m256d w_lower = _mm256_loadu_pd(w + n * kTileRows + i0 + 4);
#pragma GCC unroll 4
                for (std::int64_t j = 0; j < 4; ++j) {
                    const __m256d multiplier = _mm256_broadcast_sd(c + n * kTileCols + j0 + j);
                    upper[j] = _mm256_sub_pd(upper[j], _mm256_mul_pd(multiplier, w_upper));
                    lower[j] = _mm256_sub_pd(lower[j], _mm256_mul_pd(multiplier, w_lower));
                }
            }
#pragma GCC unroll 4
            for (std::int64_t j = 0; j < 4; ++j) {
                _mm256_storeu_pd(tile + (j0 + j) * ld + i0, upper[j]);
                _mm256_storeu_pd(tile + (j0 + j) * ld + i0 + 4, lower[j]);
            }
        }
    }
}

// With 8-wide vectors the whole tile stays in 24 of the 32 registers.
__attribute__((target("avx512f"))) void tile_update_avx512(double* tile, std::int64_t ld, const double* w,
                                                         const double* c, std::int64_t panel) {
    __m512d top[kTileCols], middle[kTileCols], bottom[kTileCols];  // rows 0-7, 8-15, 16-23
#pragma GCC unroll 8
    for (std::int64_t j = 0; j < kTileCols; ++j) {
        top[j] = _mm512_loadu_pd(tile + j * ld);
        middle[j] = _mm512_loadu_pd(tile + j * ld + 8);
        bottom[j] = _mm512_loadu_pd(tile + j * ld + 16);
    }
    for (std::int64_t n = 0; n < panel; ++n) {
        const __m512d w_top = _mm512_loadu_pd(w + n * kTileRows);
        const __m512d w_middle = _mm512_loadu_pd(w + n * kTileRows + 8);
        const __m512d w_bottom = _mm512_loadu_pd(w + n * kTileRows + 16);
#pragma GCC unroll 8
        for (std::int64_t j = 0; j < kTileCols; ++j) {
            const __m512d multiplier = _mm512_set1_pd(c[n * kTileCols + j]);
            top[j] = _mm512_sub_pd(top[j], _mm512_mul_pd(multiplier, w_top));
            middle[j] = _mm512_sub_pd(middle[j], _mm512_mul_pd(multiplier, w_middle));
            bottom[j] = _mm512_sub_pd(bottom[j], _mm512_mul_pd(multiplier, w_bottom));
        }
    }
#pragma GCC unroll 8
    for (std::int64_t j = 0; j < kTileCols; ++j) {
        _mm512_storeu_pd(tile + j * ld, top[j]);
        _mm512_storeu_pd(tile + j * ld + 8, middle[j]);
        _mm512_storeu_pd(tile + j * ld + 16, bottom[j]);
    }
}
#endif

// A tile on the diagonal or at an end of the block, where only the entries
// with c <= r, r < row_end and c < col_end exist: the existing entries are
// copied into a whole tile, updated there and copied back.
void tile_update_edge_copy(double* band, std::int64_t ld, std::int64_t r0, std::int64_t c0, std::int64_t row_end,
                           std::int64_t col_end, const double* w, const double* c, std::int64_t panel);

#if defined(__x86_64__) && defined(__GNUC__)
// The same in place, with 8-wide vectors: each column's existing rows are a
// mask, so that values outside them are neither read nor written (a masked
// load does not touch memory under a cleared bit) and no copy is made.  The
// existing entries take the same operations as in a whole tile.  Blocks of 8
// rows FIRST..LAST-1 hold all of them (a tile across the diagonal often has
// none in its upper blocks).
template <int FIRST, int LAST>
__attribute__((target("avx512f"))) void tile_blocks_avx512(double* tile, std::int64_t ld, const __mmask8 (*mask)[3],
                                                         const double* w, const double* c, std::int64_t panel) {
    __m512d acc[kTileCols][3];
#pragma GCC unroll 8
    for (std::int64_t j = 0; j < kTileCols; ++j)
#pragma GCC unroll 3
        for (int b = FIRST; b < LAST; ++b) acc[j][b] = _mm512_maskz_loadu_pd(mask[j][b], tile + j * ld + 8 * b);
    for (std::int64_t n = 0; n < panel; ++n) {
        __m512d wb[3];
#pragma GCC unroll 3
        for (int b = FIRST; b < LAST; ++b) wb[b] = _mm512_loadu_pd(w + n * kTileRows + 8 * b);
#pragma GCC unroll 8
        for (std::int64_t j = 0; j < kTileCols; ++j) {
            const __m512d multiplier = _mm512_set1_pd(c[n * kTileCols + j]);
#pragma GCC unroll 3
            for (int b = FIRST; b < LAST; ++b) acc[j][b] = _mm512_sub_pd(acc[j][b], _mm512_mul_pd(multiplier, wb[b]));
        }
    }
#pragma GCC unroll 8
    for (std::int64_t j = 0; j < kTileCols; ++j)
#pragma GCC unroll 3
        for (int b = FIRST; b < LAST; ++b) _mm512_mask_storeu_pd(tile + j * ld + 8 * b, mask[j][b], acc[j][b]);
}

__attribute__((target("avx512f"))) void tile_update_edge_avx512(double* band, std::int64_t ld, std::int64_t r0,
                                                              std::int64_t c0, std::int64_t row_end,
                                                              std::int64_t col_end, const double* w, const double* c,
                                                              std::int64_t panel) {
    __mmask8 mask[kTileCols][3];
    unsigned any[3] = {0, 0, 0};
    for (std::int64_t j = 0; j < kTileCols; ++j) {
        // Rows i of column j with r0 + i >= c0 + j and r0 + i < row_end.
        const std::int64_t lo = c0 + j < col_end ? std::max<std::int64_t>(0, c0 + j - r0) : kTileRows;
        const std::int64_t hi = std::min<std::int64_t>(kTileRows, row_end - r0);
        for (std::int64_t b = 0; b < 3; ++b) {
            const std::int64_t from = std::clamp<std::int64_t>(lo - 8 * b, 0, 8);
            const std::int64_t to = std::clamp<std::int64_t>(hi - 8 * b, 0, 8);
            mask[j][b] = static_cast<__mmask8>(to > from ? ((1u << to) - 1u) & ~((1u << from) - 1u) : 0u);
            any[b] |= mask[j][b];
        }
    }
    double* const tile = band + c0 * ld + r0;
    const int first = any[0] ? 0 : any[1] ? 1 : any[2] ? 2 : 3;
    const int last = any[2] ? 3 : any[1] ? 2 : any[0] ? 1 : 0;
    switch (first * 4 + last) {
        case 0 * 4 + 1: tile_blocks_avx512<0, 1>(tile, ld, mask, w, c, panel); break;
        case 0 * 4 + 2: tile_blocks_avx512<0, 2>(tile, ld, mask, w, c, panel); break;
        case 0 * 4 + 3: tile_blocks_avx512<0, 3>(tile, ld, mask, w, c, panel); break;
        case 1 * 4 + 2: tile_blocks_avx512<1, 2>(tile, ld, mask, w, c, panel); break;
        case 1 * 4 + 3: tile_blocks_avx512<1, 3>(tile, ld, mask, w, c, panel); break;
        case 2 * 4 + 3: tile_blocks_avx512<2, 3>(tile, ld, mask, w, c, panel); break;
        default: break;  // no entry of the tile exists
    }
}
#endif

using TileEdgeUpdate = void (*)(double* band, std::int64_t ld, std::int64_t r0, std::int64_t c0,
                                std::int64_t row_end, std::int64_t col_end, const double* w, const double* c,
                                std::int64_t panel);

struct TileKernel {
    std::string_view name;
    TileUpdate update;
    TileEdgeUpdate edge;
    bool usable;
};

std::vector<TileKernel> tile_kernels() {
    std::vector<TileKernel> kernels;
#if defined(__x86_64__) && defined(__GNUC__)
    kernels.push_back({"avx512", tile_update_avx512, tile_update_edge_avx512, __builtin_cpu_supports("avx512f") != 0});
    kernels.push_back({"avx2", tile_update_avx2, tile_update_edge_copy, __builtin_cpu_supports("avx2") != 0});
#endif
    kernels.push_back({"plain", tile_update_plain, tile_update_edge_copy, true});
    return kernels;
}

TileKernel choose_tile_kernel() {
    for (const TileKernel& kernel : tile_kernels())
        if (kernel.usable) return kernel;
    return {"plain", tile_update_plain, tile_update_edge_copy, true};
}

// The kernel the panel form uses: the widest this processor has, unless
// use_band_tile_kernel chose another.
TileKernel kernel_in_use = choose_tile_kernel();

void tile_update_edge_copy(double* band, std::int64_t ld, std::int64_t r0, std::int64_t c0, std::int64_t row_end,
                           std::int64_t col_end, const double* w, const double* c, std::int64_t panel) {
    double tile[kTileRows * kTileCols] = {};
    auto exists = [&](std::int64_t i, std::int64_t j) {
        return c0 + j < col_end && r0 + i < row_end && r0 + i >= c0 + j;
    };
    for (std::int64_t j = 0; j < kTileCols; ++j)
        for (std::int64_t i = 0; i < kTileRows; ++i)
            if (exists(i, j)) tile[j * kTileRows + i] = band[(c0 + j) * ld + r0 + i];
    kernel_in_use.update(tile, kTileRows, w, c, panel);
    for (std::int64_t j = 0; j < kTileCols; ++j)
        for (std::int64_t i = 0; i < kTileRows; ++i)
            if (exists(i, j)) band[(c0 + j) * ld + r0 + i] = tile[j * kTileRows + i];
}

// The band being factored and the scratch columns of the current panel.
struct PanelWork {
    double* band;
    std::int64_t neq, kd;
    std::int64_t first;                 // first row of the panel in the scratch columns
    std::int64_t span;                  // values per scratch column
    std::vector<double> unscaled;       // per panel row n: couplings W(r, n) at r - first

    double& at(std::int64_t r, std::int64_t c) const { return band[c * kd + r]; }
    double* scratch(std::int64_t n) { return unscaled.data() + (n - first) * span; }
};

// The update of a block of columns by some eliminated rows, packed into
// tiles: W of the rows for each row tile, C for each column tile.  The
// packed copy is all the update reads, so the rows' scratch columns may be
// reused while tiles of the block are still being updated.
struct PackedUpdate {
    std::int64_t count = 0;                          // eliminated rows
    std::int64_t col_start = 0, col_end = 0, row_end = 0;
    std::int64_t row_tiles = 0, col_tiles = 0;
    std::vector<double> w, c;
};

// Rows [p0, p1), already eliminated, are to update the columns
// [col_start, col_end) in the rows [c, row_end) of each column c.
void pack_update(PanelWork& pw, PackedUpdate& pk, std::int64_t p0, std::int64_t p1, std::int64_t col_start,
                 std::int64_t col_end, std::int64_t row_end) {
    pk.count = p1 - p0;
    pk.col_start = col_start;
    pk.col_end = col_end;
    pk.row_end = row_end;
    if (pk.count <= 0 || col_start >= col_end || col_start >= row_end) {
        pk.row_tiles = pk.col_tiles = 0;
        return;
    }
    const std::int64_t count = pk.count;
    pk.row_tiles = (row_end - col_start + kTileRows - 1) / kTileRows;
    pk.col_tiles = (col_end - col_start + kTileCols - 1) / kTileCols;
    pk.w.resize(static_cast<std::size_t>(pk.row_tiles * kTileRows * count));
    pk.c.resize(static_cast<std::size_t>(pk.col_tiles * kTileCols * count));
    for (std::int64_t k = 0; k < count; ++k) {
        const double* const w = pw.scratch(p0 + k);
        for (std::int64_t t = 0; t < pk.row_tiles; ++t) {
            double* const dst = pk.w.data() + t * count * kTileRows + k * kTileRows;
            const std::int64_t r0 = col_start + t * kTileRows;
            if (r0 + kTileRows <= row_end) {
                const double* const src = w + (r0 - pw.first);
                for (std::int64_t i = 0; i < kTileRows; ++i) dst[i] = src[i];
            } else {
                for (std::int64_t i = 0; i < kTileRows; ++i) dst[i] = r0 + i < row_end ? w[r0 + i - pw.first] : 0.0;
            }
        }
    }
    for (std::int64_t t = 0; t < pk.col_tiles; ++t) {
        double* const dst = pk.c.data() + t * count * kTileCols;
        for (std::int64_t k = 0; k < count; ++k) {
            const std::int64_t n = p0 + k;
            for (std::int64_t j = 0; j < kTileCols; ++j) {
                const std::int64_t c = col_start + t * kTileCols + j;
                dst[k * kTileCols + j] = (c < col_end && c - n <= pw.kd) ? pw.at(c, n) : 0.0;
            }
        }
    }
}

// Room for any update of up to `count` rows over up to `columns` columns and
// `rows` rows below them, so that packing one never allocates.
void reserve_pack(PackedUpdate& pk, std::int64_t count, std::int64_t columns, std::int64_t rows) {
    pk.w.reserve(static_cast<std::size_t>((rows + kTileRows - 1) / kTileRows * kTileRows * count));
    pk.c.reserve(static_cast<std::size_t>((columns + kTileCols - 1) / kTileCols * kTileCols * count));
}

// The column tiles [ct0, ct1) of a packed update, each from its diagonal
// down to the block's last row.
void apply_update(const PanelWork& pw, const PackedUpdate& pk, std::int64_t ct0, std::int64_t ct1) {
    const std::int64_t count = pk.count;
    for (std::int64_t ct = ct0; ct < ct1; ++ct) {
        const std::int64_t c0 = pk.col_start + ct * kTileCols;
        const double* const c_tile = pk.c.data() + ct * count * kTileCols;
        for (std::int64_t rt = (c0 - pk.col_start) / kTileRows; rt < pk.row_tiles; ++rt) {
            const std::int64_t r0 = pk.col_start + rt * kTileRows;
            const double* const w_tile = pk.w.data() + rt * count * kTileRows;
            const bool whole =
                r0 >= c0 + kTileCols - 1 && r0 + kTileRows <= pk.row_end && c0 + kTileCols <= pk.col_end;
            if (whole) kernel_in_use.update(&pw.at(r0, c0), pw.kd, w_tile, c_tile, count);
            else kernel_in_use.edge(pw.band, pw.kd, r0, c0, pk.row_end, pk.col_end, w_tile, c_tile, count);
        }
    }
}

// Rows [s0, s1) one after the other: each keeps its unscaled couplings in
// its scratch column (zero past its band, all zero when it has no pivot),
// turns them into multipliers and updates the following rows of [s0, s1)
// only.
void eliminate_rows(PanelWork& pw, std::int64_t s0, std::int64_t s1) {
    for (std::int64_t n = s0; n < s1; ++n) {
        double* const w = pw.scratch(n);  // w[r - first] for r in n+1..last
        const double pivot = pw.at(n, n);
        if (pivot == 0.0) {
            std::fill(w, w + pw.span, 0.0);
            continue;
        }
        const std::int64_t last = std::min(pw.neq - 1, n + pw.kd);
        const std::int64_t first = pw.first;
        std::fill(w + (last + 1 - first), w + pw.span, 0.0);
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

// The panel [first, last) among itself: in slices of kInnerRows rows, each
// slice updating the rest of the panel by tiles after its elimination.
void factor_panel(PanelWork& pw, PackedUpdate& inner, std::int64_t first, std::int64_t last) {
    pw.first = first;
    for (std::int64_t s0 = first; s0 < last; s0 += kInnerRows) {
        const std::int64_t s1 = std::min(s0 + kInnerRows, last);
        eliminate_rows(pw, s0, s1);
        pack_update(pw, inner, s0, s1, s1, last, std::min(pw.neq, s1 + pw.kd));
        apply_update(pw, inner, 0, inner.col_tiles);
    }
}

}  // namespace

bool use_band_tile_kernel(std::string_view name) {
    for (const TileKernel& kernel : tile_kernels()) {
        if (kernel.name == name && kernel.usable) {
            kernel_in_use = kernel;
            return true;
        }
    }
    return false;
}

namespace {

// Waits until `ready` holds, spinning briefly and then giving the processor
// up between looks, so that a thread waited for is not kept off it.
template <typename Ready>
void wait_until(Ready ready) {
    for (int look = 0; !ready(); ++look) {
        if (look < 256) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        } else {
            std::this_thread::yield();
        }
    }
}

constexpr std::int64_t kPackSlots = 4;  // panels whose updates may be under way at once

}  // namespace

// After each panel is eliminated among itself, its rows update the triangle
// of the equations that follow it, tile column by tile column.
//
// With a team of threads, thread 0 walks the critical path: it updates the
// columns of the next panel by the current one and eliminates the next
// panel; the other threads update the remaining tile columns of each panel
// as they come free.  A tile column takes its update from panel p only after
// its update from panel p-1 is complete (a mark per tile column says which
// panel updated it last), and a panel is eliminated only after all updates
// of its columns, so every value takes its updates panel after panel, in
// the same operations whichever thread runs them: the factors are the same
// to the last bit for any number of threads.  Thread 0 helps with the tile
// columns while it would otherwise wait.
void TRIA_PANELS(std::int32_t NEQ, std::int32_t MBAND, BandView A, std::int32_t panel_rows, int threads) {
    check_band(A, NEQ, MBAND);
    if (NEQ <= 1 || MBAND <= 1) return;
    if (A.MBAND != MBAND) {
        TRIA_ROWS(NEQ, MBAND, A);
        return;
    }
    PanelWork pw;
    pw.band = A.data;
    pw.neq = NEQ;
    pw.kd = MBAND - 1;
    std::int64_t rows = std::max<std::int32_t>(1, panel_rows);
    // The team's tile columns line up from panel to panel.
    if (threads > 1) rows = (rows + kTileCols - 1) / kTileCols * kTileCols;
    const std::int64_t panels = (pw.neq + rows - 1) / rows;
    threads = static_cast<int>(std::clamp<std::int64_t>(threads, 1, panels));
    pw.span = rows + pw.kd;
    pw.unscaled.assign(static_cast<std::size_t>(rows * pw.span), 0.0);

    PackedUpdate inner, trailing[kPackSlots];
    auto panel_last = [&](std::int64_t p) { return std::min(pw.neq, (p + 1) * rows); };
    // Eliminates panel p and packs its update of the equations after it.
    auto eliminate_panel = [&](std::int64_t p) {
        const std::int64_t first = p * rows, last = panel_last(p);
        factor_panel(pw, inner, first, last);
        const std::int64_t end = std::min(pw.neq, last + pw.kd);
        pack_update(pw, trailing[p % kPackSlots], first, last, last, end, end);
    };
    // The tile columns of panel p's update that hold the columns of panel p+1.
    auto near_tiles = [&](std::int64_t p) {
        const PackedUpdate& pk = trailing[p % kPackSlots];
        const std::int64_t next_last = std::min(panel_last(p + 1), pk.col_end);
        return std::clamp<std::int64_t>((next_last - pk.col_start + kTileCols - 1) / kTileCols, 0, pk.col_tiles);
    };

    if (threads == 1) {
        eliminate_panel(0);
        for (std::int64_t p = 0; p < panels; ++p) {
            const PackedUpdate& pk = trailing[p % kPackSlots];
            const std::int64_t near = near_tiles(p);
            apply_update(pw, pk, 0, near);
            if (p + 1 < panels) eliminate_panel(p + 1);
            apply_update(pw, pk, near, pk.col_tiles);
        }
        return;
    }

    // Per panel: its number of tile columns, the next far tile column to hand
    // out, and how many of its tile columns are done.  Per tile column of
    // the whole band: the last panel whose update of it is complete.
    const std::int64_t band_tiles = (pw.neq + kTileCols - 1) / kTileCols;
    std::vector<std::int64_t> tile_count(static_cast<std::size_t>(panels), 0);
    std::vector<std::int64_t> col_end(static_cast<std::size_t>(panels), 0);
    std::unique_ptr<std::atomic<std::int64_t>[]> next_far(new std::atomic<std::int64_t>[panels]);
    std::unique_ptr<std::atomic<std::int64_t>[]> tiles_done(new std::atomic<std::int64_t>[panels]);
    std::unique_ptr<std::atomic<std::int64_t>[]> updated_by(new std::atomic<std::int64_t>[band_tiles]);
    for (std::int64_t p = 0; p < panels; ++p) next_far[p].store(0), tiles_done[p].store(0);
    for (std::int64_t t = 0; t < band_tiles; ++t) updated_by[t].store(-1);
    std::atomic<std::int64_t> eliminated{-1};  // the last panel eliminated and packed

    auto publish = [&](std::int64_t p) {
        const PackedUpdate& pk = trailing[p % kPackSlots];
        tile_count[p] = pk.col_tiles;
        col_end[p] = pk.col_end;
        next_far[p].store(p + 1 < panels ? near_tiles(p) : 0);
        eliminated.store(p, std::memory_order_release);
    };
    // Tile column t of panel p: once panel p-1 has updated it (when its
    // update reached it), update it and mark it.
    auto update_tile = [&](std::int64_t p, std::int64_t t) {
        const PackedUpdate& pk = trailing[p % kPackSlots];
        const std::int64_t column = pk.col_start / kTileCols + t;
        if (p > 0 && column * kTileCols < col_end[p - 1])
            wait_until([&] { return updated_by[column].load(std::memory_order_acquire) >= p - 1; });
        apply_update(pw, pk, t, t + 1);
        updated_by[column].store(p, std::memory_order_release);
        tiles_done[p].fetch_add(1, std::memory_order_acq_rel);
    };
    // Hands out one far tile column, from the oldest panel that has one
    // left; false when none is to be had now.  `oldest` is the caller's own
    // place in the panels.
    auto take_far_tile = [&](std::int64_t& oldest) {
        while (oldest < panels && oldest <= eliminated.load(std::memory_order_acquire)) {
            const std::int64_t t = next_far[oldest].fetch_add(1);
            if (t < tile_count[oldest]) {
                update_tile(oldest, t);
                return true;
            }
            ++oldest;
        }
        return false;
    };

    // The team waits for thread 0, which packs every update: the packs get
    // all the room they can need first, so that no packing inside the team
    // can fail for want of memory and leave the others waiting.
    reserve_pack(inner, kInnerRows, rows, pw.kd);
    for (PackedUpdate& pk : trailing) reserve_pack(pk, rows, pw.kd, pw.kd);
    eliminate_panel(0);
    publish(0);
    platform::run_on_threads(threads, [&](int thread, int) {
        std::int64_t oldest = 0;
        if (thread != 0) {
            while (oldest < panels) {
                if (!take_far_tile(oldest))
                    wait_until([&] { return oldest >= panels || eliminated.load(std::memory_order_acquire) >= oldest; });
            }
            return;
        }
        auto help_until = [&](auto ready) {
            while (!ready())
                if (!take_far_tile(oldest)) wait_until([&] { return ready() || oldest <= eliminated.load(); });
        };
        for (std::int64_t p = 0; p + 1 < panels; ++p) {
            const PackedUpdate& pk = trailing[p % kPackSlots];
            const std::int64_t column0 = pk.col_start / kTileCols;
            for (std::int64_t t = 0; t < near_tiles(p); ++t) {
                if (p > 0 && (column0 + t) * kTileCols < col_end[p - 1])
                    help_until([&] { return updated_by[column0 + t].load(std::memory_order_acquire) >= p - 1; });
                update_tile(p, t);
            }
            // Panel p+1 takes the place of panel p+1-kPackSlots, whose update
            // must be complete.
            if (const std::int64_t gone = p + 1 - kPackSlots; gone >= 0)
                help_until([&] { return tiles_done[gone].load(std::memory_order_acquire) == tile_count[gone]; });
            eliminate_panel(p + 1);
            publish(p + 1);
        }
        while (oldest < panels) {
            if (!take_far_tile(oldest)) std::this_thread::yield();
        }
    });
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
    check_band(A, NEQ, MBAND);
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

namespace {

// The storage of a band product B += A BO, checked against NEQ and MBAND;
// false when there is nothing to multiply.
struct ProductOperands {
    const double* band;
    std::int64_t width;
    const double* x;
    double* y;
};
bool product_operands(BandView A, platform::View1<double> B, platform::View1<double> BO, std::int32_t NEQ,
                      std::int32_t MBAND, ProductOperands& operands) {
    if (NEQ <= 0 || MBAND <= 0) return false;
    check_extents(A, NEQ, MBAND);
    check_vector(B, NEQ);
    check_vector(BO, NEQ);
    operands = {A.data, A.MBAND, BO.data(), B.data()};
    return true;
}

// The sum of equation i (0-based) over the whole band of a matrix stored by
// its couplings, in the band product's order: every value not stored a +0.
double whole_band_sum(const StoredCouplings& c, const double* v, const double* x, std::int64_t i,
                      std::int64_t NEQ, std::int64_t MBAND) {
    const std::int64_t last = c.row[static_cast<std::size_t>(i) + 1];
    std::int64_t t = c.row[static_cast<std::size_t>(i)];
    double s = v[t++] * x[i];
    const std::int64_t columns = std::min(NEQ - i, MBAND);
    for (std::int64_t k = 1; k < columns; ++k) {
        const bool stored = t < last && c.column[static_cast<std::size_t>(t)] == k + 1;
        s += (stored ? v[t++] : 0.0) * x[i + k];
    }
    const std::int64_t below_last = c.below_row[static_cast<std::size_t>(i) + 1];
    std::int64_t u = c.below_row[static_cast<std::size_t>(i)];
    for (std::int64_t k = 1; k < MBAND && i - k >= 0; ++k) {
        const bool stored = u < below_last && c.column[static_cast<std::size_t>(c.below[static_cast<std::size_t>(u)])] == k + 1;
        s += (stored ? v[c.below[static_cast<std::size_t>(u++)]] : 0.0) * x[i - k];
    }
    return s;
}

// y += A x for A stored by its couplings: per equation its diagonal, its
// couplings with the equations after it and then with those before it,
// nearest first, as the band product takes them.
void stored_product(const BandView& A, const double* x, double* y, std::int64_t NEQ, std::int64_t MBAND) {
    const StoredCouplings& c = *A.couplings;
    if constexpr (platform::kSubscriptChecks) {
        if (c.NEQ != A.NEQ || c.MBAND != A.MBAND) platform::fatal_error("couplings of another matrix");
    }
    const double* const v = A.data;
    const std::int64_t* const row = c.row.data();
    const std::int32_t* const column = c.column.data();
    const std::int64_t* const below_row = c.below_row.data();
    const std::int64_t* const below = c.below.data();
    for (std::int64_t i = 0; i < NEQ; ++i) {
        const std::int64_t first = row[i], last = row[i + 1];
        double s = v[first] * x[i];
        for (std::int64_t t = first + 1; t < last; ++t) {
            const std::int64_t k = column[t];
            if (k > MBAND || i + k > NEQ) break;
            s += v[t] * x[i + k - 1];
        }
        for (std::int64_t u = below_row[i]; u < below_row[i + 1]; ++u) {
            const std::int64_t q = below[u];
            const std::int64_t k = column[q];
            if (k > MBAND) break;
            s += v[q] * x[i - k + 1];
        }
        if (s == 0.0 && std::signbit(s)) s = whole_band_sum(c, v, x, i, NEQ, MBAND);
        y[i] += s;
    }
}

}  // namespace

// B := B + A BO with A symmetric.  Equation i sums its diagonal term, its upper
// couplings A(i,j) BO(i+j-1) for j = 2, 3, ..., and its lower couplings
// A(i-j+1,j) BO(i-j+1) for j = 2, 3, ..., in that order.  The lower couplings
// of one equation lie in different rows; to read the band row by row the
// equations are taken in blocks, and the rows above a block are walked from
// the nearest up, so that every equation still meets its terms in order.
void MLTPL(BandView A, platform::View1<double> B, platform::View1<double> BO, std::int32_t NEQ,
           std::int32_t MBAND) {
    ProductOperands operands;
    if (!product_operands(A, B, BO, NEQ, MBAND, operands)) return;
    if (A.couplings != nullptr) {
        stored_product(A, operands.x, operands.y, NEQ, MBAND);
        return;
    }
    const auto [band, width, x, y] = operands;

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

std::vector<std::int32_t> BAND_COLUMNS_IN_USE(BandView A, std::int32_t NEQ, std::int32_t MBAND) {
    std::vector<std::int32_t> columns;
    if (NEQ <= 0 || MBAND <= 1) return columns;
    check_band(A, NEQ, MBAND);
    const std::int64_t width = A.MBAND;
    std::vector<char> used(static_cast<std::size_t>(MBAND), 0);
    for (std::int64_t i = 0; i < NEQ; ++i) {
        const double* const row = A.data + i * width;
        for (std::int64_t j = 1; j < MBAND; ++j) used[static_cast<std::size_t>(j)] |= row[j] != 0.0;
    }
    for (std::int32_t j = 1; j < MBAND; ++j)
        if (used[static_cast<std::size_t>(j)]) columns.push_back(j + 1);
    return columns;
}

void MLTPL(BandView A, platform::View1<double> B, platform::View1<double> BO, std::int32_t NEQ,
           std::int32_t MBAND, std::span<const std::int32_t> COLUMNS) {
    ProductOperands operands;
    if (!product_operands(A, B, BO, NEQ, MBAND, operands)) return;
    check_band(A, NEQ, MBAND);
    const auto [band, width, x, y] = operands;
    for (std::int64_t i = 0; i < NEQ; ++i) {
        // Diagonal, upper couplings in order, lower couplings in order, as
        // the whole-band product sums them.
        const double* const row = band + i * width;
        double s = row[0] * x[i];
        for (const std::int32_t column : COLUMNS) {
            const std::int64_t k = column - 1;
            if (k >= MBAND || i + k >= NEQ) break;
            s += row[k] * x[i + k];
        }
        for (const std::int32_t column : COLUMNS) {
            const std::int64_t k = column - 1;
            if (k >= MBAND || i - k < 0) break;
            s += band[(i - k) * width + k] * x[i - k];
        }
        if (s == 0.0 && std::signbit(s)) {
            const std::int64_t columns = std::min<std::int64_t>(NEQ - i, MBAND);
            s = row[0] * x[i];
            for (std::int64_t k = 1; k < columns; ++k) s += row[k] * x[i + k];
            for (std::int64_t k = 1; k < MBAND && i - k >= 0; ++k) s += band[(i - k) * width + k] * x[i - k];
        }
        y[i] += s;
    }
}

// ---- Matrices stored by their couplings -------------------------------------

void spread_couplings(BandView stored, BandView A) {
    const StoredCouplings& c = *stored.couplings;
    check_band(A, c.NEQ, c.MBAND);
    if constexpr (platform::kSubscriptChecks) {
        if (A.NEQ != c.NEQ || A.MBAND != c.MBAND) platform::fatal_error("couplings of another matrix");
    }
    double* const band = A.data;
    const std::int64_t width = A.MBAND;
    for (std::int64_t i = 0; i < c.NEQ; ++i) {
        for (std::int64_t s = c.row[static_cast<std::size_t>(i)]; s < c.row[static_cast<std::size_t>(i) + 1]; ++s)
            band[i * width + c.column[static_cast<std::size_t>(s)] - 1] = stored.data[s];
    }
}

void BandView::not_stored(std::int64_t i, std::int64_t k) const {
    platform::fatal_error("coupling (" + std::to_string(i) + ", " + std::to_string(k) + ") of array " +
                          std::string(name) + " is not stored");
}

// ---- Zeroing -------------------------------------------------------------------

// A large array is cleared by the worker threads (platform::clear_bytes).
void SZERO(std::span<double> A, std::int64_t N) {
    if (N <= 0) return;
    const auto count = std::min<std::int64_t>(N, static_cast<std::int64_t>(A.size()));
    if constexpr (platform::kSubscriptChecks) {
        if (N > static_cast<std::int64_t>(A.size()))
            platform::subscript_fault("SZERO", 1, N, 1, static_cast<std::int64_t>(A.size()));
    }
    platform::clear_bytes(A.data(), static_cast<std::size_t>(count) * sizeof(double));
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
