// The loads inside the whole time-step loop, against closed forms: a cube
// cooling by convection on all faces, adiabatic heat generation with its
// window, a bar radiating from its end to a sink (the steady root), and a
// pipe through a wall held at one temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "solver/core/element_matrices.h"
#include "solver/run_data.h"
#include "solver/solve.h"
#include "solver/work_arrays.h"

namespace zolt {

using namespace edition3d;
namespace {

// A bar of NX hexahedra along x, length L, square cross-section of side a,
// in ZOLT's own tables, with its time-function table and face rows, run by
// SOLVE in-process.  Nodes 4i+1..4i+4 form the section at x = i L / NX:
// (y, z) = (0, 0), (a, 0), (a, a), (0, a).  Face 2 of an element is its x0
// side, face 4 its x1 side.
struct BarModel {
    int NX;
    PlanCounts counts;
    WorkPlan plan;
    WorkArrays work;
    ModelTables t;
    MainValues run;

    BarModel(int nx, double L, double a, int ntimf, std::vector<std::vector<double>> tif_rows,
             std::vector<std::vector<double>> face_rows, std::vector<std::vector<std::int32_t>> pipes = {})
        : NX(nx) {
        reset_run_data();
        reset_work_arrays();
        counts.layout = ELEMENT_LAYOUT;
        counts.NUMNP = 4 * (nx + 1);
        counts.NCONT = nx;
        counts.NMAT = 1;
        counts.NTIMF = ntimf;
        counts.NTROWS = static_cast<std::int64_t>(tif_rows.size());
        counts.NCONV = static_cast<std::int64_t>(face_rows.size());
        counts.NPSET = pipes.empty() ? 0 : 1;
        counts.NPIPE = static_cast<std::int64_t>(pipes.size());
        counts.MAXNODP = 1;
        for (const auto& p : pipes) {
            counts.MAXNODP = std::max<std::int64_t>(counts.MAXNODP, static_cast<std::int64_t>(p.size()));
            counts.NPTS += static_cast<std::int64_t>(p.size());
        }
        plan = plan_work_arrays(counts);
        EXPECT_TRUE(allocate_ints(work.IA4, plan.N_IA4, plan.N_IA4));
        EXPECT_TRUE(allocate_reals(work.RA8, plan.N_RA8, plan.N_RA8));
        bind_model_tables(plan, counts, work, t);

        RUNCTL.NUMNP = static_cast<std::int32_t>(counts.NUMNP);
        RUNCTL.NCONT = nx;
        RUNCTL.NMAT = 1;
        RUNCTL.NTROWS = static_cast<std::int32_t>(counts.NTROWS);
        RUNCTL.NTFROWS = 1;
        RUNCTL.NCONV = static_cast<std::int32_t>(counts.NCONV);
        RUNCTL.NPSET = static_cast<std::int32_t>(counts.NPSET);
        RUNCTL.NPIPE = static_cast<std::int32_t>(counts.NPIPE);
        RUNCTL.NPTS = static_cast<std::int32_t>(counts.NPTS);
        RUNCTL.NREFORM = 1;
        run.NTIMF = ntimf;
        run.MAXNODP = static_cast<std::int32_t>(counts.MAXNODP);
        run.NEQ = RUNCTL.NUMNP;
        run.IBATCH = -12;

        for (int i = 0; i <= nx; ++i) {
            const double x = L * i / nx;
            const double y[4] = {0, a, a, 0}, z[4] = {0, 0, a, a};
            for (int c = 0; c < 4; ++c) {
                t.X(4 * i + c + 1) = x;
                t.Y(4 * i + c + 1) = y[c];
                t.Z(4 * i + c + 1) = z[c];
                t.JNP(4 * i + c + 1) = 4 * i + c + 1;
            }
        }
        for (int e = 1; e <= nx; ++e) {
            const int b = 4 * (e - 1), f = 4 * e;  // sections at x0 and x1
            const int slots[8] = {f + 3, b + 3, b + 4, f + 4, f + 2, b + 2, b + 1, f + 1};
            for (int s = 0; s < 8; ++s) t.IX(s + 1, e) = slots[s];
            t.IX(9, e) = 1;
            NELTP(e) = 1;
        }
        RUNCTL.MBAND = 8;
        for (std::size_t r = 0; r < tif_rows.size(); ++r) {
            for (std::size_t c = 0; c < tif_rows[r].size(); ++c) t.TIF(c + 1, r + 1) = tif_rows[r][c];
        }
        for (std::size_t r = 0; r < face_rows.size(); ++r) {
            for (std::size_t v = 0; v < 8; ++v) t.CVBS(v + 1, r + 1) = face_rows[r][v];
        }
        int point = 0;
        for (std::size_t p = 0; p < pipes.size(); ++p) {
            t.MATP(p + 1) = 1;
            t.IDFNP(p + 1) = 0;
            t.FMP(p + 1) = 1.0;
            t.NODP(p + 1) = static_cast<std::int32_t>(pipes[p].size());
            for (std::size_t s = 0; s < pipes[p].size(); ++s) t.NODEP(s + 1, p + 1) = pipes[p][s];
            point += static_cast<int>(pipes[p].size());
        }
        // No heat-generation report during these runs.
        t.HLAT(3, 1) = 1.0e30;
    }

    // Material 1 with constant properties.
    void material(double k, double rho, double c) {
        t.MATFN(1) = 0;
        t.XCON(1) = k;
        t.RO(1) = rho;
        t.SPH(1) = c;
    }
    void uniform_temperature(double T0) {
        for (int n = 1; n <= RUNCTL.NUMNP + RUNCTL.NPTS; ++n) t.T(n) = T0;
    }

    // Counts the load lists, sizes IB4 and RC8, and runs the time-step loop.
    void solve(int NSTEP, double DT) {
        RUNCTL.NFLOW = RUNCTL.NTEMP = RUNCTL.NHEAT = 0;
        for (int n = 1; n <= RUNCTL.NUMNP; ++n) {
            if (t.IDF(n) > 0 && t.ID(n) == 0) ++RUNCTL.NFLOW;
            if (t.IDF(n) > 0 && t.ID(n) == 1) ++RUNCTL.NTEMP;
        }
        for (int e = 1; e <= NX; ++e) {
            if (t.IH(e) > 0) ++RUNCTL.NHEAT;
        }
        counts.NFLOW = RUNCTL.NFLOW;
        counts.NTEMP = RUNCTL.NTEMP;
        counts.NHEAT = RUNCTL.NHEAT;
        counts.MBAND = RUNCTL.MBAND;
        plan = plan_work_arrays(counts);
        EXPECT_TRUE(allocate_ints(work.IB4, plan.N_IB4, plan.N_IB4));
        EXPECT_TRUE(allocate_reals(work.RC8, plan.N_RC8, plan.N_RC8));
        bind_solution_tables(plan, counts, work, t);

        RUNCTL.NSTEP = NSTEP;
        RUNCTL.DT = DT;
        SWITCHES = RunSwitches{};
        ITCTL.MAXITER = 1;
        ITCTL.RELAX = 1.0;
        ITCTL.TOLER = 1.0e-6;
        OUTLST.NHSTEP = 1;
        SOLVE(run, t);
    }
};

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
    for (int n = 1; n <= 4 * (NX + 1); ++n) {
        m.t.ID(n) = 1;
        m.t.IDF(n) = 1;
        m.t.CF(n) = 20.0;
    }
    m.t.IDFNP(1) = 2;
    m.t.FVOL(1) = 2.0;
    m.t.SPHL(1) = 3.0;
    m.t.ROL(1) = 5.0;
    m.t.HCL(1) = 4.0;
    m.t.DOL(1) = 0.5;
    m.t.PRL(1) = PI * 0.5;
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

    auto theta = [](double x, double Fo) {
        double sum = 0.0;
        for (int n = 0; n < 20; ++n) {
            double z = n == 0 ? 0.86 : n * PI + 1.0 / (n * PI);  // Newton on z tan z = 1 near the root
            for (int i = 0; i < 60; ++i) {
                const double f = z * std::sin(z) - std::cos(z);
                const double df = 2.0 * std::sin(z) + z * std::cos(z);
                z -= f / df;
            }
            sum += 4.0 * std::sin(z) / (2.0 * z + std::sin(2.0 * z)) * std::exp(-z * z * Fo) * std::cos(z * x);
        }
        return sum;
    };
    EXPECT_NEAR(m.t.T(1), theta(0.0, 0.5), 5e-3);
    EXPECT_NEAR(m.t.T(4 * NX + 1), theta(1.0, 0.5), 5e-3);
    EXPECT_NEAR(m.t.T(4 * (NX / 2) + 3), theta(0.5, 0.5), 5e-3);
}

}  // namespace
}  // namespace zolt
