// The loads inside the whole time-step loop, against closed forms: a cube
// cooling by convection on all faces, adiabatic heat generation with its
// window, a bar radiating from its end to a sink (the steady root), and a
// pipe through a wall held at one temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "solver/run_data.h"
#include "tests/solver/loads_runs.h"

namespace zolt {

using namespace edition3d;
namespace {

using loads_test::BarModel;
using loads_test::slab_theta;

TEST(LoadsClosedForm, CubeWithConvectionOnAllFacesFollowsTheTwoLevelRecursion) {
    // h 2 on all six faces of a unit cube, ambient 100, rho c 1, DT 0.1:
    // (C/dt + H) T(n+1) = C/dt T(n) + H Tinf for a uniform field, that is
    // T(n+1) = (T(n) + r Tinf) / (1 + r) with r = h A dt / (rho c V) = 1.2.
    std::vector<std::vector<double>> faces;
    for (int f = 1; f <= 6; ++f) faces.push_back({1, double(f), 1, 1, 2, 2.0, 1.0, 0.0});
    BarModel m(1, 1.0, 1.0, 2, {{0.0, 1.0, 100.0}, {1.0e6, 1.0, 100.0}}, faces);
    m.material(1000.0, 1.0, 1.0);
    m.uniform_temperature(0.0);
    const int NSTEP = 8;
    m.solve(NSTEP, 0.1);
    double T = 0.0;
    for (int n = 0; n < NSTEP; ++n) T = (T + 1.2 * 100.0) / (1.0 + 1.2);
    for (int node = 1; node <= 8; ++node) EXPECT_NEAR(m.t.T(node), T, 1e-6) << "node " << node;
}

TEST(LoadsClosedForm, AdiabaticHeatGenerationRaisesByRateTimesTimeUntilTheWindowCloses) {
    // g 50 per unit volume, rho c 10, DT 0.1: +0.5 per step while the mean
    // is at most 3.0 (the window's upper end); the step that starts above it
    // adds nothing, and the temperature stays at 3.5.
    const auto heat_below_three = [](BarModel& bar) {
        bar.material(1.0, 2.0, 5.0);
        bar.t.IH(1) = 1;
        bar.t.HLAT(1, 1) = -1000.0;
        bar.t.HLAT(2, 1) = 3.0;
        bar.uniform_temperature(0.0);
    };
    BarModel m(1, 1.0, 1.0, 1, {{0.0, 50.0}, {1.0e6, 50.0}}, {});
    heat_below_three(m);
    m.solve(4, 0.1);
    for (int node = 1; node <= 8; ++node) EXPECT_NEAR(m.t.T(node), 2.0, 1e-9);
    EXPECT_NEAR(m.t.HLAT(6, 1), 4 * 50.0 * 0.1, 1e-12);

    BarModel closing(1, 1.0, 1.0, 1, {{0.0, 50.0}, {1.0e6, 50.0}}, {});
    heat_below_three(closing);
    closing.solve(20, 0.1);
    for (int node = 1; node <= 8; ++node) EXPECT_NEAR(closing.t.T(node), 3.5, 1e-8);
}

TEST(LoadsClosedForm, BarRadiatingToASinkReachesTheSteadyRoot) {
    // One end held at 727 (1000 K), the other radiating with sigma eps =
    // 5.67e-8 x 0.98 to a sink at 27 (300 K); k 55.6, length 0.1.  The
    // steady end temperature solves (T - T0) k / L + sigma eps (T^4 - Ts^4) = 0
    // in kelvin: 927.0 K.
    const double k = 55.6, L = 0.1, se = 5.67e-8 * 0.98, T0 = 727.0, Ts = 27.0;
    const int NX = 10;
    BarModel m(NX, L, 0.01, 3, {{0.0, se, Ts, 1.0}, {1.0e12, se, Ts, 1.0}},
               {{double(NX), 4, -1, 1, 2, 1.0, 1.0, 0.0}});
    m.material(k, 1.0e-9, 1.0);
    m.uniform_temperature(T0);
    for (int n = 1; n <= 4; ++n) {
        m.t.ID(n) = 1;
        m.t.IDF(n) = 3;
        m.t.CF(n) = T0;
    }
    m.solve(40, 1.0e6);

    double root = T0;  // Newton on the end balance, in kelvin
    for (int i = 0; i < 50; ++i) {
        const double TK = root + 273.0, TsK = Ts + 273.0;
        const double f = (root - T0) * k / L + se * (std::pow(TK, 4) - std::pow(TsK, 4));
        const double df = k / L + 4.0 * se * std::pow(TK, 3);
        root -= f / df;
    }
    EXPECT_NEAR(root + 273.0, 927.0, 0.5);
    for (int n = 4 * NX + 1; n <= 4 * NX + 4; ++n) EXPECT_NEAR(m.t.T(n), root, 1e-6) << "node " << n;
    // The profile is linear between the held end and the root.
    EXPECT_NEAR(m.t.T(4 * (NX / 2) + 1), 0.5 * (T0 + root), 1e-6);
}

TEST(LoadsClosedForm, PipeThroughAWallHeldAtOneTemperatureGivesTheDiscreteExponential) {
    // Every node held at 20; a pipe along the corner line y = z = 0 with
    // inlet 80 (function 0 is the time: inlet 80 x time from a table whose
    // time stands still is awkward, so function 1 gives 80).
    const int NX = 5;
    std::vector<std::int32_t> wall;
    for (int i = 0; i <= NX; ++i) wall.push_back(4 * i + 1);
    BarModel m(NX, 1.0, 1.0, 2, {{0.0, 1.0, 80.0}, {1.0e6, 1.0, 80.0}}, {}, {wall});
    m.material(1.0, 1.0, 1.0);
    m.uniform_temperature(20.0);
    loads_test::hold_every_node(m.t, 1, 20.0);
    m.t.IDFNP(1) = 2;
    loads_test::set_pipe_fluid(m.t);
    m.solve(2, 1.0);
    const double a = 4.0 * (PI * 0.5) * (1.0 / NX) / 60.0;
    const double ratio = (1.0 - a) / (1.0 + a);
    for (int k = 1; k <= NX + 1; ++k) {
        EXPECT_NEAR(m.t.T(4 * (NX + 1) + k), 20.0 + 60.0 * std::pow(ratio, k - 1), 1e-10) << "point " << k;
    }
}

TEST(LoadsClosedForm, BarWithConvectionAtOneEndFollowsTheSlabSeries) {
    // A slab of length 1 insulated at x = 0 and cooled at x = 1 with Bi =
    // h L / k = 1, from 1 into an ambient of 0, k = rho c = 1.  At Fo = t = 0.5
    // theta(x) = sum of C_n exp(-z_n^2 Fo) cos(z_n x), z_n tan z_n = 1,
    // C_n = 4 sin z_n / (2 z_n + sin 2 z_n).  The two-level scheme with 200
    // steps of 0.0025 and 20 elements stays within a few thousandths.
    const int NX = 20;
    BarModel m(NX, 1.0, 0.1, 2, {{0.0, 1.0, 0.0}, {1.0e6, 1.0, 0.0}},
               {{double(NX), 4, 1, 1, 2, 1.0, 1.0, 0.0}});
    m.material(1.0, 1.0, 1.0);
    m.uniform_temperature(1.0);
    m.solve(200, 0.0025);

    EXPECT_NEAR(m.t.T(1), slab_theta(0.0, 0.5), 5e-3);
    EXPECT_NEAR(m.t.T(4 * NX + 1), slab_theta(1.0, 0.5), 5e-3);
    EXPECT_NEAR(m.t.T(4 * (NX / 2) + 3), slab_theta(0.5, 0.5), 5e-3);
}

}  // namespace
}  // namespace zolt
