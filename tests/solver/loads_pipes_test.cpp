// Cooling pipes: the wall terms of FLOW_PIPE and the fluid march of
// UPDATE_PIPE_TEMPERATURE against the discrete exponential of the march.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "solver/core/cooling_pipes.h"
#include "solver/run_data.h"
#include "tests/solver/loads_tables.h"

namespace zolt {

using namespace edition3d;
namespace {

using loads_test::Table2;

using loads_test::PipeModel;

TEST(PipeMarch, WallHeldAtOneTemperatureGivesTheDiscreteExponential) {
    PipeModel m(6, {{1, 2, 3, 4, 5, 6}});
    m.march();
    // a = HCL pi DOL L / (2 W), W = 5 x 3 x 2; each segment multiplies the
    // fluid's excess over the wall by (1 - a) / (1 + a).
    const double a = 4.0 * (PI * 0.5) * 1.0 / 60.0;
    const double ratio = (1.0 - a) / (1.0 + a);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_NEAR(m.point(k), 20.0 + 60.0 * std::pow(ratio, k - 1), 1e-12) << "point " << k;
    }
}

TEST(PipeMarch, WallExchangeBalancesTheFluidEnthalpy) {
    // With PRL = pi DOL the heat the wall terms take from the fluid equals the
    // enthalpy the fluid loses along the pipe.
    PipeModel m(6, {{1, 2, 3, 4, 5, 6}});
    m.march();
    m.flow();
    const auto A = m.A.view();
    std::vector<double> wall(6, 20.0), taken(6, 0.0);
    double into_wall = 0.0;
    for (int i = 1; i <= 6; ++i) {
        double Kt = 0.0;  // the band matrix times the wall temperatures
        for (int j = 1; j <= 6; ++j) Kt += (j >= i ? A(i, j - i + 1) : A(j, i - j + 1)) * wall[j - 1];
        into_wall += m.Q.view()(i) - Kt;
    }
    const double W = 5.0 * 3.0 * 2.0;
    EXPECT_NEAR(into_wall, W * (m.point(1) - m.point(6)), 1e-6 * into_wall);
}

TEST(PipeMarch, SegmentTermsInTheBand) {
    PipeModel m(3, {{3, 1}});  // descending node numbers: the coupling goes to row 1
    m.T.view()(4) = 10.0;
    m.T.view()(5) = 30.0;
    m.flow();
    const double c = 4.0 * (0.5 * PI) * 2.0;
    EXPECT_DOUBLE_EQ(m.Q.view()(1), 0.5 * c * 20.0);
    EXPECT_DOUBLE_EQ(m.Q.view()(3), 0.5 * c * 20.0);
    EXPECT_EQ(m.Q.view()(2), 0.0);
    EXPECT_EQ(m.A.view()(1, 1), 2.0 * 0.1666666716337204 * c);
    EXPECT_EQ(m.A.view()(3, 1), 2.0 * 0.1666666716337204 * c);
    EXPECT_EQ(m.A.view()(1, 3), 0.1666666716337204 * c);
    EXPECT_EQ(m.A.view()(3, 3), 0.0);

    // A reusing pass adds the loads only.
    PipeModel reuse(3, {{3, 1}});
    RUNCTL.IFORM = 0;
    reuse.flow();
    for (double a : reuse.A.values) EXPECT_EQ(a, 0.0);
    EXPECT_NE(reuse.Q.view()(1), 0.0);
}

TEST(PipeMarch, PipePointsFollowTheWallNodeCounts) {
    // Pipe 1 has no wall node, pipe 2 one, pipe 3 three: points 1 (pipe 2)
    // and 2..4 (pipe 3).  T holds exactly NUMNP + 4 entries.
    PipeModel m(3, {{}, {2}, {1, 2, 3}});
    ASSERT_EQ(m.T.values.size(), 3u + 4u);
    m.march();
    m.flow();
    EXPECT_EQ(m.point(1), -1.0);  // a pipe of one wall node keeps its start value
    EXPECT_EQ(m.point(2), 80.0);  // pipe 3's inlet
    EXPECT_LT(m.point(4), m.point(3));
    EXPECT_GT(m.point(4), 20.0);
}

TEST(PipeMarch, ZeroLengthSegmentPassesTheFluidUnchanged) {
    PipeModel m(2, {{1, 1, 2}});
    m.march();
    EXPECT_EQ(m.point(2), 80.0);
    m.flow();
    EXPECT_EQ(m.A.view()(1, 2), 0.1666666716337204 * 4.0 * (0.5 * PI) * 1.0);  // only the real segment
}

TEST(PipeMarch, UnitFactorTakesTheMeanOfTheWall) {
    // a = 1: HCL pi DOL L = 2 W.
    PipeModel m(2, {{1, 2}});
    m.T.view()(2) = 40.0;
    m.HCL.values[0] = 60.0 / (PI * 0.5);
    m.march();
    EXPECT_DOUBLE_EQ(m.point(2), 30.0);
}

TEST(PipeMarch, NoPipesChangeNothing) {
    PipeModel m(2, {});
    m.TIF = Table2<double>(2, 0, "TIF");
    RUNCTL.TFRAC = 0.5;
    m.march();
    m.flow();
    EXPECT_EQ(RUNCTL.TFRAC, 0.5);
    for (double q : m.Q.values) EXPECT_EQ(q, 0.0);
}

}  // namespace
}  // namespace zolt
