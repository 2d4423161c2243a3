// The 2D time-step loop against its band solve.  A plate of N x N unit
// quadrilaterals (N = 300: 90,601 nodes, numbered row by row, MBAND 303),
// one material, one edge held, runs 100 steps of the 2D solver's loop:
//
//   Loop/Reform/N    the matrices re-formed on every pass (and factored,
//                    unless the factors are kept for an unchanged matrix)
//   Loop/Reuse/N     formed and factored on the first pass only
//   Band/Tria/N      100 x (TRIA + BACKS) of the plate's own first system
//   Band/Backs/N     TRIA once, then 100 x BACKS
//
// The loop's costs per step should stay near its band solve's: Reform
// within 1.5 x Band/Tria, Reuse within 1.5 x Band/Backs.  Each case runs
// once (a single timed iteration); the factorisation uses ZOLT_THREADS
// threads like the solver.
//
// Wall seconds, one thread (ZOLT_THREADS=1), N = 300, on the shared 8-core
// development machine (load average about 16):
//
//   Loop/Reform 71.3   Band/Tria  61.0   ratio 1.17
//   Loop/Reuse   6.61  Band/Backs  6.43  ratio 1.03
//
// The same on the idle machine (load average below 2), after the panel
// kernels had become faster.  A re-forming pass now keeps its factors when
// the matrix it assembles is the one factored, as the plate's is, so
// Loop/Reform factors on every pass only with ZOLT_FACTOR_REUSE=0:
//
//   Loop/Reform 37.6 (ZOLT_FACTOR_REUSE=0)   Band/Tria  27.8   ratio 1.35
//   Loop/Reform  5.59 (factors kept)
//   Loop/Reuse   4.90                        Band/Backs  3.93  ratio 1.25
//
// A reusing pass costs BACKS plus the capacity product Q += B T, which
// reads only the couplings the elements make (nine of the plate's 605 per
// equation); over the whole band it cost as much as BACKS itself (Reuse
// 12.7 s against 7.05 s, ratio 1.80).
//
// Peak memory of the process running the two Loop cases of N = 300
// (--benchmark_filter=Loop/, ZOLT_THREADS=1, whole process, medians of five
// pairs run in turn on the shared machine), before and after B and the
// fixed-temperature table were stored by the model's couplings and a
// re-forming pass compared K and C instead of listing its additions.  The
// plate's band of A is 220 MB of it.  (Before, this benchmark also cleared
// RC8 to the plan's full length, 757 MB in all; it now obtains RC8 as the
// solver does, as stored, and the "before" row is the old code so.)
//
//              peak       wall
//   before     531 MiB    15.1 s
//   after      280 MiB    12.7 s    ratios 0.53 and 0.84
//
//   build/bin/loop2d_bench                       N = 300
//   build/bin/loop2d_bench --benchmark_filter=/60/   a small plate, to try it
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "solver/core/band_solver.h"
#include "solver/core/nodal_loads.h"
#include "solver/edition2d/element_library.h"
#include "solver/edition2d/solve.h"
#include "solver/run_data.h"
#include "solver/status_files.h"
#include "solver/time_loop.h"
#include "solver/work_arrays.h"

namespace {

constexpr std::int32_t kSteps = 100;

// The plate in the model tables, the loop's controls set.  Node (i, j) of
// row j is number j (N + 1) + i + 1; the nodes of row 0 are held at 0, the
// rest start at 100.
struct Plate {
    zolt::MainValues run;
    zolt::ModelTables m;

    Plate(std::int32_t N, std::int32_t NREFORM) {
        zolt::reset_run_data();
        zolt::reset_work_arrays();
        const std::int32_t row = N + 1, NUMNP = row * row, NCONT = N * N;
        auto& R = zolt::RUNCTL;
        R.NUMNP = NUMNP, R.NCONT = NCONT, R.NMAT = 1, R.MBAND = row + 2, R.NSTEP = kSteps;
        R.NREFORM = NREFORM, R.DT = 0.1, R.NTEMP = row, R.NTROWS = 2;
        zolt::SWITCHES.IPLANE = 1;
        zolt::ITCTL.MAXITER = 1, zolt::ITCTL.TOLER = 1e-6, zolt::ITCTL.RELAX = 1.0;
        zolt::OUTLST.NHSTEP = 1;
        run.IBATCH = -12, run.NEQ = NUMNP, run.NTIMF = 1;

        zolt::PlanCounts counts;
        counts.layout = zolt::edition2d::ELEMENT_LAYOUT;
        counts.NUMNP = NUMNP, counts.NCONT = NCONT, counts.NMAT = 1, counts.NTIMF = 1, counts.NTROWS = 2;
        counts.NTEMP = row, counts.MBAND = R.MBAND;
        const zolt::WorkPlan model_plan = zolt::plan_work_arrays(counts);
        zolt::allocate_ints(zolt::WORK.IA4, model_plan.N_IA4, model_plan.N_IA4);
        zolt::allocate_reals(zolt::WORK.RA8, model_plan.N_RA8, model_plan.N_RA8);
        zolt::bind_model_tables(model_plan, counts, zolt::WORK, m);

        for (std::int32_t j = 0; j <= N; ++j)
            for (std::int32_t i = 0; i <= N; ++i) {
                const std::int32_t n = j * row + i + 1;
                m.X(n) = i, m.Y(n) = j, m.T(n) = j == 0 ? 0.0 : 100.0, m.JNP(n) = n;
                if (j == 0) m.ID(n) = 1, m.IDF(n) = 1, m.CF(n) = 0.0;
            }
        for (std::int32_t j = 0; j < N; ++j)
            for (std::int32_t i = 0; i < N; ++i) {
                const std::int32_t e = j * N + i + 1, low = j * row + i + 1, high = low + row;
                const std::int32_t slots[5] = {high + 1, high, low, low + 1, 1};
                for (int r = 1; r <= 5; ++r) m.IX(r, e) = slots[r - 1];
                zolt::NELTP(e) = 1;
            }
        m.XCON(1) = 1.0, m.SPH(1) = 1.0, m.RO(1) = 1.0;
        m.TIF(1, 1) = 0.0, m.TIF(2, 1) = 1.0, m.TIF(1, 2) = 1e30, m.TIF(2, 2) = 1.0;
        // As the solver's road after its model reader: the model's
        // couplings, then IB4 and RC8 as stored (B and ASTEMP by them).
        zolt::form_couplings(m, counts, zolt::WORK);
        const zolt::WorkPlan plan = zolt::plan_work_arrays(counts);
        zolt::allocate_ints(zolt::WORK.IB4, plan.N_IB4, plan.N_IB4);
        zolt::allocate_reals(zolt::WORK.RC8, plan.N_RC8_STORED, 0);
        zolt::bind_solution_tables(plan, counts, zolt::WORK, m);
        zolt::start_clock();
    }
    ~Plate() {
        zolt::reset_work_arrays();
        zolt::reset_run_data();
    }
};

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Loop(benchmark::State& state, std::int32_t NREFORM) {
    const auto N = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Plate plate(N, NREFORM);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        zolt::edition2d::SOLVE(plate.run, plate.m);
        state.SetIterationTime(seconds_since(start));
    }
    state.counters["NEQ"] = (N + 1) * (N + 1);
    state.counters["MBAND"] = N + 3;
}

// The plate's system of the first pass (C/DT + K with the held row), the
// matrix and load of the loop's own first pass.
struct FirstSystem {
    std::vector<double> A, Q;
};
FirstSystem first_system(Plate& plate) {
    zolt::LoopState s;
    zolt::start_time_loop(plate.run, plate.m, s);
    zolt::begin_pass(plate.run, plate.m, s);
    zolt::clear_pass_matrices(plate.run, plate.m);
    zolt::edition2d::LOOP_2D.assemble(plate.run, plate.m, s);
    zolt::INTEGRATION_SCHEME(false, 1, zolt::RUNCTL.DT, 2.0 * zolt::RUNCTL.DT, plate.m.A, plate.m.B, plate.m.Q,
                             plate.m.T, plate.m.T_OLD, plate.run.NEQ, zolt::RUNCTL.MBAND);
    zolt::SPEC_TEMP(plate.m, plate.run.NEQ, plate.run.NTIMF, zolt::HeldRows::Reform);
    const auto a = plate.m.A.span();
    const auto q = plate.m.Q.span();
    return {{a.begin(), a.end()}, {q.begin(), q.begin() + plate.run.NEQ}};
}

void Band(benchmark::State& state, bool factor_every_step) {
    const auto N = static_cast<std::int32_t>(state.range(0));
    Plate plate(N, 1);
    const FirstSystem system = first_system(plate);
    const std::int32_t NEQ = plate.run.NEQ, MBAND = zolt::RUNCTL.MBAND;
    std::vector<double> a = system.A, q(system.Q.size()), keep(system.Q.size(), 0.0);
    zolt::BandView A(a.data(), NEQ, MBAND, "A");
    platform::View1<double> Q(q.data(), NEQ, "Q"), KEEP(keep.data(), NEQ, "KEEP");
    for (auto _ : state) {
        double seconds = 0.0;
        if (!factor_every_step) {
            a = system.A;
            const auto start = std::chrono::steady_clock::now();
            zolt::TRIA(NEQ, MBAND, A);
            seconds += seconds_since(start);
        }
        for (std::int32_t step = 1; step <= kSteps; ++step) {
            if (factor_every_step) a = system.A;
            q = system.Q;
            const auto start = std::chrono::steady_clock::now();
            if (factor_every_step) zolt::TRIA(NEQ, MBAND, A);
            zolt::BACKS(NEQ, MBAND, A, Q, KEEP);
            seconds += seconds_since(start);
        }
        state.SetIterationTime(seconds);
    }
    state.counters["NEQ"] = NEQ;
    state.counters["MBAND"] = MBAND;
}

}  // namespace

BENCHMARK_CAPTURE(Loop, Reform, 1)->Arg(300)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Band, Tria, true)->Arg(300)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Loop, Reuse, 1000)->Arg(300)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Band, Backs, false)->Arg(300)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
