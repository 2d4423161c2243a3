// Forming the stored couplings of a model (stored_couplings.h).
#include "solver/core/stored_couplings.h"

namespace zolt {

namespace detail {

StoredCouplings finish_couplings(std::int32_t NEQ, std::int32_t MBAND, std::vector<std::int64_t> first,
                                 std::vector<std::int32_t> columns) {
    StoredCouplings c;
    c.NEQ = NEQ;
    c.MBAND = MBAND;
    // row and below_row get NEQ+1 entries even when MBAND <= 0 returns early, so every equation
    // has a start and an end in both.
    const std::size_t rows = static_cast<std::size_t>(std::max<std::int32_t>(NEQ, 0));
    c.row.assign(rows + 1, 0);
    c.below_row.assign(rows + 1, 0);
    if (MBAND <= 0) return c;  // no band, nothing stored

    // Each equation's columns in order, once each, then behind its diagonal.
    std::vector<std::int32_t> kept(rows);
    // sort then unique leaves the distinct columns at the front of the range, and kept[i] counts
    // them: columns {3,2,3} give 2,3 and kept 2, so the row takes 3 slots with its diagonal.
    for (std::size_t i = 0; i < rows; ++i) {
        const auto from = columns.begin() + first[i], to = columns.begin() + first[i + 1];
        std::sort(from, to);
        kept[i] = static_cast<std::int32_t>(std::unique(from, to) - from);
        c.row[i + 1] = c.row[i] + 1 + kept[i];
    }
    c.column.resize(static_cast<std::size_t>(c.row[rows]));
    for (std::size_t i = 0; i < rows; ++i) {
        auto slot = c.column.begin() + c.row[i];
        *slot = 1;
        std::copy(columns.begin() + first[i], columns.begin() + first[i] + kept[i], slot + 1);
    }
    columns = {};

    // The couplings of each equation with those before it: walking the rows
    // from the last up lists the nearest first.
    for (std::size_t i = 0; i < rows; ++i)
        for (std::int64_t s = c.row[i] + 1; s < c.row[i + 1]; ++s)
            ++c.below_row[i + static_cast<std::size_t>(c.column[static_cast<std::size_t>(s)])];
    // Before this sum, below_row[j] counts the earlier equations coupled to equation j (a slot of
    // 0-based row i with column k belongs to equation i+k); after it, each entry is an end.
    for (std::size_t j = 1; j <= rows; ++j) c.below_row[j] += c.below_row[j - 1];
    c.below.resize(static_cast<std::size_t>(c.below_row[rows]));
    std::vector<std::int64_t> next(c.below_row.begin(), c.below_row.end() - 1);
    // Walking from the last row up, equation 5 coupled by rows 4 (k 2) and 3 (k 3) lists row 4's
    // slot first.
    for (std::size_t i = rows; i-- > 0;)
        for (std::int64_t s = c.row[i] + 1; s < c.row[i + 1]; ++s)
            c.below[static_cast<std::size_t>(next[i + static_cast<std::size_t>(c.column[static_cast<std::size_t>(s)]) - 1]++)] = s;

    for (std::size_t i = 0; i < rows; ++i) {
        // Couplings after the equation plus those before it, leaving out the diagonal.
        const std::int64_t couplings = (c.row[i + 1] - c.row[i] - 1) + (c.below_row[i + 1] - c.below_row[i]);
        c.widest = std::max(c.widest, static_cast<std::int32_t>(couplings));
    }
    return c;
}

}  // namespace detail

StoredCouplings whole_band_couplings(std::int32_t NEQ, std::int32_t MBAND) {
    return couplings_of_pairs(NEQ, MBAND, [&](auto pair) {
        // Only off-diagonal pairs are named; the diagonal slot comes from finish_couplings. With
        // NEQ 4 and MBAND 3, equation 3 gets only k 2, since k 3 would reach equation 5.
        for (std::int64_t i = 1; i <= NEQ; ++i)
            for (std::int64_t k = 2; k <= MBAND && i + k - 1 <= NEQ; ++k) pair(i, i + k - 1);
    });
}

}  // namespace zolt
