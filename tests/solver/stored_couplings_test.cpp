// Matrices stored by the model's couplings: forming the couplings, reading
// and adding through the band view, the product and the integration scheme
// against the whole band they stand for, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "solver/core/band_solver.h"
#include "solver/core/constants.h"
#include "solver/core/stored_couplings.h"
#include "solver/time_loop.h"
#include "solver/work_arrays.h"

namespace zolt {
namespace {

platform::View1<double> vec(std::vector<double>& v, const char* name = "Q") {
    return platform::View1<double>(v.data(), static_cast<std::int64_t>(v.size()), name);
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Couplings from a list of node pairs.
StoredCouplings from_pairs(std::int32_t neq, std::int32_t mband, const std::vector<std::pair<int, int>>& pairs) {
    return couplings_of_pairs(neq, mband, [&](auto pair) {
        for (const auto& [i, j] : pairs) pair(i, j);
    });
}

// Random couplings: each equation with up to `per_row` others within the band.
StoredCouplings random_couplings(std::int32_t neq, std::int32_t mband, int per_row, std::mt19937_64& rng) {
    std::vector<std::pair<int, int>> pairs;
    for (int i = 1; i <= neq; ++i)
        for (int p = 0; p < per_row && mband >= 2; ++p) {
            const int j = i + 1 + static_cast<int>(rng() % static_cast<std::uint64_t>(mband - 1));
            if (j <= neq) pairs.emplace_back(j, i);  // either order
        }
    return from_pairs(neq, mband, pairs);
}

TEST(StoredCouplings, EquationsHoldTheirDiagonalAndTheirCouplingsInBandOrder) {
    // Equations 1..6, half-bandwidth 4; pairs given in either order, twice,
    // and with an equation paired with itself.
    const StoredCouplings c = from_pairs(6, 4, {{3, 1}, {1, 2}, {4, 1}, {1, 3}, {2, 2}, {5, 2}, {6, 5}, {6, 3}});
    EXPECT_EQ(c.row, (std::vector<std::int64_t>{0, 4, 6, 8, 9, 11, 12}));
    EXPECT_EQ(c.column, (std::vector<std::int32_t>{1, 2, 3, 4, 1, 4, 1, 4, 1, 1, 2, 1}));
    // Below: equation 2 couples with 1 (slot 1); 3 with 1 (slot 2); 4 with 1
    // (slot 3); 5 with 2 (slot 5); 6 with 5 (slot 10), then with 3 (slot 7).
    EXPECT_EQ(c.below_row, (std::vector<std::int64_t>{0, 0, 1, 2, 3, 4, 6}));
    EXPECT_EQ(c.below, (std::vector<std::int64_t>{1, 2, 3, 5, 10, 7}));
    EXPECT_EQ(c.widest, 3);  // equation 1: 2, 3, 4
    EXPECT_EQ(c.count(), 12);
    EXPECT_EQ(c.slot(1, 3), 2);
    EXPECT_EQ(c.slot(2, 4), 5);
    EXPECT_EQ(c.slot(2, 2), -1);
    EXPECT_EQ(c.slot(6, 1), 11);

    // Equation 3's couplings in ascending order of the other equation, with
    // the place of each in the band.
    std::vector<std::array<std::int64_t, 4>> met;
    each_coupling(c, 3, [&](std::int64_t row, std::int32_t place, std::int64_t i, std::int64_t k) {
        met.push_back({row, place, i, k});
    });
    EXPECT_EQ(met, (std::vector<std::array<std::int64_t, 4>>{{1, 1, 1, 3}, {6, 2, 3, 4}}));
}

TEST(StoredCouplings, NoBandStoresNothing) {
    const StoredCouplings none = from_pairs(3, 0, {});
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.row, (std::vector<std::int64_t>{0, 0, 0, 0}));
    EXPECT_EQ(none.widest, 0);
    const StoredCouplings diagonal = from_pairs(3, 1, {{2, 2}});
    EXPECT_EQ(diagonal.column, (std::vector<std::int32_t>{1, 1, 1}));
}

// A pair farther apart than the band is a fault of the program (the model
// reader widens the band over every element and segment), and so is a pair
// of a node that is no equation.
TEST(StoredCouplingsDeathTest, PairOutsideTheBandStops) {
    EXPECT_EXIT(from_pairs(5, 2, {{1, 3}}), testing::ExitedWithCode(2), "coupling outside the band");
    EXPECT_EXIT(from_pairs(5, 2, {{5, 6}}), testing::ExitedWithCode(2), "coupling of a node outside the equations");
    EXPECT_EXIT(from_pairs(5, 2, {{0, 1}}), testing::ExitedWithCode(2), "coupling of a node outside the equations");
}

TEST(StoredCouplings, WholeBandStoresEveryCoupling) {
    const StoredCouplings c = whole_band_couplings(5, 3);
    EXPECT_EQ(c.count(), 5 + 4 + 3);
    EXPECT_EQ(c.widest, 4);  // equation 3: 1, 2, 4, 5
    for (int i = 1; i <= 5; ++i)
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(c.slot(i, k) >= 0, i + k - 1 <= 5) << i << " " << k;
}

TEST(StoredCouplings, ViewReadsAndAddsOnlyTheStoredCouplings) {
    const StoredCouplings c = from_pairs(4, 3, {{1, 3}, {2, 3}});
    std::vector<double> values(static_cast<std::size_t>(c.count()), 0.0);
    const BandView B(values.data(), 4, 3, "B", &c);
    EXPECT_EQ(B.size(), 6);
    B.add(1, 3, 2.5);
    B.add(1, 3, 0.5);
    B(2, 2) = -1.0;
    EXPECT_EQ(B(1, 3), 3.0);
    EXPECT_EQ(B.value(1, 3), 3.0);
    EXPECT_EQ(B.value(1, 2), 0.0);  // not stored: the band's +0
    EXPECT_FALSE(std::signbit(B.value(3, 2)));
}

// A term of a coupling the matrix does not store stops the run; the band
// routines are not handed such a matrix.
TEST(StoredCouplingsDeathTest, CouplingNotStoredStops) {
    const StoredCouplings c = from_pairs(4, 3, {{1, 3}, {2, 3}});
    std::vector<double> values(static_cast<std::size_t>(c.count()), 0.0);
    const BandView B(values.data(), 4, 3, "B", &c);
    EXPECT_EXIT(B.add(1, 2, 1.0), testing::ExitedWithCode(2), "coupling \\(1, 2\\) of array B is not stored");
    EXPECT_EXIT(TRIA(4, 3, B), testing::ExitedWithCode(2), "array B is stored by its couplings");
}

TEST(StoredCouplings, PairOfMatricesTakesTheSameTermsAsSeparateAdds) {
    // An element pair into A and B by one look-up when both are stored by
    // the same couplings; into a band A and a stored B; into two bands.
    const StoredCouplings c = from_pairs(5, 3, {{1, 2}, {2, 4}, {4, 5}, {3, 5}});
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<std::array<double, 4>> terms;  // i, k, a, b
    for (int n = 0; n < 300; ++n) {
        const int i = 1 + static_cast<int>(rng() % 5);
        std::vector<int> ks;
        for (int k = 1; k <= 3; ++k)
            if (c.slot(i, k) >= 0) ks.push_back(k);
        terms.push_back({double(i), double(ks[rng() % ks.size()]), value(rng), value(rng)});
    }
    std::vector<double> a_band(15, 0.0), b_band(15, 0.0), a2_band(15, 0.0);
    std::vector<double> a_stored(c.count(), 0.0), b_stored(c.count(), 0.0), b2_stored(c.count(), 0.0);
    const BandView A(a_band.data(), 5, 3, "A"), B(b_band.data(), 5, 3, "B");
    const BandView AS(a_stored.data(), 5, 3, "A", &c), BS(b_stored.data(), 5, 3, "B", &c);
    const BandView A2(a2_band.data(), 5, 3, "A"), BS2(b2_stored.data(), 5, 3, "B", &c);
    for (const auto& [i, k, a, b] : terms) {
        add_pair(A, B, i, k, a, b);
        add_pair(AS, BS, i, k, a, b);
        add_pair(A2, BS2, i, k, a, b);
    }
    EXPECT_TRUE(same_bits(a2_band, a_band));
    std::vector<double> spread(15, 0.0);
    spread_couplings(AS, BandView(spread.data(), 5, 3, "A"));
    EXPECT_TRUE(same_bits(spread, a_band));
    for (int i = 1; i <= 5; ++i)
        for (int k = 1; k <= 3 && i + k - 1 <= 5; ++k) {
            EXPECT_EQ(BS.value(i, k), B(i, k));
            EXPECT_EQ(BS2.value(i, k), B(i, k));
        }
}

// The whole band a stored matrix stands for.
std::vector<double> band_of(const BandView& stored) {
    std::vector<double> band(static_cast<std::size_t>(stored.NEQ) * stored.MBAND, 0.0);
    spread_couplings(stored, BandView(band.data(), stored.NEQ, stored.MBAND, "A"));
    return band;
}

TEST(StoredCouplings, ProductGivesTheWholeBandSumsBitForBit) {
    std::mt19937_64 rng(41);
    for (auto [neq, mband, per_row] : {std::tuple{300, 60, 4}, std::tuple{40, 41, 2}, std::tuple{65, 2, 1},
                                       std::tuple{9, 5, 3}, std::tuple{1, 1, 0}}) {
        const StoredCouplings c = random_couplings(neq, mband, per_row, rng);
        std::vector<double> values(static_cast<std::size_t>(c.count()));
        std::uniform_real_distribution<double> value(-1e3, 1e3);
        for (double& v : values) v = value(rng);
        // Stored zeros of either sign among the values.
        for (std::size_t s = 0; s < values.size(); s += 7) values[s] = s % 2 == 0 ? 0.0 : -0.0;
        const BandView B(values.data(), neq, mband, "B", &c);
        std::vector<double> band = band_of(B);
        std::vector<double> x(static_cast<std::size_t>(neq)), got(x.size()), whole(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = value(rng), got[i] = whole[i] = value(rng);
        // Equations whose stored terms are all -0: the whole band decides the
        // sign of their zero, through the +0 terms it holds between them.
        for (std::int32_t i = 1; i <= neq; i += 5) {
            const std::int64_t first = c.row[i - 1], last = c.row[i];
            for (std::int64_t s = first; s < last; ++s) values[s] = s == first ? 1.0 : 0.0;
            for (std::int64_t u = c.below_row[i - 1]; u < c.below_row[i]; ++u) values[c.below[u]] = 0.0;
            x[i - 1] = -0.0;
            got[i - 1] = whole[i - 1] = -0.0;
        }
        band = band_of(B);
        MLTPL(BandView(band.data(), neq, mband, "A"), vec(whole), vec(x), neq, mband);
        MLTPL(B, vec(got), vec(x), neq, mband);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i], whole[i]) << "equation " << i + 1;
            EXPECT_EQ(std::signbit(got[i]), std::signbit(whole[i])) << "equation " << i + 1;
        }
    }
}

// The integration scheme on A and B as bands, as the loop formed it before
// B was stored by its couplings: the oracle for the stored form.
void scheme_on_bands(bool three_level, double DT, double DTS, std::vector<double>& a, std::vector<double>& b,
                     std::vector<double>& q, std::vector<double>& t, std::vector<double>& t_old, std::int32_t neq,
                     std::int32_t mband) {
    const BandView A(a.data(), neq, mband, "A"), B(b.data(), neq, mband, "B");
    if (!three_level) {
        for (std::size_t k = 0; k < a.size(); ++k) {
            a[k] = b[k] / DT + a[k];
            b[k] = b[k] / DT;
        }
        MLTPL(B, vec(q), vec(t), neq, mband);
        return;
    }
    for (double& value : a) value = value * -ONE_THIRD;
    MLTPL(A, vec(q), vec(t), neq, mband);
    for (std::size_t k = 0; k < a.size(); ++k) {
        const double scaled = a[k] * -3.0;
        a[k] = b[k] / DTS + scaled * ONE_THIRD;
        b[k] = b[k] / DTS - scaled * ONE_THIRD;
    }
    MLTPL(B, vec(q), vec(t_old), neq, mband);
}

TEST(StoredCouplings, IntegrationSchemesLeaveTheBandsTheyLeftBitForBit) {
    std::mt19937_64 rng(8);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (bool three_level : {false, true}) {
        SCOPED_TRACE(three_level ? "three-level" : "two-level");
        const std::int32_t neq = 200, mband = 30;
        const StoredCouplings c = random_couplings(neq, mband, 3, rng);
        // K on some of the couplings (as a face or pipe adds to A alone), C
        // on the others and on every diagonal.
        std::vector<double> k_band(static_cast<std::size_t>(neq) * mband, 0.0), c_stored(c.count(), 0.0);
        const BandView K(k_band.data(), neq, mband, "A"), C(c_stored.data(), neq, mband, "B", &c);
        for (std::int32_t i = 1; i <= neq; ++i)
            for (std::int64_t s = c.row[i - 1]; s < c.row[i]; ++s) {
                const std::int32_t k = c.column[s];
                if (s % 3 != 1) K(i, k) = value(rng);
                if (s % 3 != 2) C(i, k) = value(rng) * 1e3;
            }
        std::vector<double> c_band = band_of(C);
        std::vector<double> q(static_cast<std::size_t>(neq)), t(q.size()), t_old(q.size());
        for (std::size_t i = 0; i < q.size(); ++i) q[i] = value(rng), t[i] = 20 + value(rng), t_old[i] = 20 + value(rng);
        std::vector<double> a_expected = k_band, b_expected = c_band, q_expected = q;
        scheme_on_bands(three_level, 0.25, 0.5, a_expected, b_expected, q_expected, t, t_old, neq, mband);

        INTEGRATION_SCHEME(three_level, 1, 0.25, 0.5, K, C, vec(q), vec(t), vec(t_old), neq, mband);
        EXPECT_TRUE(same_bits(k_band, a_expected));
        EXPECT_TRUE(same_bits(band_of(C), b_expected));
        EXPECT_TRUE(same_bits(q, q_expected));

        // A pass that keeps the matrices: the product alone.
        std::vector<double> q_keep(q.size(), 1.0), q_keep_expected = q_keep;
        INTEGRATION_SCHEME(three_level, 0, 0.25, 0.5, K, C, vec(q_keep), vec(t), vec(t_old), neq, mband);
        const BandView A_band(a_expected.data(), neq, mband, "A"), B_band(b_expected.data(), neq, mband, "B");
        if (three_level) MLTPL(A_band, vec(q_keep_expected), vec(t), neq, mband);
        MLTPL(B_band, vec(q_keep_expected), vec(three_level ? t_old : t), neq, mband);
        EXPECT_TRUE(same_bits(q_keep, q_keep_expected));
    }
}

TEST(StoredCouplingsDeathTest, ThreeLevelSchemeStopsOnAConductionCouplingNotStored) {
    const StoredCouplings c = from_pairs(4, 3, {{1, 2}});
    std::vector<double> a(12, 0.0), b(c.count(), 1.0), q(4, 0.0), t(4, 1.0);
    const BandView A(a.data(), 4, 3, "A"), B(b.data(), 4, 3, "B", &c);
    A(2, 3) = -1.0;  // nodes 2 and 4: no element joins them
    EXPECT_EXIT(INTEGRATION_SCHEME(true, 1, 1.0, 2.0, A, B, vec(q), vec(t), vec(t), 4, 3),
                testing::ExitedWithCode(2), "conduction coupling outside the stored couplings");
}

TEST(StoredCouplings, ModelCouplingsJoinActiveElementsPipesAndChains) {
    // Five nodes; element 1 (active) on nodes 1, 2, 4 and a slot without a
    // node; element 2 inactive on nodes 1 and 5 (beyond the band of the
    // active ones); a pipe 5 -> 3 -> 4, a chain 2 -> 5 (its table holds
    // room for three nodes).
    std::vector<std::int32_t> ix = {1, 2, 0, 4, 1, /* element 2 */ 1, 5, 0, 0, 1};
    std::vector<std::int32_t> nodp = {3}, nodep = {5, 3, 4}, nodc = {2}, nodec = {2, 5, 99};
    ModelTables m;
    m.IX = platform::View2<std::int32_t>(ix.data(), 5, 2, "IX");
    m.NODP = platform::View1<std::int32_t>(nodp.data(), 1, "NODP");
    m.NODEP = platform::View2<std::int32_t>(nodep.data(), 3, 1, "NODEP");
    m.NODC = platform::View1<std::int32_t>(nodc.data(), 1, "NODC");
    m.NODEC = platform::View2<std::int32_t>(nodec.data(), 3, 1, "NODEC");
    reset_fixed_tables();
    NELTP(1) = 1;
    NELTP(2) = -1;
    const StoredCouplings c = model_couplings(m, 5, 4);
    std::set<std::pair<int, int>> stored;
    for (int i = 1; i <= 5; ++i)
        for (int k = 1; k <= 4; ++k)
            if (c.slot(i, k) >= 0) stored.insert({i, i + k - 1});
    EXPECT_EQ(stored, (std::set<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {1, 2}, {1, 4}, {2, 4},
                                                    {3, 5}, {3, 4}, {2, 5}}));
    reset_fixed_tables();
}

}  // namespace
}  // namespace zolt
