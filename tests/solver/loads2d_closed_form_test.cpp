// The loads of the 2D solver inside the whole time-step loop, against closed
// forms and against the 3D edition: a plate and a solid cylinder cooling by
// convection on their boundary chains against the lumped body, a strip of
// quadrilaterals or of triangles with a chain at one end against the slab
// series and against the 3D bar of the same physics, adiabatic heat
// generation with its window, and a pipe through a wall held at one
// temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "solver/edition2d/element_library.h"
#include "solver/edition2d/solve.h"
#include "solver/run_data.h"
#include "tests/solver/loads_runs.h"

namespace zolt {
namespace {

namespace e2d = edition2d;
using loads_test::BarModel;

// A boundary node chain: its type (< 0 radiation, > 0 convection, 0 flux),
// the functions of its constant and of the ambient temperature with their
// multipliers, and its nodes in order.
struct Chain {
    int IDC, IDFNC, IDFNT;
    double FMC, FMT;
    std::vector<std::int32_t> nodes;
};

// The node at column i, row j of a rectangle of nx by ny elements.
std::int32_t plate_node(int nx, int i, int j) { return j * (nx + 1) + i + 1; }

// The boundary of that rectangle from its corner (0, 0) along the bottom,
// the right edge and the top to the corner (0, H), and on down the left edge
// back to (0, 0) when `closed`.
std::vector<std::int32_t> plate_boundary(int nx, int ny, bool closed) {
    std::vector<std::int32_t> nodes;
    for (int i = 0; i < nx; ++i) nodes.push_back(plate_node(nx, i, 0));
    for (int j = 0; j < ny; ++j) nodes.push_back(plate_node(nx, nx, j));
    for (int i = nx; i > 0; --i) nodes.push_back(plate_node(nx, i, ny));
    nodes.push_back(plate_node(nx, 0, ny));
    if (closed) {
        for (int j = ny - 1; j >= 0; --j) nodes.push_back(plate_node(nx, 0, j));
    }
    return nodes;
}

// A rectangle of NX by NY quadrilaterals (or each split into two triangles)
// over [0, W] x [0, H] in the 2D edition's tables, with its time-function
// table, boundary chains and pipes, run by the 2D loop in-process.  Node
// plate_node(NX, i, j) stands at (i W / NX, j H / NY); x is the radius when
// the run is axisymmetric.
struct PlateModel {
    int NX, NY;
    PlanCounts counts;
    WorkPlan plan;
    WorkArrays work;
    ModelTables t;
    MainValues run;

    PlateModel(int nx, int ny, double W, double H, bool triangles, int ntimf,
               const std::vector<std::vector<double>>& tif_rows, const std::vector<Chain>& chains,
               const std::vector<std::vector<std::int32_t>>& pipes = {})
        : NX(nx), NY(ny) {
        reset_run_data();
        reset_work_arrays();
        counts.layout = e2d::ELEMENT_LAYOUT;
        counts.NUMNP = (nx + 1) * (ny + 1);
        counts.NCONT = (triangles ? 2 : 1) * nx * ny;
        counts.NMAT = 1;
        counts.NTIMF = ntimf;
        counts.NTROWS = static_cast<std::int64_t>(tif_rows.size());
        counts.NCONV = static_cast<std::int64_t>(chains.size());
        for (const Chain& c : chains)
            counts.MAXNODC = std::max<std::int64_t>(counts.MAXNODC, static_cast<std::int64_t>(c.nodes.size()));
        loads_test::count_pipes(counts, pipes);
        loads_test::lay_out_model(*this, tif_rows);
        run.MAXNODC = static_cast<std::int32_t>(counts.MAXNODC);

        for (int j = 0; j <= ny; ++j) {
            for (int i = 0; i <= nx; ++i) {
                t.X(node(i, j)) = W * i / nx;
                t.Y(node(i, j)) = H * j / ny;
                t.JNP(node(i, j)) = node(i, j);
            }
        }
        RUNCTL.MBAND = 1;
        int e = 0;
        auto element = [&](std::vector<std::int32_t> corners) {
            ++e;
            corners.resize(4, 0);
            for (int s = 0; s < 4; ++s) t.IX(s + 1, e) = corners[s];
            t.IX(5, e) = 1;
            NELTP(e) = 1;
            widen_band(corners);
        };
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                const std::int32_t a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1), d = node(i, j + 1);
                if (triangles) {
                    element({a, b, c});
                    element({a, c, d});
                } else {
                    element({a, b, c, d});
                }
            }
        }
        for (std::size_t k = 0; k < chains.size(); ++k) {
            const Chain& c = chains[k];
            t.IDC(k + 1) = c.IDC;
            t.IDFNC(k + 1) = c.IDFNC;
            t.IDFNT(k + 1) = c.IDFNT;
            t.FMC(k + 1) = c.FMC;
            t.FMT(k + 1) = c.FMT;
            t.NODC(k + 1) = static_cast<std::int32_t>(c.nodes.size());
            for (std::size_t s = 0; s < c.nodes.size(); ++s) t.NODEC(s + 1, k + 1) = c.nodes[s];
            widen_band(c.nodes);
        }
        for (const auto& p : pipes) widen_band(p);
        loads_test::fill_pipes(t, pipes);
    }

    std::int32_t node(int i, int j) const { return plate_node(NX, i, j); }
    // The band covers every pair of nodes that one element or one segment couples.
    void widen_band(const std::vector<std::int32_t>& nodes) {
        for (std::int32_t a : nodes) {
            for (std::int32_t b : nodes) {
                if (a > 0 && b > 0) RUNCTL.MBAND = std::max(RUNCTL.MBAND, std::abs(a - b) + 1);
            }
        }
    }

    void material(double k, double rho, double c) { loads_test::set_material(t, k, rho, c); }
    void uniform_temperature(double T0) { loads_test::set_uniform_temperature(t, T0); }
    void solve(int NSTEP, double DT, int IPLANE = 1) {
        loads_test::solve_in_process(*this, NSTEP, DT, e2d::SOLVE, IPLANE);
    }
};

// Convection h = 2 into an ambient of 100 from time 0 on: function 1 is 1,
// function 2 is 100.
const std::vector<std::vector<double>> kAmbient100{{0.0, 1.0, 100.0}, {1.0e6, 1.0, 100.0}};

// One square element with a chain all round it, h 2, ambient 100, rho c 1,
// DT 0.1: every node sees the same share of capacity and film, so the field
// stays uniform and follows T(n+1) = (T(n) + r Tinf) / (1 + s r), r = h P dt
// / (rho c A) = 0.8 with the perimeter P = 4 and the area A = 1, where s =
// 6 x the single-precision sixth is what the film matrix adds up to (the
// load takes the exact half).
TEST(Loads2DClosedForm, SquareWithAChainAllRoundFollowsTheTwoLevelRecursion) {
    PlateModel m(1, 1, 1.0, 1.0, false, 2, kAmbient100, {{1, 1, 2, 2.0, 1.0, plate_boundary(1, 1, true)}});
    ASSERT_EQ(plate_boundary(1, 1, true), (std::vector<std::int32_t>{1, 2, 4, 3, 1}));
    m.material(1000.0, 1.0, 1.0);
    m.uniform_temperature(0.0);
    const int NSTEP = 8;
    m.solve(NSTEP, 0.1);
    double T = 0.0;
    const double s = 6.0 * ONE_SIXTH;
    for (int n = 0; n < NSTEP; ++n) T = (T + 0.8 * 100.0) / (1.0 + s * 0.8);
    for (int node = 1; node <= 4; ++node) EXPECT_NEAR(m.t.T(node), T, 1e-11) << "node " << node;
}

// The lumped body: a conductive body (Bi = h L / k = 0.002) cooling into an
// ambient of 100 from 0 follows T = 100 (1 - exp(-t / tau)), tau = rho c V /
// (h S).  The plane plate 1 x 1 with its whole boundary in one chain: V = 1,
// S = 4.  The solid cylinder of radius 1 and height 1, axisymmetric, cooled
// on its mantle and both ends (not on the axis): per radian V = R^2 H / 2 =
// 1/2 and S = R H + 2 R^2 / 2 = 2.  Both give tau = 1/8; at t = 0.5 (four
// time constants) every node is within 0.05 of the closed form with 500
// steps of the two-level scheme (its own recursion is 0.03 off).
TEST(Loads2DClosedForm, PlateAndCylinderCoolLikeTheLumpedBody) {
    for (const int IPLANE : {1, 0}) {
        SCOPED_TRACE(IPLANE == 1 ? "plane plate" : "axisymmetric cylinder");
        PlateModel m(4, 4, 1.0, 1.0, false, 2, kAmbient100,
                     {{1, 1, 2, 2.0, 1.0, plate_boundary(4, 4, IPLANE == 1)}});
        m.material(1000.0, 1.0, 1.0);
        m.uniform_temperature(0.0);
        m.solve(500, 0.001, IPLANE);
        const double exact = 100.0 * (1.0 - std::exp(-0.5 / 0.125));
        double scheme = 0.0;
        for (int n = 0; n < 500; ++n) scheme = (scheme + 0.008 * 100.0) / (1.0 + 0.008);
        for (int node = 1; node <= 25; ++node) {
            EXPECT_NEAR(m.t.T(node), exact, 0.05) << "node " << node;
            EXPECT_NEAR(m.t.T(node), scheme, 0.01) << "node " << node;
        }
    }
}

// The slab of the 3D bar test as a strip of 20 quadrilaterals or 40
// triangles, 1 long and 0.1 high, insulated but at its right end, where a
// chain of the end's two nodes cools it with Bi = 1 into an ambient of 0:
// at Fo = t = 0.5 the two-level scheme with 200 steps of 0.0025 stays within
// a few thousandths of the series, and the strip of quadrilaterals gives the
// 3D bar's temperatures (the 3D model extruded one element thick).
TEST(Loads2DClosedForm, StripWithAChainAtOneEndFollowsTheSlabSeriesAndTheBar) {
    const int NX = 20;
    const std::vector<std::vector<double>> ambient0{{0.0, 1.0, 0.0}, {1.0e6, 1.0, 0.0}};
    BarModel bar(NX, 1.0, 0.1, 2, ambient0, {{double(NX), 4, 1, 1, 2, 1.0, 1.0, 0.0}});
    bar.material(1.0, 1.0, 1.0);
    bar.uniform_temperature(1.0);
    bar.solve(200, 0.0025);
    std::vector<double> bar_section;
    for (int i = 0; i <= NX; ++i) bar_section.push_back(bar.t.T(4 * i + 1));

    for (const bool triangles : {false, true}) {
        SCOPED_TRACE(triangles ? "triangles" : "quadrilaterals");
        const std::vector<std::int32_t> end{plate_node(NX, NX, 0), plate_node(NX, NX, 1)};
        PlateModel m(NX, 1, 1.0, 0.1, triangles, 2, ambient0, {{1, 1, 2, 1.0, 1.0, end}});
        m.material(1.0, 1.0, 1.0);
        m.uniform_temperature(1.0);
        m.solve(200, 0.0025);
        EXPECT_NEAR(m.t.T(m.node(0, 0)), loads_test::slab_theta(0.0, 0.5), 5e-3);
        EXPECT_NEAR(m.t.T(m.node(NX, 1)), loads_test::slab_theta(1.0, 0.5), 5e-3);
        EXPECT_NEAR(m.t.T(m.node(NX / 2, 1)), loads_test::slab_theta(0.5, 0.5), 5e-3);
        if (triangles) continue;
        for (int i = 0; i <= NX; ++i) {
            EXPECT_NEAR(m.t.T(m.node(i, 0)), bar_section[i], 1e-7) << "section " << i;
            EXPECT_NEAR(m.t.T(m.node(i, 1)), bar_section[i], 1e-7) << "section " << i;
        }
    }
}

// A strip 0.1 long held at 727 (1000 K) at its left end and radiating from
// its right end through a chain, sigma eps = 5.67e-8 x 0.98, to a sink at 27
// (300 K); k 55.6.  The chain's film is linearised anew at every pass, so
// the steady end temperature solves (T - T0) k / L + sigma eps (T^4 - Ts^4)
// = 0 in kelvin, 927.0 K, and the profile between is linear, with
// quadrilaterals and with triangles alike, to the single precision of the
// film matrix's sixth and of the triangle rule's weights (a few millionths
// of a degree here), which the balance the run meets holds to 1e-7.
TEST(Loads2DClosedForm, StripRadiatingFromItsEndReachesTheSteadyRoot) {
    const double k = 55.6, L = 0.1, se = 5.67e-8 * 0.98, T0 = 727.0, Ts = 27.0;
    const int NX = 10;
    // The end balance in kelvin, and the same with the film matrix as the
    // chain adds it: h (s T - Ts) with s = 6 x the single-precision sixth
    // where the load takes h Ts exactly.
    const double s = 6.0 * ONE_SIXTH;
    // A triangle's conduction is scaled by its rule's weights, which add up
    // to a single-precision half.
    const double triangle_rule = 2.0 * (TRIANGLE_W[0] + TRIANGLE_W[1] + TRIANGLE_W[2] + TRIANGLE_W[3]);
    auto end_balance = [&](double T, double matrix_sum, double conduction) {
        const double TK = T + 273.0, TsK = Ts + 273.0;
        const double h = se * (TK * TK + TsK * TsK) * (TK + TsK);
        return (T - T0) * conduction * k / L + h * (matrix_sum * T - Ts);
    };
    auto solve_end = [&](double matrix_sum, double conduction = 1.0) {
        double T = T0;  // secant steps from T0 and T0 - 1
        double previous = T0 - 1.0;
        for (int i = 0; i < 60 && T != previous; ++i) {
            const double f = end_balance(T, matrix_sum, conduction);
            const double g = end_balance(previous, matrix_sum, conduction);
            if (f == g) break;
            const double next = T - f * (T - previous) / (f - g);
            previous = T;
            T = next;
        }
        return T;
    };
    const double root = solve_end(1.0);
    EXPECT_NEAR(root, solve_end(s), 1e-5);
    for (const bool triangles : {false, true}) {
        SCOPED_TRACE(triangles ? "triangles" : "quadrilaterals");
        const std::vector<std::int32_t> end{plate_node(NX, NX, 1), plate_node(NX, NX, 0)};  // top to bottom
        PlateModel m(NX, 1, L, 0.01, triangles, 3, {{0.0, se, Ts, 1.0}, {1.0e12, se, Ts, 1.0}},
                     {{-1, 1, 2, 1.0, 1.0, end}});
        m.material(k, 1.0e-9, 1.0);
        m.uniform_temperature(T0);
        for (const int j : {0, 1}) {
            m.t.ID(m.node(0, j)) = 1;
            m.t.IDF(m.node(0, j)) = 3;
            m.t.CF(m.node(0, j)) = T0;
        }
        m.solve(40, 1.0e6);
        const double film_root = solve_end(s, triangles ? triangle_rule : 1.0);
        EXPECT_NEAR(root + 273.0, 927.0, 0.5);
        for (const int j : {0, 1}) {
            EXPECT_NEAR(m.t.T(m.node(NX, j)), film_root, 1e-7);
            EXPECT_NEAR(m.t.T(m.node(NX / 2, j)), 0.5 * (T0 + film_root), 1e-7);
        }
    }
}

// Heat generation of 50 per unit volume and time into a body of rho c 10
// with no boundary, DT 0.1: +0.5 per step while the material's mean is at
// most the window's upper end 3.0; the step that starts above it adds
// nothing, and the body stays at 3.5.  Quadrilaterals take a quarter of the
// power at each node and triangles the single-precision third, the shares
// of their capacity, so the plane field stays uniform (to the single
// precision of the third and of the triangle rule with triangles, whose
// window therefore ends at 3.2, clear of the edge).  Axisymmetric, the
// radius weighs the capacity shares but not the power shares, so only the
// energy is held: the volume per radian 1/2 times the rate and the time.
TEST(Loads2DClosedForm, AdiabaticHeatGenerationStopsWhenTheWindowCloses) {
    for (const bool triangles : {false, true}) {
        for (const int IPLANE : {1, 0}) {
            SCOPED_TRACE(testing::Message() << (triangles ? "triangles" : "quadrilaterals") << " IPLANE " << IPLANE);
            const double tolerance = triangles ? 1e-6 : 1e-9;
            auto heated = [&](int NSTEP) {
                auto m = std::make_unique<PlateModel>(2, 2, 1.0, 1.0, triangles, 1,
                                                      std::vector<std::vector<double>>{{0.0, 50.0}, {1.0e6, 50.0}},
                                                      std::vector<Chain>{});
                m->material(1.0, 2.0, 5.0);
                for (int e = 1; e <= RUNCTL.NCONT; ++e) m->t.IH(e) = 1;
                m->t.HLAT(1, 1) = -1000.0;
                m->t.HLAT(2, 1) = triangles ? 3.2 : 3.0;
                m->uniform_temperature(0.0);
                m->solve(NSTEP, 0.1, IPLANE);
                return m;
            };
            auto rising = heated(4);
            const double volume = IPLANE == 1 ? 1.0 : 0.5;
            EXPECT_NEAR(rising->t.HLAT(4, 1), volume, 1e-12);
            EXPECT_NEAR(rising->t.HLAT(6, 1), 4 * 50.0 * volume * 0.1, 1e-12);
            if (IPLANE == 0) continue;
            for (int node = 1; node <= 9; ++node) EXPECT_NEAR(rising->t.T(node), 2.0, tolerance) << "node " << node;
            auto closing = heated(20);
            for (int node = 1; node <= 9; ++node) EXPECT_NEAR(closing->t.T(node), 3.5, tolerance) << "node " << node;
            EXPECT_NEAR(closing->t.HLAT(6, 1), 7 * 50.0 * 0.1, 1e-12);
        }
    }
}

// Every node held at 20; a pipe along the bottom edge of a strip with inlet
// 80 from function 2: the fluid follows the discrete exponential of the
// march through the held wall, segment by segment.
TEST(Loads2DClosedForm, PipeThroughAHeldWallGivesTheDiscreteExponential) {
    const int NX = 5;
    std::vector<std::int32_t> wall;
    for (int i = 0; i <= NX; ++i) wall.push_back(plate_node(NX, i, 0));
    PlateModel m(NX, 1, 1.0, 1.0, false, 2, {{0.0, 1.0, 80.0}, {1.0e6, 1.0, 80.0}}, {}, {wall});
    m.material(1.0, 1.0, 1.0);
    m.uniform_temperature(20.0);
    loads_test::hold_every_node(m.t, 1, 20.0);
    m.t.IDFNP(1) = 2;
    loads_test::set_pipe_fluid(m.t);
    m.solve(2, 1.0, 0);  // axisymmetric: the pipe terms take no radius
    const double a = 4.0 * (PI * 0.5) * (1.0 / NX) / 60.0;
    const double ratio = (1.0 - a) / (1.0 + a);
    for (int k = 1; k <= NX + 1; ++k) {
        EXPECT_NEAR(m.t.T(RUNCTL.NUMNP + k), 20.0 + 60.0 * std::pow(ratio, k - 1), 1e-10) << "point " << k;
    }
}

}  // namespace
}  // namespace zolt
