// The symmetric band solver of both editions: the band storage of the left
// matrix A, the view that also reads the capacity matrix B stored by its
// couplings (stored_couplings.h), and the operations on them.
//
// The global equations are symmetric and banded: one equation per node, and
// couplings only between nodes of a common element, face or pipe segment,
// whose numbers differ by less than MBAND (the half-bandwidth including the
// diagonal).  A band matrix is addressed as A(i, k), i = 1..NEQ, k = 1..MBAND:
// A(i, 1) is the diagonal of equation i and A(i, k), k >= 2, the coupling of
// equations i and i+k-1 (the upper band; by symmetry also the coupling of
// i+k-1 and i).  Positions with i+k-1 > NEQ are never used.
//
// The MBAND values of one equation lie together in memory (equation after
// equation).  Read that way the storage is the lower triangle column by
// column with a leading dimension of MBAND-1, which lets the factorisation
// work on dense blocks of the band; callers never depend on it and go through
// BandView.
//
// TRIA factors A in place into L D L^T; BACKS solves with the factors for one
// right-hand side; MLTPL adds a band matrix times a vector to a vector.  SZERO
// and IZERO1 clear real and one-byte tables for every part of the solver.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/view.h"
#include "solver/core/stored_couplings.h"

namespace zolt {

// One band matrix of NEQ equations and half-bandwidth MBAND.  Stored as a
// band, `data` holds NEQ x MBAND values (a slice of the equation work array
// RC8).  With `couplings` set it holds the values of those couplings only,
// slot by slot, and every other value of the band is +0: the form of a
// matrix that is only multiplied by and added from.
struct BandView {
    double* data = nullptr;
    std::int32_t NEQ = 0;
    std::int32_t MBAND = 0;
    std::string_view name;
    const StoredCouplings* couplings = nullptr;

    BandView() = default;
    BandView(double* storage, std::int32_t neq, std::int32_t mband, std::string_view array_name,
             const StoredCouplings* stored = nullptr)
        : data(storage), NEQ(neq), MBAND(mband), name(array_name), couplings(stored) {}

    // The value of equation i in band column k (1-based).  Stored by its
    // couplings, a value that is not stored has no place to refer to.
    double& operator()(std::int64_t i, std::int64_t k) const { return data[place(i, k)]; }
    // The value, also 0 where a coupling is not stored.
    double value(std::int64_t i, std::int64_t k) const {
        if (couplings == nullptr) return data[offset(i, k)];
        const std::int64_t s = stored_place(i, k);
        return s < 0 ? 0.0 : data[s];
    }
    // The place of A(i, k) in the band storage.
    std::int64_t offset(std::int64_t i, std::int64_t k) const {
        check(i, k);
        return (i - 1) * static_cast<std::int64_t>(MBAND) + (k - 1);
    }
    // The place of A(i, k) in `data`: its band place, or its slot.
    std::int64_t place(std::int64_t i, std::int64_t k) const {
        if (couplings == nullptr) return offset(i, k);
        const std::int64_t s = stored_place(i, k);
        if (s < 0) not_stored(i, k);
        return s;
    }
    // A(i, k) += v.
    void add(std::int64_t i, std::int64_t k, double v) const { data[place(i, k)] += v; }
    std::int64_t rows() const { return NEQ; }
    std::int64_t cols() const { return MBAND; }
    // Number of stored values: NEQ x MBAND as a band (64-bit: it can exceed
    // 2^31), the couplings' count otherwise.
    std::int64_t size() const {
        if (couplings != nullptr) return couplings->count();
        return NEQ > 0 && MBAND > 0 ? static_cast<std::int64_t>(NEQ) * MBAND : 0;
    }
    std::span<double> span() const { return std::span<double>(data, static_cast<std::size_t>(size())); }

private:
    void check(std::int64_t i, std::int64_t k) const {
        if constexpr (platform::kSubscriptChecks) {
            if (i < 1 || i > NEQ) platform::subscript_fault(name, 1, i, 1, NEQ);
            if (k < 1 || k > MBAND) platform::subscript_fault(name, 2, k, 1, MBAND);
        }
    }
    std::int64_t stored_place(std::int64_t i, std::int64_t k) const {
        check(i, k);
        return couplings->slot(i, k);
    }
    [[noreturn]] void not_stored(std::int64_t i, std::int64_t k) const;
};

// A(i, k) += a and B(i, k) += b, the terms of one element pair in the two
// matrices of an assembly: a stored coupling is looked up once for both.
inline void add_pair(const BandView& A, const BandView& B, std::int64_t i, std::int64_t k, double a, double b) {
    if (B.couplings != nullptr && A.couplings == B.couplings) {
        const std::int64_t s = B.place(i, k);
        A.data[s] += a;
        B.data[s] += b;
        return;
    }
    A.add(i, k, a);
    B.add(i, k, b);
}

// Factors A in place into L D L^T.  Afterwards A(n, 1) holds the pivot of
// equation n and A(n, k), k >= 2, the multiplier L(n+k-1, n).  An equation
// whose pivot is 0 when its turn comes (a node that nothing reaches) is
// skipped: it keeps its values and eliminates nothing from the others.
void TRIA(std::int32_t NEQ, std::int32_t MBAND, BandView A);

// The two forms of TRIA, which give the same factors to the last bit: row
// after row, and by panels of `panel_rows` rows with the update of the
// following equations done in register tiles by a team of `threads` threads
// (the form for wide bands; TRIA takes the team from platform::worker_threads).
// The factors do not depend on the number of threads.
void TRIA_ROWS(std::int32_t NEQ, std::int32_t MBAND, BandView A);
void TRIA_PANELS(std::int32_t NEQ, std::int32_t MBAND, BandView A, std::int32_t panel_rows, int threads = 1);

// Makes the panel form use the named tile kernel ("avx512", "avx2" or
// "plain"); false, and nothing changed, when this processor lacks it.  All
// give the same bits; the choice is for the tests, which try each one.
bool use_band_tile_kernel(std::string_view name);
inline constexpr std::int32_t kBlockedFrom = 48;  // MBAND above which TRIA works by panels
inline constexpr std::int32_t kPanelRows = 48;

// Solves with the factors that TRIA left in A; B holds the right-hand side
// and receives the solution.  An equation whose pivot is 0 has no equation to
// solve: it takes its value from KEEP (the time-step loop passes the
// temperatures of the previous pass, so such a node keeps its temperature),
// and that value enters the equations still coupled to it as a known term.
// Nothing is divided by 0, so no NaN or infinity reaches another equation.
void BACKS(std::int32_t NEQ, std::int32_t MBAND, BandView A, platform::View1<double> B,
           platform::View1<double> KEEP);

// Writes the matrix `stored` (a view by its couplings) into the band A, whose
// other values must be +0 (a cleared band): A is then that matrix as a band.
void spread_couplings(BandView stored, BandView A);

// True when equation n has no pivot in A (0, or no band stored at all).
bool ZERO_PIVOT(BandView A, std::int64_t n);

// B(i) := B(i) + (A BO)(i) for i = 1..NEQ, with A (not factored) taken as the
// full symmetric matrix.  Per equation the sum runs diagonal, upper couplings
// in order, lower couplings in order, then it is added to B(i).  A stored by
// its couplings gives the same sums to the last bit (the terms it leaves out
// being exact zeros; a sum that comes out -0 is formed again over the whole
// band, where a zero term of the other sign would have made it +0).  The
// vector BO must then be finite.
void MLTPL(BandView A, platform::View1<double> B, platform::View1<double> BO, std::int32_t NEQ,
           std::int32_t MBAND);

// The band columns 2..MBAND of A that hold a value other than 0 in some
// equation, ascending: the only couplings a product with A needs.  A finite
// element band is mostly zeros between the few offsets its elements couple.
std::vector<std::int32_t> BAND_COLUMNS_IN_USE(BandView A, std::int32_t NEQ, std::int32_t MBAND);

// MLTPL with only the band columns COLUMNS (BAND_COLUMNS_IN_USE of A, or a
// wider list) besides the diagonal: the same sums to the last bit, the terms
// of the other columns being exact zeros.  (A sum that comes out -0 is formed
// again over the whole band, where a zero term of the other sign would have
// made it +0.)  The vector BO must be finite.
void MLTPL(BandView A, platform::View1<double> B, platform::View1<double> BO, std::int32_t NEQ,
           std::int32_t MBAND, std::span<const std::int32_t> COLUMNS);

// Sets the first N values to 0; N <= 0 changes nothing.
void SZERO(std::span<double> A, std::int64_t N);
void SZERO(platform::View1<double> A, std::int64_t N);
void IZERO1(std::span<std::int8_t> IA, std::int64_t N);
void IZERO1(platform::View1<std::int8_t> IA, std::int64_t N);

}  // namespace zolt
