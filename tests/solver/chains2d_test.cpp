// Boundary node chains of the 2D solver: the terms of one segment for
// convection, radiation and heat flux, plane and axisymmetric, against
// their closed forms; a reversed chain, a short chain, a pass that does not
// re-form, and a function number 0 that reads the time itself.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "solver/core/constants.h"
#include "solver/core/model_tables.h"
#include "solver/edition2d/boundary_chains.h"
#include "solver/run_data.h"

namespace {

namespace e2d = zolt::edition2d;

// Three nodes, one chain, two time functions held at 1 from time 0 to 100:
// the chain's constant is FMC and its ambient temperature FMT.
struct Chain {
    Chain(int type, std::vector<std::int32_t> nodes, double fmc, double fmt) : nodec(nodes) {
        zolt::reset_run_data();
        zolt::RUNCTL.NCONV = 1;
        zolt::RUNCTL.IFORM = 1;
        zolt::RUNCTL.TNOW = 50.0;
        idc = type;
        nodc = static_cast<std::int32_t>(nodes.size());
        nodec.resize(3);
        this->fmc = fmc;
        this->fmt = fmt;
        data.A = {a.data(), 3, 3, "A"};
        data.Q = {q.data(), 3, "Q"};
        data.T = {t.data(), 3, "T"};
        data.IDC = {&idc, 1, "IDC"};
        data.IDFNC = {&idfnc, 1, "IDFNC"};
        data.IDFNT = {&idfnt, 1, "IDFNT"};
        data.NODC = {&nodc, 1, "NODC"};
        data.NODEC = {nodec.data(), 3, 1, "NODEC"};
        data.FMC = {&this->fmc, 1, "FMC"};
        data.FMT = {&this->fmt, 1, "FMT"};
        data.X = {x.data(), 3, "X"};
        data.Y = {y.data(), 3, "Y"};
        data.TIF = {tif.data(), 3, 2, "TIF"};
    }
    std::int32_t idc = 0, idfnc = 1, idfnt = 2, nodc = 0;
    std::vector<std::int32_t> nodec;
    double fmc = 0.0, fmt = 0.0;
    std::array<double, 3> x{0, 2, 0}, y{0, 0, 5}, t{}, q{};
    std::array<double, 9> a{};
    std::array<double, 6> tif{0, 1, 1, 100, 1, 1};  // rows (time, f1, f2)
    e2d::ChainData data;
};

// One segment between nodes 1 and 2: the load of each node, the two
// diagonals and the coupling A(1, 2).
struct Expected {
    double load, diagonal, coupling;
};

void expect_terms(const Chain& c, const Expected& e) {
    EXPECT_DOUBLE_EQ(c.q[0], e.load);
    EXPECT_DOUBLE_EQ(c.q[1], e.load);
    EXPECT_EQ(c.q[2], 0.0);
    EXPECT_DOUBLE_EQ(c.data.A(1, 1), e.diagonal);
    EXPECT_DOUBLE_EQ(c.data.A(2, 1), e.diagonal);
    EXPECT_DOUBLE_EQ(c.data.A(1, 2), e.coupling);
    EXPECT_EQ(c.data.A(1, 3) + c.data.A(2, 2) + c.data.A(3, 1), 0.0);
}

// Convection h = 10, Ta = 20 on the segment (0,0)-(2,0): 200 to each node,
// 2h E/6 = 6.6666669 on the diagonals and h E/6 = 3.3333334 for the
// coupling, with 1/6 in single precision.  The same chain run backwards
// gives the same terms.
TEST(Chains2D, ConvectionSegment) {
    for (const auto& nodes : {std::vector<std::int32_t>{1, 2}, std::vector<std::int32_t>{2, 1}}) {
        Chain c(1, nodes, 10.0, 20.0);
        e2d::FLOW_CONV(c.data, 1);
        expect_terms(c, {200.0, 2 * zolt::ONE_SIXTH * 20.0, zolt::ONE_SIXTH * 20.0});
        EXPECT_NEAR(c.data.A(1, 1), 6.6666669, 1e-6);
        EXPECT_NEAR(c.data.A(1, 2), 3.3333334, 1e-6);
    }
}

// Axisymmetric, the nodes at radii 1 and 3: the segment's mean radius 2
// doubles every term.
TEST(Chains2D, AxisymmetricSegmentTakesItsMeanRadius) {
    Chain c(1, {1, 2}, 10.0, 20.0);
    c.x = {1, 3, 0};
    e2d::FLOW_CONV(c.data, 0);
    expect_terms(c, {400.0, 2 * zolt::ONE_SIXTH * 40.0, zolt::ONE_SIXTH * 40.0});
}

// Axisymmetric with the nodes at (0,0) and (2,0): the mean radius is 1 and
// the terms are the plane run's.
TEST(Chains2D, AxisymmetricSegmentAtRadiusOneIsThePlaneSegment) {
    Chain plane(1, {1, 2}, 10.0, 20.0), axisymmetric(1, {1, 2}, 10.0, 20.0);
    e2d::FLOW_CONV(plane.data, 1);
    e2d::FLOW_CONV(axisymmetric.data, 0);
    EXPECT_EQ(plane.q, axisymmetric.q);
    EXPECT_EQ(plane.a, axisymmetric.a);
}

// A chain belongs to no element: along the edge of inactive elements (and
// with no element at all) it adds its terms to its nodes.
TEST(Chains2D, ChainIgnoresTheElementStates) {
    zolt::NELTP(1) = -1;
    zolt::NELTP(2) = -1;
    Chain c(1, {1, 2}, 10.0, 20.0);
    e2d::FLOW_CONV(c.data, 1);
    expect_terms(c, {200.0, 2 * zolt::ONE_SIXTH * 20.0, zolt::ONE_SIXTH * 20.0});
    zolt::reset_fixed_tables();
}

// The first and the last time of the table lie inside it: a coefficient
// ramping from 4 at time 0 to 10 at time 100 takes its end values there.
TEST(Chains2D, TableEndsAreInsideTheTable) {
    struct Case {
        double TNOW, h;
    };
    for (const Case& k : {Case{0.0, 4.0}, Case{100.0, 10.0}, Case{50.0, 7.0}}) {
        Chain c(1, {1, 2}, 1.0, 20.0);
        c.tif = {0, 4, 1, 100, 10, 1};
        zolt::RUNCTL.TNOW = k.TNOW;
        e2d::FLOW_CONV(c.data, 1);
        expect_terms(c, {k.h * 20.0 * 1.0, 2 * zolt::ONE_SIXTH * k.h * 2.0, zolt::ONE_SIXTH * k.h * 2.0});
    }
}

// Heat flux q = 5 on a segment of length 4: 10 to each node, A untouched on
// a re-forming pass.
TEST(Chains2D, HeatFluxLeavesTheMatrixAlone) {
    Chain c(0, {1, 2}, 5.0, 99.0);
    c.x = {0, 4, 0};
    e2d::FLOW_CONV(c.data, 1);
    expect_terms(c, {10.0, 0.0, 0.0});
}

// Radiation: h = v (Ta'^2 + Tm'^2)(Ta' + Tm') with ' = +273, the load h Ta
// with the ambient temperature itself.
TEST(Chains2D, RadiationLinearisedOnTheAbsoluteScale) {
    struct Case {
        double v, Ta, T1, T2;
    };
    for (const Case& k : {Case{2.0, 0.0, 0.0, 0.0}, Case{5.67e-8, 20.0, 100.0, 300.0}}) {
        Chain c(-1, {1, 2}, k.v, k.Ta);
        c.t = {k.T1, k.T2, 0.0};
        e2d::FLOW_CONV(c.data, 1);
        const double TaK = k.Ta + 273.0, TmK = 0.5 * (k.T1 + k.T2) + 273.0;
        const double h = k.v * (TaK * TaK + TmK * TmK) * (TaK + TmK);
        expect_terms(c, {h * k.Ta, 2 * zolt::ONE_SIXTH * h * 2.0, zolt::ONE_SIXTH * h * 2.0});
    }
}

// A chain of one node or none adds nothing; a pass that does not re-form
// adds the loads only.
TEST(Chains2D, ShortChainsAndLoadOnlyPasses) {
    for (const auto& nodes : {std::vector<std::int32_t>{2}, std::vector<std::int32_t>{}}) {
        Chain c(1, nodes, 10.0, 20.0);
        e2d::FLOW_CONV(c.data, 1);
        expect_terms(c, {0.0, 0.0, 0.0});
    }
    Chain c(1, {1, 2}, 10.0, 20.0);
    zolt::RUNCTL.IFORM = 0;
    e2d::FLOW_CONV(c.data, 1);
    expect_terms(c, {200.0, 0.0, 0.0});
}

// Function number 0 is the time column: the coefficient is TNOW x FMC.
// Without chains nothing is read.
TEST(Chains2D, FunctionZeroReadsTheTime) {
    Chain c(1, {1, 2}, 0.2, 20.0);
    c.idfnc = 0;
    e2d::FLOW_CONV(c.data, 1);  // h = 0.2 x 50 = 10
    expect_terms(c, {200.0, 2 * zolt::ONE_SIXTH * 20.0, zolt::ONE_SIXTH * 20.0});

    Chain none(1, {1, 2}, 10.0, 20.0);
    zolt::RUNCTL.NCONV = 0;
    none.data.TIF = {};
    e2d::FLOW_CONV(none.data, 1);
    expect_terms(none, {0.0, 0.0, 0.0});
}

// A segment whose nodes lie further apart than the bandwidth is a fault of
// the program (the model reader widens the band over every chain): the run
// stops instead of writing outside the band.
TEST(Chains2DDeathTest, CouplingOutsideTheBandStops) {
    Chain c(1, {1, 3}, 10.0, 20.0);
    c.data.A = {c.a.data(), 3, 2, "A"};
    EXPECT_EXIT(e2d::FLOW_CONV(c.data, 1), testing::ExitedWithCode(2), "segment coupling outside the band");
}

}  // namespace
