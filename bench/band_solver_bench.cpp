// The band solver against LAPACK's band Cholesky factorisation and solution
// (dpbtrf + dpbtrs, lower storage) on SPD band matrices of the sizes large
// models reach.  Times are wall-clock seconds of the factorisation and one
// solution.
//
//   TriaBacks/NEQ/MBAND/THREADS   TRIA + BACKS with a team of THREADS threads
//                                 (0: every core, as ZOLT_THREADS leaves it)
//   Lapack/NEQ/MBAND              dpbtrf + dpbtrs of whichever LAPACK and BLAS
//                                 the loader finds: the reference ones by
//                                 default; OpenBLAS's when its directory comes
//                                 first in LD_LIBRARY_PATH (its threads as
//                                 OPENBLAS_NUM_THREADS says)
//
// Every TriaBacks run of a case checks that its solution is the first run's
// to the last bit (the factors do not depend on the number of threads), and
// every Lapack run that LAPACK's solution agrees with ours to 1e-12 relative.
//
// Wall seconds on the 8-core development machine, idle (load average below
// 2), medians of three runs made in turn, OpenBLAS 0.3.21 (Debian's
// libopenblas0-pthread) through LD_LIBRARY_PATH, reference LAPACK 3.11 as
// the loader finds it (one run):
//
//   NEQ     MBAND   ours, 1 thread  OpenBLAS, 1  ratio   ours, 8  OpenBLAS, 8  ratio   reference
//   100000   300    0.274           0.308        0.89    0.328    0.389        0.84     2.09
//   100000  1000    1.70            2.53         0.67    0.897    1.25         0.72    20.6
//    97336  2117    7.37            10.8         0.68    1.97     2.91         0.68   103
//
// The targets: on one thread at or below OpenBLAS's one-thread time, on all
// cores at or below its all-core time.
//
// A narrow band leaves most of a panel's time to the one thread that
// eliminates the next panel, so 300 gains little from more threads (two
// threads were at 0.26 s, like eight); the widest band's single-thread time
// is bound by memory (each panel streams the 18 MB triangle behind it).
// Panels of 32 or 96 rows instead of 48 were no faster on all cores, within
// the machine's run-to-run spread.
//
//   build/bin/band_solver_bench                                   all cases
//   build/bin/band_solver_bench --benchmark_filter='TriaBacks/97336/2117/1/'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "platform/threads.h"
#include "solver/core/band_solver.h"

extern "C" {
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info,
             std::size_t uplo_len);
void dpbtrs_(const char* uplo, const int* n, const int* kd, const int* nrhs, const double* ab, const int* ldab,
             double* b, const int* ldb, int* info, std::size_t uplo_len);
}

namespace {

// A symmetric positive definite band matrix in the solver's band storage:
// random couplings, each diagonal above its row's coupling sum.  Equation i
// holds its MBAND values together, which is also LAPACK's lower band storage
// with LDAB = MBAND, so both solvers start from the same array.
void fill_spd(std::vector<double>& band, std::int32_t neq, std::int32_t mband) {
    std::mt19937_64 rng(2024);
    std::uniform_real_distribution<double> coupling(-1.0, 1.0);
    std::vector<double> row_sum(static_cast<std::size_t>(neq), 0.0);
    for (std::int64_t i = 0; i < neq; ++i) {
        double* row = band.data() + i * mband;
        for (std::int64_t k = 1; k < mband; ++k) {
            if (i + k >= neq) {
                row[k] = 0.0;
                continue;
            }
            row[k] = coupling(rng);
            row_sum[i] += std::fabs(row[k]);
            row_sum[i + k] += std::fabs(row[k]);
        }
    }
    for (std::int64_t i = 0; i < neq; ++i) band[i * mband] = row_sum[i] + 1.0;
}

// One case's matrix and right-hand side, kept while the runs of the case
// follow one another, so that it is filled once.
struct Case {
    std::int32_t neq = 0, mband = 0;
    std::vector<double> original, rhs;
};

// The first solution TRIA + BACKS gave for each case.
std::vector<double>& first_solution(std::int32_t neq, std::int32_t mband) {
    static std::map<std::pair<std::int32_t, std::int32_t>, std::vector<double>> solutions;
    return solutions[{neq, mband}];
}

Case& case_for(std::int32_t neq, std::int32_t mband) {
    static Case current;
    if (current.neq != neq || current.mband != mband) {
        current = Case{};
        current.neq = neq;
        current.mband = mband;
        current.original.resize(static_cast<std::size_t>(neq) * static_cast<std::size_t>(mband));
        fill_spd(current.original, neq, mband);
        current.rhs.resize(static_cast<std::size_t>(neq));
        for (std::int32_t i = 0; i < neq; ++i) current.rhs[i] = std::sin(0.001 * i) + 1.0;
    }
    return current;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double relative_difference(const std::vector<double>& a, const std::vector<double>& b) {
    double largest = 0, difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        largest = std::max(largest, std::fabs(b[i]));
        difference = std::max(difference, std::fabs(a[i] - b[i]));
    }
    return largest > 0 ? difference / largest : difference;
}

void BM_TriaBacks(benchmark::State& state) {
    const auto neq = static_cast<std::int32_t>(state.range(0));
    const auto mband = static_cast<std::int32_t>(state.range(1));
    const int threads = state.range(2) > 0 ? static_cast<int>(state.range(2)) : platform::worker_threads();
    Case& c = case_for(neq, mband);
    std::vector<double> work(c.original.size()), solution, keep(c.rhs.size(), 0.0);
    double seconds = 0;
    for (auto _ : state) {
        std::copy(c.original.begin(), c.original.end(), work.begin());
        solution = c.rhs;
        const auto start = std::chrono::steady_clock::now();
        zolt::BandView a(work.data(), neq, mband, "A");
        if (mband > zolt::kBlockedFrom) zolt::TRIA_PANELS(neq, mband, a, zolt::kPanelRows, threads);
        else zolt::TRIA_ROWS(neq, mband, a);
        zolt::BACKS(neq, mband, a, platform::View1<double>(solution.data(), neq, "Q"),
                    platform::View1<double>(keep.data(), neq, "T"));
        seconds = seconds_since(start);
        state.SetIterationTime(seconds);
    }
    std::vector<double>& first = first_solution(neq, mband);
    if (first.empty()) first = solution;
    const bool same = solution == first;
    state.counters["threads"] = threads;
    state.counters["same_bits"] = same ? 1 : 0;
    std::printf("NEQ %d MBAND %d: TRIA+BACKS on %d thread(s) %.3f s%s\n", neq, mband, threads, seconds,
                same ? "" : "  (NOT THE SAME BITS AS THE FIRST RUN)");
    std::fflush(stdout);
    if (!same) state.SkipWithError("the solution depends on the number of threads");
}

void BM_Lapack(benchmark::State& state) {
    const auto neq = static_cast<std::int32_t>(state.range(0));
    const auto mband = static_cast<std::int32_t>(state.range(1));
    Case& c = case_for(neq, mband);
    std::vector<double> work(c.original.size()), solution;
    double seconds = 0;
    int info = 0;
    for (auto _ : state) {
        std::copy(c.original.begin(), c.original.end(), work.begin());
        solution = c.rhs;
        const auto start = std::chrono::steady_clock::now();
        const int n = neq, kd = mband - 1, ldab = mband, nrhs = 1;
        dpbtrf_("L", &n, &kd, work.data(), &ldab, &info, 1);
        if (info == 0) dpbtrs_("L", &n, &kd, &nrhs, work.data(), &ldab, solution.data(), &n, &info, 1);
        seconds = seconds_since(start);
        state.SetIterationTime(seconds);
    }
    if (info != 0) {
        state.SkipWithError("LAPACK refused the matrix");
        return;
    }
    std::printf("NEQ %d MBAND %d: dpbtrf+dpbtrs %.3f s", neq, mband, seconds);
    if (const std::vector<double>& ours = first_solution(neq, mband); !ours.empty()) {
        const double difference = relative_difference(ours, solution);
        state.counters["rel_diff"] = difference;
        std::printf(", solutions differ by %.2e%s", difference, difference <= 1e-12 ? "" : "  (ABOVE 1e-12)");
        if (difference > 1e-12) state.SkipWithError("solutions differ by more than 1e-12 relative");
    }
    std::printf("\n");
    std::fflush(stdout);
}

// Each case: ours on 1, 3 and every core (the 3 so that panels and tiles
// do not divide evenly among the threads), then LAPACK.
void cases(benchmark::internal::Benchmark* b, bool threads) {
    const std::pair<std::int64_t, std::int64_t> sizes[] = {{20000, 60}, {100000, 300}, {100000, 1000}, {97336, 2117}};
    for (const auto& [neq, mband] : sizes) {
        if (threads) {
            for (std::int64_t t : {1, 3, 0}) b->Args({neq, mband, t});
        } else {
            b->Args({neq, mband});
        }
    }
}

BENCHMARK(BM_TriaBacks)
    ->Apply([](benchmark::internal::Benchmark* b) { cases(b, true); })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Lapack)
    ->Apply([](benchmark::internal::Benchmark* b) { cases(b, false); })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
