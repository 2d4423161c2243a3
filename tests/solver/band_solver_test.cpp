#include "solver/core/band_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <vector>

namespace {

using zolt::BandView;

// A band matrix with its own storage, for the tests.
struct Band {
    std::vector<double> storage;
    BandView view;
    Band(std::int32_t neq, std::int32_t mband)
        : storage(static_cast<std::size_t>(std::max(0, neq * mband)), 0.0),
          view(storage.data(), neq, mband, "A") {}
    Band(const Band& other) : storage(other.storage), view(other.view) { view.data = storage.data(); }
    double& operator()(std::int64_t i, std::int64_t k) { return view(i, k); }
};

platform::View1<double> vec(std::vector<double>& v, const char* name = "Q") {
    return platform::View1<double>(v.data(), static_cast<std::int64_t>(v.size()), name);
}

// A random symmetric positive definite band matrix: random couplings in
// [-1, 1], every diagonal above the sum of its row's couplings.
Band random_spd(std::int32_t neq, std::int32_t mband, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> coupling(-1.0, 1.0);
    Band a(neq, mband);
    std::vector<double> row_sum(static_cast<std::size_t>(neq), 0.0);
    for (std::int32_t i = 1; i <= neq; ++i) {
        for (std::int32_t k = 2; k <= mband && i + k - 1 <= neq; ++k) {
            const double c = coupling(rng);
            a(i, k) = c;
            row_sum[i - 1] += std::fabs(c);
            row_sum[i + k - 2] += std::fabs(c);
        }
    }
    for (std::int32_t i = 1; i <= neq; ++i) a(i, 1) = row_sum[i - 1] + 0.5 + coupling(rng) * 0.25;
    return a;
}

// The full matrix of a band matrix, row by row.
std::vector<long double> dense(Band& a, std::int32_t neq, std::int32_t mband) {
    std::vector<long double> m(static_cast<std::size_t>(neq) * neq, 0.0L);
    for (std::int32_t i = 1; i <= neq; ++i) {
        for (std::int32_t k = 1; k <= mband && i + k - 1 <= neq; ++k) {
            const std::int32_t j = i + k - 1;
            m[(i - 1) * neq + (j - 1)] = a(i, k);
            m[(j - 1) * neq + (i - 1)] = a(i, k);
        }
    }
    return m;
}

// Dense Gaussian elimination with partial pivoting in extended precision: the
// oracle for the band solution.
std::vector<double> dense_solve(std::vector<long double> m, std::vector<double> rhs, std::int32_t n) {
    std::vector<long double> b(rhs.begin(), rhs.end());
    for (std::int32_t c = 0; c < n; ++c) {
        std::int32_t best = c;
        for (std::int32_t r = c + 1; r < n; ++r)
            if (std::fabs(m[r * n + c]) > std::fabs(m[best * n + c])) best = r;
        if (best != c) {
            for (std::int32_t k = 0; k < n; ++k) std::swap(m[c * n + k], m[best * n + k]);
            std::swap(b[c], b[best]);
        }
        for (std::int32_t r = c + 1; r < n; ++r) {
            const long double f = m[r * n + c] / m[c * n + c];
            for (std::int32_t k = c; k < n; ++k) m[r * n + k] -= f * m[c * n + k];
            b[r] -= f * b[c];
        }
    }
    std::vector<double> x(static_cast<std::size_t>(n));
    for (std::int32_t r = n - 1; r >= 0; --r) {
        long double s = b[r];
        for (std::int32_t k = r + 1; k < n; ++k) s -= m[r * n + k] * x[k];
        x[r] = static_cast<double>(s / m[r * n + r]);
    }
    return x;
}

TEST(BandSolver, ThreeEquationExample) {
    Band a(3, 2);
    a(1, 1) = 4; a(2, 1) = 4; a(3, 1) = 4;
    a(1, 2) = 1; a(2, 2) = 1;

    std::vector<double> product{0, 0, 0}, ones{1, 1, 1};
    zolt::MLTPL(a.view, vec(product), vec(ones), 3, 2);
    EXPECT_EQ(product, (std::vector<double>{5, 6, 5}));

    zolt::TRIA(3, 2, a.view);
    EXPECT_DOUBLE_EQ(a(1, 1), 4.0);
    EXPECT_DOUBLE_EQ(a(1, 2), 0.25);
    EXPECT_DOUBLE_EQ(a(2, 1), 3.75);
    EXPECT_DOUBLE_EQ(a(2, 2), 1.0 / 3.75);
    EXPECT_DOUBLE_EQ(a(3, 1), 4.0 - 1.0 / 3.75);

    std::vector<double> q{5, 6, 5}, keep{0, 0, 0};
    zolt::BACKS(3, 2, a.view, vec(q), vec(keep));
    for (double v : q) EXPECT_NEAR(v, 1.0, 1e-15);
}

// Random SPD band systems of several shapes, including a band wider than the
// matrix, solved against the dense oracle; MLTPL against the dense product.
TEST(BandSolver, RandomSpdBandsMatchDenseSolve) {
    struct Shape { std::int32_t neq, mband; };
    const Shape shapes[] = {{1, 1}, {1, 4}, {2, 2}, {7, 1}, {7, 3}, {12, 12}, {5, 9}, {40, 6}, {150, 17}};
    std::mt19937_64 rng(12345);
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << "NEQ " << s.neq << " MBAND " << s.mband);
        Band a = random_spd(s.neq, s.mband, rng);
        const auto full = dense(a, s.neq, s.mband);
        std::uniform_real_distribution<double> value(-10.0, 10.0);
        std::vector<double> x(static_cast<std::size_t>(s.neq)), rhs(x.size(), 0.0);
        for (double& v : x) v = value(rng);

        zolt::MLTPL(a.view, vec(rhs), vec(x), s.neq, s.mband);
        for (std::int32_t i = 0; i < s.neq; ++i) {
            long double expect = 0;
            for (std::int32_t j = 0; j < s.neq; ++j) expect += full[i * s.neq + j] * x[j];
            EXPECT_NEAR(rhs[i], static_cast<double>(expect), 1e-12 * (1 + std::fabs(static_cast<double>(expect))));
        }

        const auto oracle = dense_solve(full, rhs, s.neq);
        std::vector<double> keep(x.size(), -999.0);
        zolt::TRIA(s.neq, s.mband, a.view);
        zolt::BACKS(s.neq, s.mband, a.view, vec(rhs), vec(keep));
        for (std::int32_t i = 0; i < s.neq; ++i) EXPECT_NEAR(rhs[i], oracle[i], 1e-12 * (1 + std::fabs(oracle[i])));
    }
}

// MLTPL sums every equation in a fixed order; its blocked walk over the rows
// must give exactly the sums of the plain equation-by-equation loop.
TEST(BandSolver, BandProductKeepsItsSummationOrder) {
    std::mt19937_64 rng(77);
    for (auto [neq, mband] : {std::pair{300, 100}, std::pair{129, 130}, std::pair{65, 2}}) {
        Band a = random_spd(neq, mband, rng);
        std::uniform_real_distribution<double> value(-1e3, 1e3);
        std::vector<double> x(static_cast<std::size_t>(neq)), got(x.size()), expect(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = value(rng), got[i] = expect[i] = value(rng);
        zolt::MLTPL(a.view, vec(got), vec(x), neq, mband);
        for (std::int32_t i = 1; i <= neq; ++i) {
            double s = a(i, 1) * x[i - 1];
            for (std::int32_t j = 2; j <= mband && i + j - 1 <= neq; ++j) s += a(i, j) * x[i + j - 2];
            for (std::int32_t j = 2; j <= mband && i - j + 1 >= 1; ++j) s += a(i - j + 1, j) * x[i - j];
            expect[i - 1] += s;
        }
        EXPECT_EQ(got, expect);
    }
}

// A finite-element band is mostly empty columns: the product over the
// columns in use gives the whole-band product's sums bit for bit, also where
// a sum is a zero whose sign the skipped zero terms would have decided.
TEST(BandSolver, BandProductOverTheColumnsInUse) {
    std::mt19937_64 rng(78);
    for (auto [neq, mband] : {std::pair{300, 100}, std::pair{40, 41}, std::pair{65, 2}, std::pair{9, 5}}) {
        Band a = random_spd(neq, mband, rng);
        // Keep the diagonal and the couplings of offsets 1 and mband - 1 only.
        for (std::int32_t i = 1; i <= neq; ++i)
            for (std::int32_t k = 3; k < mband; ++k) a(i, k) = 0.0;
        std::uniform_real_distribution<double> value(-1e3, 1e3);
        std::vector<double> x(static_cast<std::size_t>(neq)), got(x.size()), whole(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = value(rng), got[i] = whole[i] = value(rng);
        // An equation whose terms are all -0 but for a skipped +0: the whole
        // product gives +0, and so must the product over the columns.
        if (mband >= 5) {
            a(4, 1) = 1.0, x[3] = -0.0, got[3] = whole[3] = -0.0;
            a(4, 2) = 0.0, a(3, 2) = 0.0, a(4, mband) = 0.0;
            if (4 - mband + 1 >= 1) a(4 - mband + 1, mband) = 0.0;
            a(4, 3) = -0.0;  // a zero of its own sign in a column not in use
            x[1] = 5.0, x[2] = -4.0, x[4] = -1.0, x[5] = -2.0, x[7] = -3.0;  // every term -0 but -0 x -2
        }
        const std::vector<std::int32_t> columns = zolt::BAND_COLUMNS_IN_USE(a.view, neq, mband);
        std::vector<std::int32_t> expected_columns;
        if (mband >= 2) expected_columns.push_back(2);
        if (mband >= 3 && mband <= neq) expected_columns.push_back(mband);
        EXPECT_EQ(columns, expected_columns);
        zolt::MLTPL(a.view, vec(whole), vec(x), neq, mband);
        zolt::MLTPL(a.view, vec(got), vec(x), neq, mband, columns);
        if (mband >= 5) {
            EXPECT_FALSE(std::signbit(whole[3]));
        }
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i], whole[i]) << "equation " << i + 1;
            EXPECT_EQ(std::signbit(got[i]), std::signbit(whole[i])) << "equation " << i + 1;
        }
    }
}

TEST(BandSolver, SingleEquationAndDiagonalBand) {
    Band one(1, 1);
    one(1, 1) = 4.0;
    std::vector<double> q{10.0}, keep{0.0};
    zolt::TRIA(1, 1, one.view);
    zolt::BACKS(1, 1, one.view, vec(q), vec(keep));
    EXPECT_EQ(q[0], 2.5);

    Band diagonal(4, 1);
    for (int i = 1; i <= 4; ++i) diagonal(i, 1) = i;
    std::vector<double> product{1, 1, 1, 1}, x{2, 2, 2, 2};
    zolt::MLTPL(diagonal.view, vec(product), vec(x), 4, 1);
    EXPECT_EQ(product, (std::vector<double>{3, 5, 7, 9}));
    zolt::TRIA(4, 1, diagonal.view);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(diagonal(i, 1), i);
    std::vector<double> rhs{1, 2, 3, 4}, keep4(4, 0.0);
    zolt::BACKS(4, 1, diagonal.view, vec(rhs), vec(keep4));
    EXPECT_EQ(rhs, (std::vector<double>{1, 1, 1, 1}));
}

// An equation that nothing reaches has a zero row.  It keeps the value handed
// in KEEP, whatever load it carries, and the other equations are solved as if
// it were not there: no NaN or infinity anywhere.
TEST(BandSolver, OrphanEquationKeepsItsValue) {
    std::mt19937_64 rng(5);
    const std::int32_t neq = 9, mband = 4, orphan = 5;
    Band a = random_spd(neq, mband, rng);
    for (std::int32_t k = 1; k <= mband; ++k) a(orphan, k) = 0.0;
    for (std::int32_t k = 2; k <= mband; ++k)
        if (orphan - k + 1 >= 1) a(orphan - k + 1, k) = 0.0;
    std::vector<double> rhs(static_cast<std::size_t>(neq));
    for (std::int32_t i = 0; i < neq; ++i) rhs[i] = 1.0 + i;
    rhs[orphan - 1] = 7.0;  // a load on a node without a pivot

    // The reduced system without the orphan, solved densely.
    auto full = dense(a, neq, mband);
    full[(orphan - 1) * neq + (orphan - 1)] = 1.0;
    std::vector<double> reduced_rhs = rhs;
    reduced_rhs[orphan - 1] = 0.0;
    const auto oracle = dense_solve(full, reduced_rhs, neq);

    std::vector<double> keep(static_cast<std::size_t>(neq), 0.0);
    keep[orphan - 1] = 123.5;
    zolt::TRIA(neq, mband, a.view);
    EXPECT_TRUE(zolt::ZERO_PIVOT(a.view, orphan));
    for (std::int32_t k = 1; k <= mband; ++k) EXPECT_EQ(a(orphan, k), 0.0);
    zolt::BACKS(neq, mband, a.view, vec(rhs), vec(keep));
    for (std::int32_t i = 0; i < neq; ++i) {
        ASSERT_TRUE(std::isfinite(rhs[i])) << i;
        if (i == orphan - 1) EXPECT_EQ(rhs[i], 123.5);
        else EXPECT_NEAR(rhs[i], oracle[i], 1e-13 * (1 + std::fabs(oracle[i])));
    }
}

// A row whose pivot is 0 when its turn comes is left as it is and eliminates
// nothing from the rows below.
TEST(BandSolver, ZeroPivotRowIsSkipped) {
    Band a(3, 2);
    a(1, 1) = 0.0; a(1, 2) = 2.0;
    a(2, 1) = 5.0; a(2, 2) = 1.0;
    a(3, 1) = 3.0;
    zolt::TRIA(3, 2, a.view);
    EXPECT_EQ(a(1, 1), 0.0);
    EXPECT_EQ(a(1, 2), 2.0);
    EXPECT_EQ(a(2, 1), 5.0);
    EXPECT_EQ(a(2, 2), 0.2);
    EXPECT_DOUBLE_EQ(a(3, 1), 2.8);
    // Equation 1 is fixed at its kept value 1; its coupling 2 moves to the
    // right-hand side of equation 2: 5 x2 + x3 = 12 - 2, x2 + 3 x3 = 5.
    std::vector<double> q{100.0, 12.0, 5.0}, keep{1.0, 0.0, 0.0};
    zolt::BACKS(3, 2, a.view, vec(q), vec(keep));
    EXPECT_EQ(q[0], 1.0);
    EXPECT_NEAR(q[1], 25.0 / 14.0, 1e-15);
    EXPECT_NEAR(q[2], 15.0 / 14.0, 1e-15);
}

// Without a band (no active element) every equation keeps its value.
TEST(BandSolver, NoBandKeepsEveryValue) {
    BandView none(nullptr, 3, 0, "A");
    std::vector<double> q{1, 2, 3}, keep{4, 5, 6}, product{0, 0, 0};
    zolt::TRIA(3, 0, none);
    zolt::MLTPL(none, vec(product), vec(keep), 3, 0);
    zolt::BACKS(3, 0, none, vec(q), vec(keep));
    EXPECT_EQ(q, keep);
    EXPECT_EQ(product, (std::vector<double>{0, 0, 0}));
}

TEST(BandSolver, ZeroingRoutines) {
    std::vector<double> r{1, 2, 3};
    zolt::SZERO(vec(r), 2);
    EXPECT_EQ(r, (std::vector<double>{0, 0, 3}));
    zolt::SZERO(vec(r), 0);
    zolt::SZERO(vec(r), -4);
    EXPECT_EQ(r[2], 3.0);
    std::vector<std::int8_t> flags{1, 1, 1};
    zolt::IZERO1(platform::View1<std::int8_t>(flags.data(), 3, "NGRAD"), 3);
    EXPECT_EQ(flags, (std::vector<std::int8_t>{0, 0, 0}));
}

// A large array is cleared in stretches by the worker threads: every value
// up to N and none after it, also where N does not divide among them.
TEST(BandSolver, LargeArraysAreClearedToTheirEnd) {
    const std::int64_t size = (std::int64_t{5} << 20) + 13;
    for (const std::int64_t n : {size, size - 7, (std::int64_t{2} << 20) + 1}) {
        std::vector<double> r(static_cast<std::size_t>(size), 1.5);
        zolt::SZERO(std::span<double>(r), n);
        const auto first_kept = std::find_if(r.begin(), r.end(), [](double v) { return v != 0.0; });
        EXPECT_EQ(first_kept - r.begin(), n);
        EXPECT_TRUE(std::all_of(first_kept, r.end(), [](double v) { return v == 1.5; }));
    }
}

}  // namespace

namespace {

// The factorisation by panels gives the factors of the row-by-row
// elimination to the last bit, for bands narrower and wider than a panel,
// panels that do not divide NEQ, and an orphan equation inside a panel.
TEST(BandSolver, PanelFactorsEqualRowFactorsBitForBit) {
    struct Case { std::int32_t neq, mband, panel; };
    const Case cases[] = {{50, 20, 7}, {200, 61, 16}, {130, 130, 48}, {97, 9, 5}, {300, 100, 48}, {64, 64, 1}};
    std::mt19937_64 rng(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "NEQ " << c.neq << " MBAND " << c.mband << " panel " << c.panel);
        Band a = random_spd(c.neq, c.mband, rng);
        const std::int32_t orphan = c.neq / 3;
        for (std::int32_t k = 1; k <= c.mband; ++k) a(orphan, k) = 0.0;
        for (std::int32_t k = 2; k <= c.mband; ++k)
            if (orphan - k + 1 >= 1) a(orphan - k + 1, k) = 0.0;
        Band b = a;
        zolt::TRIA_ROWS(c.neq, c.mband, a.view);
        zolt::TRIA_PANELS(c.neq, c.mband, b.view, c.panel);
        ASSERT_EQ(a.storage, b.storage);
    }
}

}  // namespace

namespace {

// The factorisation by panels gives the row-by-row factors to the last bit
// with every tile kernel this processor has and for any team of threads:
// panels that do not divide NEQ, bands whose tile columns do not divide
// among the threads, a band as wide as the matrix, a panel size that is not
// a whole number of tile columns, and an orphan equation.
TEST(BandSolver, PanelFactorsAreTheSameForEveryKernelAndTeam) {
    struct Case { std::int32_t neq, mband, panel; };
    const Case cases[] = {{1000, 130, 48}, {517, 61, 16}, {300, 100, 7}, {203, 203, 48}, {389, 49, 48}, {2000, 75, 48}};
    std::mt19937_64 rng(31);
    int kernels_tried = 0;
    for (const char* kernel : {"avx512", "avx2", "plain"}) {
        if (!zolt::use_band_tile_kernel(kernel)) continue;
        ++kernels_tried;
        for (const Case& c : cases) {
            Band original = random_spd(c.neq, c.mband, rng);
            const std::int32_t orphan = c.neq / 2 + 3;
            for (std::int32_t k = 1; k <= c.mband; ++k) original(orphan, k) = 0.0;
            for (std::int32_t k = 2; k <= c.mband; ++k)
                if (orphan - k + 1 >= 1) original(orphan - k + 1, k) = 0.0;
            Band rows = original;
            zolt::TRIA_ROWS(c.neq, c.mband, rows.view);
            for (int threads : {1, 2, 3, 8}) {
                SCOPED_TRACE(testing::Message() << kernel << " kernel, NEQ " << c.neq << " MBAND " << c.mband
                                                << " panel " << c.panel << ", " << threads << " threads");
                Band panels = original;
                zolt::TRIA_PANELS(c.neq, c.mband, panels.view, c.panel, threads);
                ASSERT_EQ(rows.storage, panels.storage);
            }
        }
    }
    EXPECT_GE(kernels_tried, 1);
    // Back to the kernel TRIA chooses for itself.
    for (const char* kernel : {"avx512", "avx2", "plain"})
        if (zolt::use_band_tile_kernel(kernel)) break;
}

}  // namespace
