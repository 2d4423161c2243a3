// The loads of the 2D solver through the routines both editions share: the
// cooling pipes with segments measured in x and y (an empty Z), heat
// generation on the four node slots and the material row of the 2D element
// table, and the prescribed heat flows and temperatures with the 2D time
// table, whose rows are as long as the deck's NTIMF.  Where the physics is
// the same, the 3D edition's call is the oracle: a 2D model equals the 3D
// model with every z equal.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "solver/core/constants.h"
#include "solver/core/cooling_pipes.h"
#include "solver/core/heat_generation.h"
#include "solver/core/nodal_loads.h"
#include "solver/run_data.h"
#include "tests/solver/loads_tables.h"

namespace zolt {
namespace {

using loads_test::BandTable;
using loads_test::HeatModel;
using loads_test::PipeModel;
using loads_test::Table1;
using loads_test::Table2;

// ---- Cooling pipes ------------------------------------------------------------------------

// The pipe model with its nodes at the given places of the plane (no z).
PipeModel in_plane(const std::vector<std::array<double, 2>>& places,
                   const std::vector<std::vector<std::int32_t>>& pipes) {
    PipeModel m(static_cast<int>(places.size()), pipes);
    m.place_in_plane(places);
    return m;
}

// The march's factor of a segment of length L: a = HCL pi DOL L / (2 W).
double march_factor(double L) { return 4.0 * (PI * 0.5) * L / 60.0; }

// A pipe along a staircase in the plane, segments of length 5 (3 in x, 4 in
// y) and 5 (4 in x, -3 in y), through a wall held at 20: each segment
// multiplies the fluid's excess over the wall by (1 - a) / (1 + a).
TEST(Pipes2D, SegmentsMeasuredInXAndY) {
    auto m = in_plane({{0, 0}, {3, 4}, {7, 1}}, {{1, 2, 3}});
    m.march();
    const double a = march_factor(5.0);
    const double ratio = (1.0 - a) / (1.0 + a);
    EXPECT_EQ(m.point(1), 80.0);
    EXPECT_NEAR(m.point(2), 20.0 + 60.0 * ratio, 1e-12);
    EXPECT_NEAR(m.point(3), 20.0 + 60.0 * ratio * ratio, 1e-12);

    m.flow();
    const double c = 4.0 * (0.5 * PI) * 5.0;  // HCL PRL L
    EXPECT_DOUBLE_EQ(m.A.view()(1, 1), 2.0 * ONE_SIXTH * c);
    EXPECT_DOUBLE_EQ(m.A.view()(2, 1), 4.0 * ONE_SIXTH * c);
    EXPECT_DOUBLE_EQ(m.A.view()(1, 2), ONE_SIXTH * c);
    EXPECT_DOUBLE_EQ(m.A.view()(2, 2), ONE_SIXTH * c);
    EXPECT_DOUBLE_EQ(m.Q.view()(1), 0.5 * c * 0.5 * (m.point(1) + m.point(2)));
}

// The discrete exponential along a long pipe through a held wall, and its
// energy balance: the heat the wall terms of FLOW_PIPE take from the fluid
// (Q - A T over the wall nodes) is the enthalpy W (Tin - Tout) the march
// takes out of it, up to the single-precision sixth of the matrix terms
// (a relative 3e-8 of the wall's part).
TEST(Pipes2D, HeldWallGivesTheDiscreteExponentialAndBalancesTheEnergy) {
    std::vector<std::array<double, 2>> places;
    std::vector<std::int32_t> wall;
    for (int n = 1; n <= 12; ++n) {
        places.push_back({0.6 * n, 0.8 * n});  // unit steps along a diagonal
        wall.push_back(n);
    }
    auto m = in_plane(places, {wall});
    m.march();
    const double ratio = (1.0 - march_factor(1.0)) / (1.0 + march_factor(1.0));
    for (int k = 1; k <= 12; ++k) {
        EXPECT_NEAR(m.point(k), 20.0 + 60.0 * std::pow(ratio, k - 1), 1e-12) << "point " << k;
    }
    m.flow();
    const auto A = m.A.view();
    double into_wall = 0.0;
    for (int i = 1; i <= 12; ++i) {
        double At = 0.0;
        for (int j = 1; j <= 12; ++j) At += (j >= i ? A(i, j - i + 1) : A(j, i - j + 1)) * 20.0;
        into_wall += m.Q.view()(i) - At;
    }
    EXPECT_NEAR(into_wall, 30.0 * (m.point(1) - m.point(12)), 1e-7 * into_wall);
}

// The 2D call (no Z) gives the 3D call's terms for the same nodes in a plane
// of constant z, bit for bit; the routines take no plane or axisymmetric
// switch, so an axisymmetric run's pipe terms are these too.
TEST(Pipes2D, SameTermsAsTheThreeDimensionalCall) {
    const std::vector<std::array<double, 2>> places{{0, 0}, {1.5, 0.25}, {2, 3}, {-1, 2}};
    const std::vector<std::vector<std::int32_t>> pipes{{1, 2, 3}, {4, 3, 1}};
    auto plane = in_plane(places, pipes), solid = in_plane(places, pipes);
    solid.Z.values.assign(4, 7.0);  // the 3D model: the same nodes in the plane z = 7
    for (PipeModel* m : {&plane, &solid}) {
        RUNCTL.NUMNP = 4;
        RUNCTL.NPIPE = 2;
        m->march();
        m->flow();
    }
    EXPECT_EQ(plane.T.values, solid.T.values);
    EXPECT_EQ(plane.Q.values, solid.Q.values);
    EXPECT_EQ(plane.A.values, solid.A.values);
}

// A pipe without wall nodes owns no point: the next pipe's points are the
// first ones, and nothing is written past the pipe temperatures (T holds
// exactly NUMNP + 3 entries and the checked views would stop the run).  A
// pipe of one wall node keeps its point's start value and moves the next
// pipe's points one on.
TEST(Pipes2D, PipesWithoutSegmentsAndThePointsOfTheNextPipe) {
    auto m = in_plane({{0, 0}, {1, 0}, {2, 0}}, {{}, {2}, {}, {1, 3}});
    ASSERT_EQ(m.T.values.size(), 3u + 3u);
    m.march();
    m.flow();
    EXPECT_EQ(m.point(1), -1.0);  // the one-node pipe
    EXPECT_EQ(m.point(2), 80.0);  // the last pipe's inlet
    const double a = march_factor(2.0);
    EXPECT_NEAR(m.point(3), ((1.0 - a) * 80.0 + a * 40.0) / (a + 1.0), 1e-12);
    EXPECT_EQ(m.Q.view()(2), 0.0);
    EXPECT_EQ(m.A.view()(2, 1), 0.0);
}

// Inlet function 0 is the time column: the inlet is FMP x TNOW.
TEST(Pipes2D, InletFunctionZeroIsTheTime) {
    auto m = in_plane({{0, 0}, {1, 0}}, {{1, 2}});
    m.IDFNP.values = {0};
    m.FMP.values = {1.5};
    RUNCTL.TNOW = 30.0;
    m.march();
    EXPECT_EQ(m.point(1), 45.0);
    EXPECT_EQ(RUNCTL.TFRAC, 0.3);
}

// A segment whose wall nodes lie further apart than the bandwidth is a fault
// of the program (the model reader widens the band over every segment): the
// run stops instead of writing outside the band.
TEST(Pipes2DDeathTest, CouplingOutsideTheBandStops) {
    auto m = in_plane({{0, 0}, {1, 0}, {2, 0}}, {{1, 3}});
    m.A = BandTable(3, 2);
    EXPECT_EXIT(m.flow(), testing::ExitedWithCode(2), "segment coupling outside the band");
}

// ---- Heat generation ------------------------------------------------------------------------

// The 2D element table: four node slots and the material in the fifth row.
// Element 1: a quadrilateral on nodes 1, 2, 3, 4, material 1, VOL 2.
// Element 2: a triangle on nodes 2, 5, 3 (slot 4 empty), material 2, VOL 3.
// Element 3: an inactive quadrilateral of material 1.  Function 1 is 10
// throughout, function 2 ramps from 0 to 100.
HeatModel quadrilateral_and_triangle() {
    return {Table2<std::int32_t>{5,
                                 {1, 2, 3, 4, 1,  //
                                  2, 5, 3, 0, 2,  //
                                  1, 2, 3, 4, 1},
                                 "IX"},
            {10, 10, 20, 20, 30}};
}

// A quadrilateral gives a quarter of VOL x g to each node, a triangle the
// single-precision third (0.3333333432674408, not the exact third) to each
// of its three; the material sums take the element means over the nodes the
// element has.
TEST(HeatGen2D, QuadrilateralAndTriangleShares) {
    auto m = quadrilateral_and_triangle();
    m.run();
    const double third = 0.3333333432674408 * 3.0 * 10.0;
    EXPECT_EQ(m.q(1), 0.25 * 2.0 * 10.0);
    EXPECT_EQ(m.q(4), 5.0);
    EXPECT_EQ(m.q(2), 5.0 + third);
    EXPECT_EQ(m.q(3), 5.0 + third);
    EXPECT_EQ(m.q(5), third);
    EXPECT_NE(third, 10.0);
    EXPECT_EQ(m.hlat(4, 1), 2.0);
    EXPECT_EQ(m.hlat(5, 1), 15.0);  // (10 + 10 + 20 + 20) / 4
    EXPECT_EQ(m.hlat(4, 2), 3.0);
    EXPECT_EQ(m.hlat(5, 2), 20.0);  // (10 + 30 + 20) / 3
    EXPECT_EQ(m.hlat(6, 1), 2.0 * 10.0 * 0.5);
    EXPECT_EQ(m.hlat(6, 2), 3.0 * 10.0 * 0.5);
}

// The window on the material's mean temperature (15 for material 1): both
// limits included, both limits 0 always open.  A closed window still counts
// the volume and the mean.  A material whose heating elements are all
// inactive has no volume and the mean 0 (no division by zero).
TEST(HeatGen2D, WindowEdgesAndTheEmptyMaterial) {
    struct Case {
        double low, high;
        bool open;
    };
    const Case cases[] = {{15.0, 15.0, true},  {10.0, 15.0, true},  {15.0, 30.0, true}, {0.0, 0.0, true},
                          {15.000001, 30.0, false}, {0.0, 14.99999, false}, {-5.0, 0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.low << ".." << c.high);
        auto m = quadrilateral_and_triangle();
        m.HLAT.view()(1, 1) = c.low;
        m.HLAT.view()(2, 1) = c.high;
        m.run();
        EXPECT_EQ(m.q(1), c.open ? 5.0 : 0.0);
        EXPECT_EQ(m.hlat(6, 1), c.open ? 10.0 : 0.0);
        EXPECT_EQ(m.hlat(4, 1), 2.0);
        EXPECT_EQ(m.hlat(5, 1), 15.0);
    }

    auto m = quadrilateral_and_triangle();
    m.states = {1, -1, -1};
    RUNCTL.NHEAT = 1;
    m.KHEAT.values = {1};
    m.HLAT.view()(5, 2) = 99.0;
    m.run();
    EXPECT_EQ(m.hlat(4, 2), 0.0);
    EXPECT_EQ(m.hlat(5, 2), 0.0);
    EXPECT_EQ(m.q(5), 0.0);
}

// A prescribed node of a heating triangle receives nothing and its share is
// not passed on; the energy counts the whole element.
TEST(HeatGen2D, PrescribedNodeOfAHeatingTriangle) {
    auto m = quadrilateral_and_triangle();
    m.ID.view()(5) = 1;
    m.run();
    const double third = 0.3333333432674408 * 3.0 * 10.0;
    EXPECT_EQ(m.q(5), 0.0);
    EXPECT_EQ(m.q(2), 5.0 + third);
    EXPECT_EQ(m.hlat(6, 2), 15.0);
}

// The energy grows on every call: a step of three passes adds three times
// VOL x g x DT; the rate follows the element's own time function.
TEST(HeatGen2D, ThreePassesAddThreeTimesTheEnergy) {
    auto m = quadrilateral_and_triangle();
    m.IH.values = {2, 2, 2};
    RUNCTL.TNOW = 25.0;  // function 2 = 25
    for (int pass = 1; pass <= 3; ++pass) m.run();
    EXPECT_EQ(m.hlat(6, 1), 3.0 * 2.0 * 25.0 * 0.5);
    EXPECT_EQ(m.hlat(6, 2), 3.0 * 3.0 * 25.0 * 0.5);
    EXPECT_EQ(m.q(1), 3.0 * 0.25 * 2.0 * 25.0);
    EXPECT_EQ(RUNCTL.TFRAC, 0.25);
}

// The 2D element table gives the 3D one's loads: a quadrilateral is a
// hexahedron slot set with four empty slots.
TEST(HeatGen2D, SameLoadsAsTheThreeDimensionalTable) {
    auto plane = quadrilateral_and_triangle();
    plane.run();
    HeatModel solid(Table2<std::int32_t>{9,
                                         {1, 2, 3, 4, 0, 0, 0, 0, 1,  //
                                          2, 5, 3, 0, 0, 0, 0, 0, 2,  //
                                          1, 2, 3, 4, 0, 0, 0, 0, 1},
                                         "IX"},
                    {10, 10, 20, 20, 30});
    solid.run();
    EXPECT_EQ(plane.Q.values, solid.Q.values);
    EXPECT_EQ(plane.HLAT.values, solid.HLAT.values);
}

// ---- Prescribed heat flows and temperatures with the 2D time table ---------------------------

// The 2D deck's time table has rows of NTIMF values (the time and NTIMF - 1
// functions); the shared lookup reads function f from column f + 1 of such
// a row.  Node 2 takes CF x function 2 as a heat flow; node 3 is held at CF x
// function 1 and its couplings move to the free rows.
TEST(NodalLoads2D, FlowsAndHeldNodesWithTheTwoDimensionalTable) {
    Table2<double> TIF{3, {0.0, 5.0, 0.0, 10.0, 15.0, 40.0}, "TIF"};  // NTIMF = 3, two rows
    Table1<std::int32_t> ID{{0, 0, 1}, "ID"}, IDF{{0, 2, 1}, "IDF"};
    Table1<double> CF{{0.0, 0.5, 2.0}, "CF"}, Q{std::vector<double>(3), "Q"};
    Table1<std::int32_t> KFLOW{{2}, "KFLOW"}, KTEMP{{3}, "KTEMP"};
    const StoredCouplings couplings = whole_band_couplings(3, 2);
    Table2<double> ASTEMP{ASTEMP_ROWS(couplings), 1, "ASTEMP"};
    BandTable A(3, 2);
    RUNCTL = RunControl{};
    RUNCTL.NFLOW = 1;
    RUNCTL.NTEMP = 1;
    RUNCTL.MBAND = 2;
    RUNCTL.IFORM = 1;
    RUNCTL.TNOW = 2.5;  // a quarter of the way: f1 = 7.5, f2 = 10
    A.view()(2, 2) = -4.0;  // the coupling of nodes 2 and 3
    A.view()(3, 1) = 9.0;

    SPEC_FLOW({Q.view(), TIF.view(), IDF.view(), CF.view(), KFLOW.view()});
    EXPECT_EQ(Q.view()(2), 5.0);
    const SpecTempData held{A.view(), &couplings, Q.view(), TIF.view(), KTEMP.view(), ID.view(), IDF.view(),
                            CF.view(), ASTEMP.view()};
    SPEC_TEMP(held);
    EXPECT_EQ(Q.view()(3), 15.0);
    EXPECT_EQ(Q.view()(2), 5.0 + 4.0 * 15.0);
    EXPECT_EQ(HELD_CORRECTION(held, 2, 1), -60.0);
    EXPECT_EQ(A.view()(2, 2), 0.0);
    EXPECT_EQ(A.view()(3, 1), 1.0);
    EXPECT_EQ(RUNCTL.TFRAC, 0.25);
}

}  // namespace
}  // namespace zolt
