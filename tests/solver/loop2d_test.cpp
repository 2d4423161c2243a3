// The 2D solver's time-step loop and result files on small plane and
// axisymmetric models: the scheme's own recursion on one free node, strips
// against the slab series, a solid cylinder against the Bessel series, the
// freeze and thaw times with the frost depth, and the result blocks to the
// column.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "solver/core/constants.h"
#include "solver/edition2d/result_blocks.h"
#include "solver/result_files.h"
#include "tests/solver/deck_builder.h"
#include "tests/solver/plane_model.h"
#include "tests/solver/solver_run.h"

namespace {

using planetest::PlaneModel;
using planetest::PlaneRun;

constexpr double kPi = 3.141592653589793;

// ---- One free node against its scheme's recursion ----------------------------------------

// One element whose other nodes are held at 0: the free node's equation is
// c dT/dt + k T = 0 with c and k its diagonal entries (unit square, slot at
// (1,1): c = 1/9, k = 2/3; right triangle, node at the acute corner (1,0):
// c = 1/12, k = 1/2, each as the element's rule gives it).  Two-level: T_n = (c/DT) T_(n-1) / (c/DT + k).
// Three-level after a two-level first step, with K/3 formed as the loop
// forms it, (K x (-1/3)) x (-3) x (1/3):
// (c/DTS + k3) T_(n+1) = -k/3 T_n + (c/DTS - k3) T_(n-1).
TEST(Loop2D, OneFreeNodeFollowsTheSchemesRecursion) {
    struct Shape {
        const char* name;
        std::vector<std::array<double, 2>> nodes;
        std::array<std::int32_t, 5> element;
        double c, k;
    };
    const Shape shapes[] = {
        {"quadrilateral", {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, {1, 2, 3, 4, 1}, 1.0 / 9.0, 2.0 / 3.0},
        {"triangle", {{1, 0}, {0, 1}, {0, 0}}, {1, 2, 3, 0, 1}, 1.0 / 12.0, 0.5},
    };
    const double third = zolt::ONE_THIRD;
    for (const Shape& shape : shapes)
        for (std::int32_t scheme : {0, 1}) {
            SCOPED_TRACE(shape.name);
            SCOPED_TRACE(scheme == 1 ? "three-level" : "two-level");
            PlaneModel model;
            model.nodes = shape.nodes;
            model.elements = {shape.element};
            model.T0.assign(shape.nodes.size(), 0.0);
            model.T0[0] = 1.0;
            for (std::int32_t n = 2; n <= static_cast<std::int32_t>(shape.nodes.size()); ++n) model.held.push_back({n, 0.0});
            model.ISCHEME = scheme, model.NSTEP = 8, model.DT = 0.25;
            model.materials = {{.k = 1.0, .c = 1.0, .rho = 1.0}};
            PlaneRun run(model);
            run.run();

            // The element's own entries (its rules' single-precision
            // points and weights), within their rounding of the closed form.
            const double c = run.tables().DAAA(1, 1), k = run.tables().DAAA(17, 1);
            EXPECT_NEAR(c, shape.c, 1e-6 * shape.c);
            EXPECT_NEAR(k, shape.k, 1e-6 * shape.k);
            const double DT = model.DT, DTS = 2.0 * DT;
            const double k3 = k * -third * -3.0 * third;
            std::vector<double> T = {1.0, (c / DT) / (c / DT + k)};
            while (static_cast<std::int32_t>(T.size()) <= model.NSTEP) {
                const std::size_t n = T.size();
                T.push_back(scheme == 0 ? T[n - 1] * (c / DT) / (c / DT + k)
                                        : (k * -third * T[n - 1] + (c / DTS - k3) * T[n - 2]) / (c / DTS + k3));
            }
            EXPECT_NEAR(run.T(1), T[model.NSTEP], 1e-12 * std::abs(T[model.NSTEP]));
            for (std::int32_t n = 2; n <= static_cast<std::int32_t>(shape.nodes.size()); ++n) EXPECT_EQ(run.T(n), 0.0);
        }
}

// ---- Strips and the cylinder against series ----------------------------------------------

// A slab of thickness 1 at 1, both faces held at 0 from time 0, unit
// diffusivity: T(x, t) = sum over odd n of 4/(n pi) sin(n pi x) exp(-(n pi)^2 t).
double slab_series(double x, double t) {
    double sum = 0.0;
    for (int n = 1; n <= 199; n += 2)
        sum += 4.0 / (n * kPi) * std::sin(n * kPi * x) * std::exp(-(n * kPi) * (n * kPi) * t);
    return sum;
}

// A solid cylinder of radius 1 at 1, its surface held at 0, unit
// diffusivity: T(r, t) = sum 2 / (l J1(l)) J0(l r) exp(-l^2 t) over the
// zeros l of J0.
double cylinder_series(double r, double t) {
    const double zeros[] = {2.404825557695773, 5.520078110286311, 8.653727912911013, 11.79153443901428,
                            14.93091770848779, 18.07106396791092, 21.21163662987926};
    double sum = 0.0;
    for (double l : zeros) sum += 2.0 / (l * std::cyl_bessel_j(1.0, l)) * std::cyl_bessel_j(0.0, l * r) * std::exp(-l * l * t);
    return sum;
}

// The strip of 20 elements along x from X0, held at 0 at both ends (held
// at its outer end only for the cylinder), 1 inside.
PlaneModel held_strip(bool triangles, double X0, bool both_ends) {
    PlaneModel model = planetest::strip(20, 1.0, 0.1, triangles, X0);
    const std::int32_t last = model.numnp();
    model.T0.assign(static_cast<std::size_t>(last), 1.0);
    for (std::int32_t n : {last - 1, last}) {
        model.held.push_back({n, 0.0});
        model.T0[static_cast<std::size_t>(n - 1)] = 0.0;
    }
    if (both_ends)
        for (std::int32_t n : {1, 2}) {
            model.held.push_back({n, 0.0});
            model.T0[static_cast<std::size_t>(n - 1)] = 0.0;
        }
    return model;
}

TEST(Loop2D, StripsFollowTheSlabSeries) {
    struct Case {
        const char* name;
        bool triangles;
        std::int32_t IPLANE, ISCHEME, NSTEP;
        double DT, X0, tolerance;
    };
    const Case cases[] = {
        {"plane quadrilaterals, two-level", false, 1, 0, 200, 0.0005, 0.0, 0.004},
        {"plane triangles, two-level", true, 1, 0, 200, 0.0005, 0.0, 0.004},
        {"plane quadrilaterals, three-level", false, 1, 1, 50, 0.002, 0.0, 0.004},
        {"axisymmetric quadrilaterals far from the axis", false, 0, 0, 200, 0.0005, 1000.0, 0.004},
        {"axisymmetric triangles far from the axis", true, 0, 0, 200, 0.0005, 1000.0, 0.004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaneModel model = held_strip(c.triangles, c.X0, true);
        model.IPLANE = c.IPLANE, model.ISCHEME = c.ISCHEME, model.NSTEP = c.NSTEP, model.DT = c.DT;
        PlaneRun run(model);
        run.run();
        const double t = c.NSTEP * c.DT;
        double largest = 0.0;
        for (std::int32_t n = 1; n <= model.numnp(); ++n) {
            const double x = model.nodes[static_cast<std::size_t>(n - 1)][0] - c.X0;
            const double error = std::abs(run.T(n) - slab_series(x, t));
            largest = std::max(largest, error);
            EXPECT_LT(error, c.tolerance) << "node " << n << " at x = " << x;
        }
        EXPECT_NEAR(run.T(21), slab_series(0.5, t), c.tolerance);
        EXPECT_GT(slab_series(0.5, t), 0.4);  // the field has moved well away from 1
        std::printf("%s: largest difference %.2e\n", c.name, largest);
    }
}

TEST(Loop2D, AxisymmetricSolidCylinderFollowsTheBesselSeries) {
    for (const bool triangles : {false, true}) {
        SCOPED_TRACE(triangles ? "triangles" : "quadrilaterals");
        PlaneModel model = held_strip(triangles, 0.0, false);
        model.IPLANE = 0, model.NSTEP = 200, model.DT = 0.0005;
        PlaneRun run(model);
        run.run();
        const double t = model.NSTEP * model.DT;
        for (std::int32_t n = 1; n <= model.numnp(); ++n) {
            const double r = model.nodes[static_cast<std::size_t>(n - 1)][0];
            EXPECT_NEAR(run.T(n), cylinder_series(r, t), 0.004) << "node " << n << " at r = " << r;
        }
        EXPECT_NEAR(cylinder_series(0.0, t), 0.848, 0.001);
        // The axis cools well below the middle of a plane slab of the same
        // half-thickness: the series tell the two geometries apart.
        EXPECT_LT(run.T(1), slab_series(0.5, t / 4.0) - 0.05);
    }
}

// ---- Freeze, thaw and frost depth -------------------------------------------------------------

// Element 1 (fourth node at y = -0.5) freezes at 5.0 and thaws at 12.0
// inside the window 10-20, after a rise at 8.0 before the window; a second
// fall and rise leave its times.  Element 2 (fourth node at y = -1.5)
// freezes at 5.0 and rises only at 25.0, after the window.  Element 3 has a
// mean of exactly 0 throughout, element 4 is inactive and below 0.
TEST(Loop2D, FreezeAndThawTimesAndTheFrostDepth) {
    PlaneModel model;
    model.nodes = {{1, 0}, {0, 0}, {0, -1}, {1, -0.5},        // element 1
                   {3, 0}, {2, 0}, {2, -1}, {3, -1.5},        // element 2
                   {5, 0}, {4, 0}, {4, -1}, {5, -3},          // element 3
                   {7, 0}, {6, 0}, {6, -1}, {7, -9}};         // element 4
    model.elements = {{1, 2, 3, 4, 1}, {5, 6, 7, 8, 1}, {9, 10, 11, 12, 1}, {13, 14, 15, 16, 1}};
    model.state = {1, 1, 1, -1};
    model.NPC = 1, model.TTH1 = 10.0, model.TTH2 = 20.0;
    PlaneRun run(model);
    const zolt::ModelTables& m = run.tables();
    zolt::LoopState s;
    auto set_means = [&](double first, double second) {
        for (int n = 1; n <= 4; ++n) m.T(n) = first;
        for (int n = 5; n <= 8; ++n) m.T(n) = second;
        const double zero_mean[4] = {-1.0, 1.0, -1.0, 1.0};
        for (int n = 9; n <= 12; ++n) m.T(n) = zero_mean[n - 9];
        for (int n = 13; n <= 16; ++n) m.T(n) = -5.0;
    };
    const struct {
        double time, first, second;
    } steps[] = {{1.0, 2.0, 2.0}, {5.0, -1.0, -1.0}, {8.0, 1.0, -1.0}, {12.0, 1.0, -1.0},
                 {15.0, -1.0, -1.0}, {16.0, 1.0, -1.0}, {25.0, 1.0, 1.0}};
    for (const auto& step : steps) {
        zolt::RUNCTL.TNOW = step.time;
        set_means(step.first, step.second);
        zolt::edition2d::freeze_and_thaw(m, s);
    }
    EXPECT_EQ(m.TIME_FR(1), 5.0);
    EXPECT_EQ(m.TIME_TH(1), 12.0);
    EXPECT_EQ(m.TIME_FR(2), 5.0);
    EXPECT_EQ(m.TIME_TH(2), 0.0);
    EXPECT_EQ(m.TIME_FR(3), 0.0);
    EXPECT_EQ(m.TIME_TH(3), 0.0);
    EXPECT_EQ(m.TIME_FR(4), 0.0);
    EXPECT_EQ(s.frost_depth, 1.5);

    zolt::write_phase_change_info(m, s, true);
    EXPECT_EQ(testsupport::read_file(run.dir().project() / "Phase_Change_Info.out"),
              "   Frost Depth\n"
              "  0.15000E+01\n"
              " Element   Frozen Time    Thawed Time \n"
              "      1    0.50000E+01    0.12000E+02\n"
              "      2    0.50000E+01    0.00000E+00\n"
              "      3    0.00000E+00    0.00000E+00\n"
              "      4    0.00000E+00    0.00000E+00\n");
}

// A freezing triangle deepens the frost to its deepest node.
TEST(Loop2D, FreezingTriangleGivesItsDeepestNode) {
    PlaneModel model;
    model.nodes = {{1, -2.5}, {0, -0.5}, {0, -1}};
    model.elements = {{1, 2, 3, 0, 1}};
    model.NPC = 1;
    PlaneRun run(model);
    const zolt::ModelTables& m = run.tables();
    zolt::LoopState s;
    for (int n = 1; n <= 3; ++n) m.T(n) = -1.0;
    zolt::RUNCTL.TNOW = 3.0;
    zolt::edition2d::freeze_and_thaw(m, s);
    EXPECT_EQ(m.TIME_FR(1), 3.0);
    EXPECT_EQ(s.frost_depth, 2.5);
}

// In a run: a square held at -10 on two nodes freezes on the first step;
// the file reports the frost depth of its fourth node.
TEST(Loop2D, RunWritesThePhaseChangeFileWithTheFrostDepth) {
    PlaneModel model;
    model.nodes = {{1, 0}, {0, 0}, {0, -1}, {1, -2}};
    model.elements = {{1, 2, 3, 4, 1}};
    model.T0 = {5.0, 5.0, -10.0, -10.0};
    model.held = {{3, -10.0}, {4, -10.0}};
    model.NPC = 1, model.TTH1 = 0.0, model.TTH2 = 100.0, model.NSTEP = 3, model.DT = 10.0;
    PlaneRun run(model);
    run.run();
    const auto lines = testsupport::lines_of(testsupport::read_file(run.dir().project() / "Phase_Change_Info.out"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "  0.20000E+01");
    EXPECT_EQ(lines[3], "      1    0.10000E+02    0.00000E+00");
}

// ---- Result blocks ---------------------------------------------------------------------------------

// Element 1 a unit square with T = 10x + 5 and k = 2, element 2 inactive,
// element 3 a triangle with node temperatures 10, 20, 30 (T = 10 + 10(x-3)
// + 20y, k = 2), element 4 active without material, element 5 a triangle
// whose gradient is 5e-12 (k = 1), node 8 in no element.
PlaneModel writer_model() {
    PlaneModel model;
    model.nodes = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {3, 0}, {4, 0}, {3, 1}, {5, 5}, {6, 0}, {7, 0}, {6, 1}};
    model.T0 = {5, 15, 15, 5, 10, 20, 30, 7, 0, 5e-12, 0};
    model.elements = {{3, 4, 1, 2, 1}, {3, 4, 1, 2, 1}, {6, 7, 5, 0, 1}, {1, 2, 3, 0, 0}, {10, 11, 9, 0, 2}};
    model.state = {1, -1, 1, 1, 1};
    model.materials = {{.k = 2.0}, {.k = 1.0}};
    return model;
}

std::string block(const PlaneRun& run, const std::string& name) { return run.file(name); }

TEST(Loop2D, ResultBlocksToTheColumn) {
    PlaneModel model = writer_model();
    PlaneRun run(model);
    const zolt::ModelTables& m = run.tables();
    zolt::edition2d::ELEMTP(1.5, model.ncont(), m, zolt::IU_CONTSS);
    zolt::NODETP(model.numnp(), 1.5, zolt::IU_DISPLT, m);
    platform::close_all_channels();
    // The headings are the shared writer's (the 3D tests hold them to the
    // column); the records are the 2D elements'.
    const auto contss = testsupport::lines_of(block(run, "CONTSS.DAT"));
    ASSERT_EQ(contss.size(), 10u + 5u);
    EXPECT_EQ(contss[3], "      at Time =  0.150000E+01");
    const char* records[] = {"       1   0.1000E+02", "       2   0.0000E+00", "       3   0.2000E+02",
                             "       4   0.0000E+00", "       5   0.1667E-11"};
    for (int e = 0; e < 5; ++e) EXPECT_EQ(contss[static_cast<std::size_t>(10 + e)], records[e]);
    const auto lines = testsupport::lines_of(block(run, "DISPLT.DAT"));
    ASSERT_EQ(lines.size(), 10u + 11u);
    EXPECT_EQ(lines[3], "      at Time =  0.150000E+01");
    EXPECT_EQ(lines[8], "  NUMBER  TEMPERATURE           qx           qy           qz");
    const char* expected[] = {
        "       1   0.5000E+01  -0.2000E+02   0.0000E+00   0.0000E+00",
        "       2   0.1500E+02  -0.2000E+02   0.0000E+00   0.0000E+00",
        "       3   0.1500E+02  -0.2000E+02   0.0000E+00   0.0000E+00",
        "       4   0.5000E+01  -0.2000E+02   0.0000E+00   0.0000E+00",
        "       5   0.1000E+02  -0.2000E+02  -0.4000E+02   0.0000E+00",
        "       6   0.2000E+02  -0.2000E+02  -0.4000E+02   0.0000E+00",
        "       7   0.3000E+02  -0.2000E+02  -0.4000E+02   0.0000E+00",
        "       8   0.7000E+01   0.0000E+00   0.0000E+00   0.0000E+00",
        "       9   0.0000E+00   0.0000E+00   0.0000E+00   0.0000E+00",
        "      10   0.5000E-11   0.0000E+00   0.0000E+00   0.0000E+00",
        "      11   0.0000E+00   0.0000E+00   0.0000E+00   0.0000E+00",
    };
    for (int i = 0; i < 11; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(10 + i)], expected[i]);
    // Only the active elements with a material counted at their nodes.
    EXPECT_EQ(zolt::NGRAD(1), 1);
    EXPECT_EQ(zolt::NGRAD(8), 0);
    EXPECT_EQ(zolt::NGRAD(5), 1);
}

// With IRENUM the node records come in input order 1..NUMNP, each with the
// temperature and flux of the solver's node JNT(i); a node of two elements
// shows the mean of their sums.
TEST(Loop2D, NodeBlockInInputOrderAndSharedNodesAveraged) {
    PlaneModel model;
    // Two unit squares side by side, T = 10x; solver node n stands for input node JNT.
    model.nodes = {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 1}, {2, 0}};
    model.elements = {{1, 2, 3, 4, 1}, {5, 1, 4, 6, 1}};
    model.T0 = {10, 0, 0, 10, 20, 20};
    model.jnt = {6, 5, 4, 3, 2, 1};
    PlaneRun run(model);
    const zolt::ModelTables& m = run.tables();
    zolt::edition2d::ELEMTP(0.0, model.ncont(), m, zolt::IU_CONTSS);
    zolt::NODETP(model.numnp(), 0.0, zolt::IU_DISPLT, m);
    platform::close_all_channels();
    EXPECT_EQ(zolt::NGRAD(1), 2);
    const auto lines = testsupport::lines_of(block(run, "DISPLT.DAT"));
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[10], "       1   0.2000E+02  -0.1000E+02   0.0000E+00   0.0000E+00");
    EXPECT_EQ(lines[11], "       2   0.2000E+02  -0.1000E+02   0.0000E+00   0.0000E+00");
    EXPECT_EQ(lines[12], "       3   0.1000E+02  -0.1000E+02   0.0000E+00   0.0000E+00");
    EXPECT_EQ(lines[15], "       6   0.1000E+02  -0.1000E+02   0.0000E+00   0.0000E+00");
}

// The histories of a two-step run of a uniform insulated square: the
// element history at both steps, the node history of the listed nodes.
TEST(Loop2D, HistoryFilesToTheColumn) {
    PlaneModel model;
    model.nodes = {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 2}, {1.5, 2}, {1.5, 1.5}};
    model.elements = {{1, 2, 3, 4, 1}, {5, 6, 7, 0, 1}};
    model.T0 = {20, 20, 20, 20, 10, 10, 10};
    model.NSTEP = 2, model.DT = 1.0;
    model.NHPRT = {1, 2}, model.NHPM = {2, 5};
    model.times = {1.0};
    PlaneRun run(model);
    run.run();
    EXPECT_EQ(run.file("THSTR.DAT"),
              "    0.100000E+01\n"
              "       1   0.2000E+02   0.0000E+00   0.0000E+00   0.0000E+00\n"
              "       2   0.1000E+02   0.0000E+00   0.0000E+00   0.0000E+00\n"
              "    0.200000E+01\n"
              "       1   0.2000E+02   0.0000E+00   0.0000E+00   0.0000E+00\n"
              "       2   0.1000E+02   0.0000E+00   0.0000E+00   0.0000E+00\n");
    EXPECT_EQ(run.file("THDIS.DAT"),
              "    0.100000E+01\n"
              "       2   0.2000E+02\n"
              "       5   0.1000E+02\n"
              "    0.200000E+01\n"
              "       2   0.2000E+02\n"
              "       5   0.1000E+02\n");
    const auto contss = testsupport::lines_of(run.file("CONTSS.DAT"));
    ASSERT_EQ(contss.size(), 12u);
    EXPECT_EQ(contss[10], "       1   0.2000E+02");
    EXPECT_EQ(contss[11], "       2   0.1000E+02");
}

// The heat-generation report and the element history of an insulated unit
// square generating 1 per unit volume and time (function 1), T from 0: the
// temperature rises by exactly DT = 1 per step.  The report interval 2 of
// the material puts reports at the starts of steps 2 and 4; each shows the
// mean temperature of the pass before, the power over the interval and the
// energy so far.  The element history's stream keeps its own energy mark.
TEST(Loop2D, HeatGenerationReportToTheColumn) {
    PlaneModel model;
    model.nodes = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    model.elements = {{1, 2, 3, 4, 1}};
    model.IH = {1};
    model.materials = {{.report_interval = 2.0}};
    model.NSTEP = 5, model.DT = 1.0;
    model.NHPRT = {1};
    PlaneRun run(model);
    run.run();
    for (std::int32_t n = 1; n <= 4; ++n) EXPECT_NEAR(run.T(n), 5.0, 1e-9);
    const auto lines = testsupport::lines_of(run.file("THPWD.DAT"));
    ASSERT_EQ(lines.size(), 4u + 29u + 2u + 2u + 2u);
    EXPECT_EQ(lines[0], "  Number of Heat Generation Materials   ");
    EXPECT_EQ(lines[1], "    1");
    EXPECT_EQ(lines[2], "  Heat Generation Material Numbers      ");
    EXPECT_EQ(lines[3], "    1");
    EXPECT_EQ(lines[4], "*                                       ");
    EXPECT_EQ(lines[32], " *                                      ");
    EXPECT_EQ(lines[33], "  TIME    ");
    EXPECT_EQ(lines[34], "  MATNO           TAVG          PAVG          ETOT");
    EXPECT_EQ(lines[35], "  0.20000E+01");
    EXPECT_EQ(lines[36], "      1    0.00000E+00   0.10000E+01   0.10000E+01");
    EXPECT_EQ(lines[37], "  0.40000E+01");
    EXPECT_EQ(lines[38], "      1    0.20000E+01   0.10000E+01   0.30000E+01");
    const auto history = testsupport::lines_of(run.file("THSTR.DAT"));
    ASSERT_EQ(history.size(), 10u);
    EXPECT_EQ(history[1], "       1   0.0000E+00   0.0000E+00   0.0000E+00   0.0000E+00");
    EXPECT_EQ(history[3], "       1   0.1000E+01   0.0000E+00   0.1000E+01   0.1000E+01");
    EXPECT_EQ(history[5], "       1   0.2000E+01   0.1000E+01   0.1000E+01   0.2000E+01");
    EXPECT_EQ(history[9], "       1   0.4000E+01   0.3000E+01   0.1000E+01   0.4000E+01");
}

// The 2D solver's road runs a deck to results: the small strip of two
// quadrilaterals and a triangle at 20 of unit properties, its left side
// held at 0, five steps of 0.25 with output times 0.5 and 1.0.
TEST(Loop2D, DeckRunsThroughTheRoadToResults) {
    testsupport::TempRun run;
    decktest::TestDeck2D deck = decktest::small_model_2d();
    deck.table.NTIMF = 1;
    deck.tif_rows = {{0.0, 1.0}, {100.0, 1.0}};
    for (const int n : {0, 3}) deck.nodes[static_cast<std::size_t>(n)].ID = 1, deck.nodes[static_cast<std::size_t>(n)].IDF = 1,
                               deck.nodes[static_cast<std::size_t>(n)].CF = 0.0;
    deck.materials[0].SPH = 1.0, deck.materials[0].RO = 1.0, deck.materials[0].XCON = 1.0;
    deck.step.NSTEP = 5;
    deck.times = {0.5, 1.0};
    deck.complete();
    deck.write("ZOT2IP.DAT");
    const auto end = decktest::run_solver_2d();
    ASSERT_EQ(end.status, 0);
    ASSERT_EQ(decktest::end_status(run), "           0\n") << testsupport::read_file(run.work() / "MESSAGE.INP");
    const auto contss = testsupport::lines_of(testsupport::read_file(run.project() / "CONTSS.DAT"));
    const auto displt = testsupport::lines_of(testsupport::read_file(run.project() / "DISPLT.DAT"));
    ASSERT_EQ(contss.size(), 2u * (10u + 3u));
    ASSERT_EQ(displt.size(), 2u * (10u + 7u));
    EXPECT_EQ(contss[3], "      at Time =  0.500000E+00");
    EXPECT_EQ(contss[13 + 3], "      at Time =  0.100000E+01");
    EXPECT_EQ(displt[10].substr(0, 21), "       1   0.0000E+00");
    // Heat leaves through the held side: every free node has cooled, the
    // far ones least, and the flux at the held side points to it (qx < 0).
    EXPECT_LT(zolt::MODEL.T(2), zolt::MODEL.T(3));
    EXPECT_LT(zolt::MODEL.T(3), 20.0);
    EXPECT_EQ(displt[17 + 10].substr(23, 1), "-");
}

}  // namespace
