// Prescribed heat flows and prescribed temperatures at nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "solver/core/nodal_loads.h"
#include "solver/run_data.h"
#include "tests/solver/loads_tables.h"

namespace zolt {

using namespace edition3d;
namespace {

using loads_test::Table1;
using loads_test::Table2;

// Rows (time, f1, f2): f1 ramps 0 -> 10 over 0..10, f2 is 3 throughout.
Table2<double> ramp_table() {
    return Table2<double>(3, {0.0, 0.0, 3.0, 10.0, 10.0, 3.0}, "TIF");
}

TEST(SpecFlow, AddsMultiplierTimesFunctionToListedNodes) {
    auto TIF = ramp_table();
    Table1<double> Q({1.0, 1.0, 1.0, 1.0}, "Q");
    Table1<std::int32_t> IDF({0, 1, 0, 2}, "IDF");
    Table1<double> CF({9.0, 2.0, 9.0, -0.5}, "CF");
    Table1<std::int32_t> KFLOW({2, 4}, "KFLOW");
    RUNCTL = RunControl{};
    RUNCTL.NFLOW = 2;
    RUNCTL.TNOW = 2.5;
    SPEC_FLOW({Q.view(), TIF.view(), IDF.view(), CF.view(), KFLOW.view()});
    EXPECT_EQ(Q.values, (std::vector<double>{1.0, 1.0 + 2.0 * 2.5, 1.0, 1.0 - 0.5 * 3.0}));
    EXPECT_EQ(RUNCTL.TFRAC, 0.25);
}

TEST(SpecFlow, NoFlowNodesLeavesEverythingAndNeverLooksAtTheTable) {
    Table2<double> TIF(1, 0, "TIF");  // no rows at all: a lookup would end the run
    Table1<double> Q({1.0}, "Q");
    Table1<std::int32_t> IDF({1}, "IDF"), KFLOW({}, "KFLOW");
    Table1<double> CF({1.0}, "CF");
    RUNCTL = RunControl{};
    RUNCTL.TFRAC = 0.75;
    SPEC_FLOW({Q.view(), TIF.view(), IDF.view(), CF.view(), KFLOW.view()});
    EXPECT_EQ(Q.values[0], 1.0);
    EXPECT_EQ(RUNCTL.TFRAC, 0.75);
}

// A symmetric band system of NEQ equations and its prescribed nodes.
struct BandSystem {
    int NEQ, MBAND;
    loads_test::BandTable A;
    StoredCouplings couplings;
    Table1<double> Q;
    Table1<std::int32_t> ID, IDF, KTEMP;
    Table1<double> CF;
    Table2<double> ASTEMP;
    Table2<double> TIF = ramp_table();

    // By default every coupling of the band is one of the model's.
    BandSystem(int neq, int mband, std::vector<int> prescribed)
        : BandSystem(neq, mband, std::move(prescribed), whole_band_couplings(neq, mband)) {}
    BandSystem(int neq, int mband, std::vector<int> prescribed, StoredCouplings model)
        : NEQ(neq), MBAND(mband), A(neq, mband), couplings(std::move(model)),
          Q(std::vector<double>(neq), "Q"),
          ID(std::vector<std::int32_t>(neq), "ID"), IDF(std::vector<std::int32_t>(neq), "IDF"),
          KTEMP(std::vector<std::int32_t>(prescribed.begin(), prescribed.end()), "KTEMP"),
          CF(std::vector<double>(neq, 1.0), "CF"),
          ASTEMP(ASTEMP_ROWS(couplings), static_cast<std::int64_t>(prescribed.size()), "ASTEMP") {
        for (int n : prescribed) {
            ID.values[n - 1] = 1;
            IDF.values[n - 1] = 1;
        }
        RUNCTL = RunControl{};
        RUNCTL.MBAND = mband;
        RUNCTL.NTEMP = static_cast<std::int32_t>(prescribed.size());
    }
    SpecTempData data() {
        return {A.view(), &couplings, Q.view(), TIF.view(), KTEMP.view(), ID.view(), IDF.view(), CF.view(),
                ASTEMP.view()};
    }
    // The full symmetric matrix of the band.
    std::vector<std::vector<double>> dense() {
        std::vector<std::vector<double>> K(NEQ, std::vector<double>(NEQ, 0.0));
        auto a = A.view();
        for (int i = 1; i <= NEQ; ++i) {
            for (int k = 1; k <= MBAND && i + k - 1 <= NEQ; ++k) {
                K[i - 1][i + k - 2] = a(i, k);
                K[i + k - 2][i - 1] = a(i, k);
            }
        }
        return K;
    }
};

// Gaussian elimination with partial pivoting.
std::vector<double> solve_dense(std::vector<std::vector<double>> K, std::vector<double> F) {
    const std::size_t n = F.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < n; ++r) {
            if (std::fabs(K[r][c]) > std::fabs(K[p][c])) p = r;
        }
        std::swap(K[c], K[p]);
        std::swap(F[c], F[p]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = K[r][c] / K[c][c];
            for (std::size_t j = c; j < n; ++j) K[r][j] -= f * K[c][j];
            F[r] -= f * F[c];
        }
    }
    std::vector<double> x(n);
    for (std::size_t i = n; i-- > 0;) {
        double s = F[i];
        for (std::size_t j = i + 1; j < n; ++j) s -= K[i][j] * x[j];
        x[i] = s / K[i][i];
    }
    return x;
}

TEST(SpecTemp, EliminationGivesTheSolutionOfTheConstrainedSystem) {
    // Six equations, half-bandwidth 3, nodes 2 and 3 (coupled to each other)
    // and 6 (the last equation) prescribed.
    BandSystem s(6, 3, {2, 3, 6});
    for (int i = 1; i <= 6; ++i) {
        s.A.view()(i, 1) = 6.0 + i;
        if (i + 1 <= 6) s.A.view()(i, 2) = -1.0 - 0.1 * i;
        if (i + 2 <= 6) s.A.view()(i, 3) = -0.5;
        s.Q.view()(i) = 1.0 + i;
    }
    s.CF.values = {1.0, 2.0, -1.0, 1.0, 1.0, 0.5};
    const auto K = s.dense();
    const auto F = s.Q.values;
    RUNCTL.TNOW = 4.0;  // f1 = 4: prescribed values 8, -4, 2
    RUNCTL.IFORM = 1;
    SPEC_TEMP(s.data());

    // The constrained solution: prescribed values fixed, the free rows of K T = F.
    const std::vector<double> fixed = {0.0, 8.0, -4.0, 0.0, 0.0, 2.0};
    const std::vector<int> free_rows = {0, 3, 4};
    std::vector<std::vector<double>> Kf(3, std::vector<double>(3));
    std::vector<double> Ff(3);
    for (int a = 0; a < 3; ++a) {
        Ff[a] = F[free_rows[a]];
        for (int j = 0; j < 6; ++j) Ff[a] -= K[free_rows[a]][j] * fixed[j];
        for (int b = 0; b < 3; ++b) Kf[a][b] = K[free_rows[a]][free_rows[b]];
    }
    const auto Tf = solve_dense(Kf, Ff);
    const auto T = solve_dense(s.dense(), s.Q.values);
    EXPECT_EQ(T[1], 8.0);
    EXPECT_EQ(T[2], -4.0);
    EXPECT_EQ(T[5], 2.0);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(T[free_rows[a]], Tf[a], 1e-12);

    // Prescribed rows are unit rows; the coupling of nodes 2 and 3 moved nowhere.
    EXPECT_EQ(s.A.view()(2, 1), 1.0);
    EXPECT_EQ(s.A.view()(2, 2), 0.0);
    EXPECT_EQ(HELD_CORRECTION(s.data(), 3, 1), 0.0);
    EXPECT_EQ(HELD_CORRECTION(s.data(), 2, 2), 0.0);
    // Row 1 carries its couplings to nodes 2 and 3 times their values.
    EXPECT_DOUBLE_EQ(HELD_CORRECTION(s.data(), 1, 1), -1.1 * 8.0);
    EXPECT_DOUBLE_EQ(HELD_CORRECTION(s.data(), 1, 2), -0.5 * -4.0);
    EXPECT_DOUBLE_EQ(s.Q.values[0], 2.0 + 1.1 * 8.0 + 0.5 * -4.0);

    // A reusing pass with new values: the prescribed rows take the new value,
    // the coupled rows the correction of the re-forming pass.
    s.Q.values = F;
    RUNCTL.IFORM = 0;
    RUNCTL.TNOW = 6.0;  // f1 = 6: prescribed values 12, -6, 3
    SPEC_TEMP(s.data());
    EXPECT_EQ(s.Q.values[1], 12.0);
    EXPECT_EQ(s.Q.values[2], -6.0);
    EXPECT_EQ(s.Q.values[5], 3.0);
    auto ast = [&](int row, int II) { return HELD_CORRECTION(s.data(), row, II); };
    for (int i : {1, 4, 5}) {
        EXPECT_DOUBLE_EQ(s.Q.values[i - 1], F[i - 1] - ast(i, 1) - ast(i, 2) - ast(i, 3)) << "row " << i;
    }
}

TEST(SpecTemp, ReusingPassReadsOnlyTheCoupledRows) {
    // Node 10 of 30, half-bandwidth 4, in a model whose equations couple
    // with their first and third neighbours only: the re-forming pass
    // corrects rows 7, 9, 11 and 13, and the table keeps those 4 couplings
    // for the node; the reusing pass subtracts those again and leaves every
    // other row as it is.
    const StoredCouplings model = couplings_of_pairs(30, 4, [](auto pair) {
        for (int i = 1; i <= 30; ++i) {
            if (i + 1 <= 30) pair(i, i + 1);
            if (i + 3 <= 30) pair(i, i + 3);
        }
    });
    BandSystem s(30, 4, {10}, model);
    EXPECT_EQ(s.ASTEMP.view().rows(), 1 + 4);
    for (int i = 1; i <= 30; ++i) {
        s.A.view()(i, 1) = 8.0;
        for (int k : {2, 4})
            if (i + k - 1 <= 30) s.A.view()(i, k) = -0.5 * k;
        s.Q.view()(i) = 0.25 * i;
    }
    const auto F = s.Q.values;
    RUNCTL.TNOW = 2.0;  // f1 = 2: prescribed value 2
    RUNCTL.IFORM = 1;
    SPEC_TEMP(s.data());
    auto ast = [&](int row) { return HELD_CORRECTION(s.data(), row, 1); };
    const std::vector<int> coupled = {7, 9, 11, 13};
    for (int i = 1; i <= 30; ++i) {
        const bool corrected = std::find(coupled.begin(), coupled.end(), i) != coupled.end();
        EXPECT_EQ(ast(i) != 0.0, corrected) << "row " << i;
        EXPECT_EQ(s.Q.values[i - 1], i == 10 ? 2.0 : F[i - 1] - ast(i)) << "row " << i;
    }
    EXPECT_EQ(ast(7), -0.5 * 4 * 2.0);
    EXPECT_EQ(ast(11), -0.5 * 2 * 2.0);
    // The node's row and column are a unit row and column.
    EXPECT_EQ(s.A.view()(10, 1), 1.0);
    EXPECT_EQ(s.A.view()(10, 2), 0.0);
    EXPECT_EQ(s.A.view()(7, 4), 0.0);
    EXPECT_EQ(s.A.view()(9, 2), 0.0);
    EXPECT_EQ(s.A.view()(10, 4), 0.0);
    EXPECT_EQ(s.A.view()(11, 2), -1.0);

    s.Q.values = F;
    RUNCTL.IFORM = 0;
    SPEC_TEMP(s.data());
    for (int i = 1; i <= 30; ++i) {
        const double expected = i == 10 ? 2.0 : F[i - 1] - ast(i);
        EXPECT_EQ(s.Q.values[i - 1], expected) << "row " << i;
    }
}

TEST(SpecTemp, KeptFactorsMoveTheRememberedCouplingsAtTheNewValues) {
    // Two systems of the same matrix, re-formed at t = 2; at t = 6 the first
    // is re-formed from a fresh copy of the matrix, the second keeps its
    // (factored) band and moves the remembered couplings: the same loads to
    // the bit, and the same corrections for the passes that follow.
    auto fill = [](BandSystem& s) {
        for (int i = 1; i <= 12; ++i) {
            s.A.view()(i, 1) = 8.0 + 0.1 * i;
            for (int k = 2; k <= 3 && i + k - 1 <= 12; ++k) s.A.view()(i, k) = -0.3 * k - 0.01 * i;
            s.Q.view()(i) = 0.7 * i;
        }
    };
    BandSystem fresh(12, 3, {1, 5, 6, 12}), kept(12, 3, {1, 5, 6, 12});
    fill(kept);
    RUNCTL.TNOW = 2.0;
    RUNCTL.IFORM = 1;
    SPEC_TEMP(kept.data());
    const std::vector<double> factors = kept.A.values;

    fill(fresh);
    RUNCTL.TNOW = 6.0;
    SPEC_TEMP(fresh.data(), HeldRows::Reform);
    fill(kept);
    kept.A.values = factors;
    SPEC_TEMP(kept.data(), HeldRows::KeepFactors);
    EXPECT_EQ(kept.A.values, factors);
    EXPECT_EQ(kept.Q.values, fresh.Q.values);
    for (int II = 1; II <= 4; ++II) {
        for (int row = 1; row <= 12; ++row) {
            EXPECT_EQ(HELD_CORRECTION(kept.data(), row, II), HELD_CORRECTION(fresh.data(), row, II))
                << "row " << row << ", node " << II;
        }
    }
    EXPECT_NE(HELD_CORRECTION(kept.data(), 4, 2), 0.0);
}

TEST(SpecTemp, SingleColumnBandOnlySetsTheRow) {
    BandSystem s(3, 1, {2});
    s.A.values = {4.0, 5.0, 6.0};
    s.Q.values = {1.0, 2.0, 3.0};
    RUNCTL.TNOW = 5.0;
    RUNCTL.IFORM = 1;
    SPEC_TEMP(s.data());
    EXPECT_EQ(s.A.values, (std::vector<double>{4.0, 1.0, 6.0}));
    EXPECT_EQ(s.Q.values, (std::vector<double>{1.0, 5.0, 3.0}));
}

TEST(SpecTemp, NodeWithoutFunctionIsNotPrescribedForItsNeighbours) {
    // Node 1 has ID 1 but no function: it is in no list, and its row still
    // receives the coupling correction of prescribed node 2.
    BandSystem s(2, 2, {2});
    s.ID.values[0] = 1;
    s.A.view()(1, 1) = 4.0;
    s.A.view()(2, 1) = 4.0;
    s.A.view()(1, 2) = -1.0;
    s.Q.values = {0.0, 0.0};
    RUNCTL.TNOW = 10.0;
    RUNCTL.IFORM = 1;
    SPEC_TEMP(s.data());
    EXPECT_EQ(s.Q.values, (std::vector<double>{10.0, 10.0}));
    EXPECT_EQ(HELD_CORRECTION(s.data(), 1, 1), -10.0);
}

TEST(SpecTemp, NoPrescribedNodesLeavesEverything) {
    BandSystem s(2, 2, {});
    s.A.values = {4.0, -1.0, 4.0, 0.0};
    s.TIF = Table2<double>(1, 0, "TIF");
    RUNCTL.TFRAC = 0.5;
    RUNCTL.IFORM = 1;
    SPEC_TEMP(s.data());
    EXPECT_EQ(s.A.values, (std::vector<double>{4.0, -1.0, 4.0, 0.0}));
    EXPECT_EQ(RUNCTL.TFRAC, 0.5);
}

}  // namespace
}  // namespace zolt
