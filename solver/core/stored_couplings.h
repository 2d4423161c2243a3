// The couplings a model's global matrices can hold.  Equation i couples only
// with the nodes it shares an element, a pipe segment or a boundary-chain
// segment with: a few dozen places of the MBAND its band row has room for.
// A matrix that is only multiplied by and added from (the capacity matrix B,
// the assembled matrices a re-forming pass compares) keeps the values of
// these couplings alone, slot by slot, and is read as a band whose other
// values are all +0.
//
// The slots of equation i hold its diagonal and then its couplings with the
// equations after it, in the order of their band column k (A(i, k) couples
// i and i+k-1).  Its couplings with the equations before it are the slots of
// those rows; they are listed as well, nearest first, so that a product can
// take the terms of an equation in the band's own order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace zolt {

struct StoredCouplings {
    std::int32_t NEQ = 0, MBAND = 0;
    // Slots of equation i: row[i-1] (its diagonal) up to row[i] (0-based).
    std::vector<std::int64_t> row;
    // The band column of every slot (1: the diagonal).
    std::vector<std::int32_t> column;
    // The slots of the couplings of equation i with the equations before it,
    // below[below_row[i-1]] up to below[below_row[i]], nearest equation first
    // (band column ascending).
    std::vector<std::int64_t> below_row;
    std::vector<std::int64_t> below;
    // The most couplings one equation has with other equations.
    std::int32_t widest = 0;

    // Number of stored values.
    std::int64_t count() const { return static_cast<std::int64_t>(column.size()); }
    // The slot of A(i, k), or -1 when that coupling is not stored.
    std::int64_t slot(std::int64_t i, std::int64_t k) const {
        const std::int64_t last = row[static_cast<std::size_t>(i)];
        for (std::int64_t s = row[static_cast<std::size_t>(i - 1)]; s < last; ++s) {
            const std::int32_t c = column[static_cast<std::size_t>(s)];
            if (c >= k) return c == k ? s : -1;
        }
        return -1;
    }
};

// Forms the couplings of NEQ equations with half-bandwidth MBAND: every
// diagonal, and the coupling of every pair of equations that `each_pair`
// names.  each_pair(pair) calls pair(i, j) for coupled equations i and j
// (in either order; i = j is the diagonal), and is called twice.  A pair
// farther apart than the band, or of an equation beyond 1..NEQ, is a fault
// of the program.
template <class EachPair>
StoredCouplings couplings_of_pairs(std::int32_t NEQ, std::int32_t MBAND, EachPair each_pair);

// Every coupling of the band: the storage of a whole band, slot by slot.
StoredCouplings whole_band_couplings(std::int32_t NEQ, std::int32_t MBAND);

// Calls visit(row, place, i, k) for every coupling of equation n with another
// equation, in ascending order of that equation `row`: `place` counts them
// from 1, and A(i, k) is the coupling's place in the band.
template <class Visit>
void each_coupling(const StoredCouplings& c, std::int64_t n, Visit visit) {
    std::int32_t place = 0;
    const auto below_first = c.below_row[static_cast<std::size_t>(n - 1)];
    for (std::int64_t t = c.below_row[static_cast<std::size_t>(n)]; t-- > below_first;) {
        const std::int32_t k = c.column[static_cast<std::size_t>(c.below[static_cast<std::size_t>(t)])];
        visit(n - k + 1, ++place, n - k + 1, k);
    }
    const auto last = c.row[static_cast<std::size_t>(n)];
    for (std::int64_t s = c.row[static_cast<std::size_t>(n - 1)] + 1; s < last; ++s) {
        const std::int32_t k = c.column[static_cast<std::size_t>(s)];
        visit(n + k - 1, ++place, n, k);
    }
}

// ---- Forming -----------------------------------------------------------------------------

namespace detail {
// Sorts each equation's columns, drops repeats, puts the diagonal first and
// lists the couplings below; `columns` holds the band columns (>= 2) of the
// pairs of equation i in first[i-1] .. first[i].
StoredCouplings finish_couplings(std::int32_t NEQ, std::int32_t MBAND, std::vector<std::int64_t> first,
                                 std::vector<std::int32_t> columns);
}  // namespace detail

template <class EachPair>
StoredCouplings couplings_of_pairs(std::int32_t NEQ, std::int32_t MBAND, EachPair each_pair) {
    const std::size_t rows = static_cast<std::size_t>(std::max<std::int32_t>(NEQ, 0));
    std::vector<std::int64_t> first(rows + 1, 0);
    auto upper = [&](std::int64_t i, std::int64_t j) {
        if (i > j) std::swap(i, j);
        if (i < 1 || j > NEQ) platform::fatal_error("coupling of a node outside the equations");
        if (j - i + 1 > MBAND) platform::fatal_error("coupling outside the band");
        return i;
    };
    each_pair([&](std::int64_t i, std::int64_t j) {
        if (i != j) ++first[static_cast<std::size_t>(upper(i, j))];
    });
    for (std::size_t i = 1; i <= rows; ++i) first[i] += first[i - 1];
    std::vector<std::int32_t> columns(static_cast<std::size_t>(first[rows]));
    // Filled from the back: first[i-1] ends at the start of equation i's columns.
    each_pair([&](std::int64_t i, std::int64_t j) {
        if (i == j) return;
        const std::int64_t top = upper(i, j);
        columns[static_cast<std::size_t>(--first[static_cast<std::size_t>(top)])] =
            static_cast<std::int32_t>(std::max(i, j) - top + 1);
    });
    // first[i] now starts equation i: shift so that first[i-1] does.
    for (std::size_t i = 0; i < rows; ++i) first[i] = first[i + 1];
    first[rows] = static_cast<std::int64_t>(columns.size());
    return detail::finish_couplings(NEQ, MBAND, std::move(first), std::move(columns));
}

}  // namespace zolt
