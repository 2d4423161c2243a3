// Models of a few elements built straight into the solver's tables and run
// in-process through an edition's time-step loop, for the load tests against
// closed forms: the run of such a model, the 3D bar, and the slab series
// both editions' bars are held against.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "solver/core/constants.h"
#include "solver/core/element_matrices.h"
#include "solver/run_data.h"
#include "solver/solve.h"
#include "solver/work_arrays.h"

namespace loads_test {

using namespace zolt;

// The time-step loop of an edition.
using SolveFn = void (*)(const MainValues& run, const ModelTables& tables);

// Counts the load lists of a model whose tables are filled, sizes IB4 and
// RC8, and runs the time-step loop: NSTEP steps of DT, one pass each,
// re-forming every pass, no outputs.  IPLANE is the 2D edition's switch.
template <class Model>
void solve_in_process(Model& m, int NSTEP, double DT, SolveFn solve, int IPLANE = 1) {
    auto& t = m.t;
    RUNCTL.NFLOW = RUNCTL.NTEMP = RUNCTL.NHEAT = 0;
    for (int n = 1; n <= RUNCTL.NUMNP; ++n) {
        if (t.IDF(n) > 0 && t.ID(n) == 0) ++RUNCTL.NFLOW;
        if (t.IDF(n) > 0 && t.ID(n) == 1) ++RUNCTL.NTEMP;
    }
    for (int e = 1; e <= RUNCTL.NCONT; ++e) {
        if (t.IH(e) > 0) ++RUNCTL.NHEAT;
    }
    m.counts.NFLOW = RUNCTL.NFLOW;
    m.counts.NTEMP = RUNCTL.NTEMP;
    m.counts.NHEAT = RUNCTL.NHEAT;
    m.counts.MBAND = RUNCTL.MBAND;
    form_couplings(t, m.counts, m.work);
    m.plan = plan_work_arrays(m.counts);
    EXPECT_TRUE(allocate_ints(m.work.IB4, m.plan.N_IB4, m.plan.N_IB4));
    EXPECT_TRUE(allocate_reals(m.work.RC8, m.plan.N_RC8, m.plan.N_RC8));
    bind_solution_tables(m.plan, m.counts, m.work, t);

    RUNCTL.NSTEP = NSTEP;
    RUNCTL.DT = DT;
    SWITCHES = RunSwitches{};
    SWITCHES.IPLANE = IPLANE;
    ITCTL.MAXITER = 1;
    ITCTL.RELAX = 1.0;
    ITCTL.TOLER = 1.0e-6;
    OUTLST.NHSTEP = 1;
    solve(m.run, t);
}

// The slab of length 1 insulated at x = 0 and cooled at x = 1 with Bi = 1,
// from 1 into an ambient of 0, k = rho c = 1: theta(x, Fo) = sum of C_n
// exp(-z_n^2 Fo) cos(z_n x), z_n tan z_n = 1, C_n = 4 sin z_n / (2 z_n +
// sin 2 z_n).
inline double slab_theta(double x, double Fo) {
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
}

// The pipe counts of a model's pipes (wall-node lists).
inline void count_pipes(PlanCounts& counts, const std::vector<std::vector<std::int32_t>>& pipes) {
    counts.NPSET = pipes.empty() ? 0 : 1;
    counts.NPIPE = static_cast<std::int64_t>(pipes.size());
    counts.MAXNODP = 1;
    for (const auto& p : pipes) {
        counts.MAXNODP = std::max<std::int64_t>(counts.MAXNODP, static_cast<std::int64_t>(p.size()));
        counts.NPTS += static_cast<std::int64_t>(p.size());
    }
}

// Lays out, allocates and binds the model tables of a model whose counts are
// set, sets the run's counts from them (one material, a re-forming pass every
// pass, no progress lines) and fills the time-function table.
template <class Model>
void lay_out_model(Model& m, const std::vector<std::vector<double>>& tif_rows) {
    auto& counts = m.counts;
    m.plan = plan_work_arrays(counts);
    EXPECT_TRUE(allocate_ints(m.work.IA4, m.plan.N_IA4, m.plan.N_IA4));
    EXPECT_TRUE(allocate_reals(m.work.RA8, m.plan.N_RA8, m.plan.N_RA8));
    bind_model_tables(m.plan, counts, m.work, m.t);

    RUNCTL.NUMNP = static_cast<std::int32_t>(counts.NUMNP);
    RUNCTL.NCONT = static_cast<std::int32_t>(counts.NCONT);
    RUNCTL.NMAT = 1;
    RUNCTL.NTROWS = static_cast<std::int32_t>(counts.NTROWS);
    RUNCTL.NTFROWS = 1;
    RUNCTL.NCONV = static_cast<std::int32_t>(counts.NCONV);
    RUNCTL.NPSET = static_cast<std::int32_t>(counts.NPSET);
    RUNCTL.NPIPE = static_cast<std::int32_t>(counts.NPIPE);
    RUNCTL.NPTS = static_cast<std::int32_t>(counts.NPTS);
    RUNCTL.NREFORM = 1;
    m.run.NTIMF = static_cast<std::int32_t>(counts.NTIMF);
    m.run.MAXNODP = static_cast<std::int32_t>(counts.MAXNODP);
    m.run.NEQ = RUNCTL.NUMNP;
    m.run.IBATCH = -12;
    for (std::size_t r = 0; r < tif_rows.size(); ++r) {
        for (std::size_t c = 0; c < tif_rows[r].size(); ++c) m.t.TIF(c + 1, r + 1) = tif_rows[r][c];
    }
}

// The pipes of fluid set 1 with inlet function 0 and multiplier 1; each
// pipe's wall nodes in flow order.  No heat-generation report is due during
// the run (material 1's report interval is 1e30).
inline void fill_pipes(const ModelTables& t, const std::vector<std::vector<std::int32_t>>& pipes) {
    for (std::size_t p = 0; p < pipes.size(); ++p) {
        t.MATP(p + 1) = 1;
        t.IDFNP(p + 1) = 0;
        t.FMP(p + 1) = 1.0;
        t.NODP(p + 1) = static_cast<std::int32_t>(pipes[p].size());
        for (std::size_t s = 0; s < pipes[p].size(); ++s) t.NODEP(s + 1, p + 1) = pipes[p][s];
    }
    t.HLAT(3, 1) = 1.0e30;
}

// Fluid set 1 of the pipe runs: W = ROL SPHL FVOL = 30, HCL 4, DOL 0.5 and
// the wetted perimeter its circumference, so that the march's factor of a
// segment of length L is a = 4 pi 0.5 L / 60.
inline void set_pipe_fluid(const ModelTables& t) {
    t.FVOL(1) = 2.0;
    t.SPHL(1) = 3.0;
    t.ROL(1) = 5.0;
    t.HCL(1) = 4.0;
    t.DOL(1) = 0.5;
    t.PRL(1) = PI * 0.5;
}

// Every node held at CF x time function IDF.
inline void hold_every_node(const ModelTables& t, std::int32_t IDF, double CF) {
    for (int n = 1; n <= RUNCTL.NUMNP; ++n) {
        t.ID(n) = 1;
        t.IDF(n) = IDF;
        t.CF(n) = CF;
    }
}

// Material 1 with constant properties.
inline void set_material(const ModelTables& t, double k, double rho, double c) {
    t.MATFN(1) = 0;
    t.XCON(1) = k;
    t.RO(1) = rho;
    t.SPH(1) = c;
}

// Every node and pipe point at T0.
inline void set_uniform_temperature(const ModelTables& t, double T0) {
    for (int n = 1; n <= RUNCTL.NUMNP + RUNCTL.NPTS; ++n) t.T(n) = T0;
}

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
        counts.layout = edition3d::ELEMENT_LAYOUT;
        counts.NUMNP = 4 * (nx + 1);
        counts.NCONT = nx;
        counts.NMAT = 1;
        counts.NTIMF = ntimf;
        counts.NTROWS = static_cast<std::int64_t>(tif_rows.size());
        counts.NCONV = static_cast<std::int64_t>(face_rows.size());
        count_pipes(counts, pipes);
        lay_out_model(*this, tif_rows);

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
        for (std::size_t r = 0; r < face_rows.size(); ++r) {
            for (std::size_t v = 0; v < 8; ++v) t.CVBS(v + 1, r + 1) = face_rows[r][v];
        }
        fill_pipes(t, pipes);
    }

    void material(double k, double rho, double c) { set_material(t, k, rho, c); }
    void uniform_temperature(double T0) { set_uniform_temperature(t, T0); }

    // Runs the 3D time-step loop.
    void solve(int NSTEP, double DT) { solve_in_process(*this, NSTEP, DT, edition3d::SOLVE); }
};


}  // namespace loads_test
