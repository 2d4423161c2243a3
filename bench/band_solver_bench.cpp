// The band solver against LAPACK's band Cholesky factorisation and solution
// (dpbtrf + dpbtrs, lower storage), single-threaded, on SPD band matrices of
// the sizes large models reach.  Each case factors and solves with TRIA +
// BACKS and with LAPACK from the same matrix, checks that the two solutions
// agree to 1e-12 relative, and reports both times and their ratio.  The
// times are the thread's CPU time, so that other work on a shared machine
// does not tilt the ratio; both solvers run on one thread.
//
//   build/bin/band_solver_bench                       all cases
//   build/bin/band_solver_bench --benchmark_filter=/300   one case
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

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

double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void BM_TriaBacksVersusLapack(benchmark::State& state) {
    const auto neq = static_cast<std::int32_t>(state.range(0));
    const auto mband = static_cast<std::int32_t>(state.range(1));
    const auto values = static_cast<std::size_t>(neq) * static_cast<std::size_t>(mband);
    std::vector<double> original(values), work(values);
    fill_spd(original, neq, mband);
    std::vector<double> rhs(static_cast<std::size_t>(neq)), ours(rhs.size()), theirs(rhs.size()),
        keep(rhs.size(), 0.0);
    for (std::int32_t i = 0; i < neq; ++i) rhs[i] = std::sin(0.001 * i) + 1.0;

    double ours_s = 0, lapack_s = 0, difference = 0;
    for (auto _ : state) {
        std::copy(original.begin(), original.end(), work.begin());
        ours = rhs;
        double start = cpu_seconds();
        zolt::BandView a(work.data(), neq, mband, "A");
        zolt::TRIA(neq, mband, a);
        zolt::BACKS(neq, mband, a, platform::View1<double>(ours.data(), neq, "Q"),
                    platform::View1<double>(keep.data(), neq, "T"));
        ours_s = cpu_seconds() - start;
        state.SetIterationTime(ours_s);

        std::copy(original.begin(), original.end(), work.begin());
        theirs = rhs;
        start = cpu_seconds();
        const int n = neq, kd = mband - 1, ldab = mband, nrhs = 1;
        int info = 0;
        dpbtrf_("L", &n, &kd, work.data(), &ldab, &info, 1);
        if (info == 0) dpbtrs_("L", &n, &kd, &nrhs, work.data(), &ldab, theirs.data(), &n, &info, 1);
        lapack_s = cpu_seconds() - start;
        if (info != 0) state.SkipWithError("LAPACK refused the matrix");

        double largest = 0;
        difference = 0;
        for (std::int32_t i = 0; i < neq; ++i) {
            largest = std::max(largest, std::fabs(theirs[i]));
            difference = std::max(difference, std::fabs(ours[i] - theirs[i]));
        }
        difference /= largest;
    }
    state.counters["TRIA_BACKS_s"] = ours_s;
    state.counters["LAPACK_s"] = lapack_s;
    state.counters["ratio"] = lapack_s / ours_s;
    state.counters["rel_diff"] = difference;
    std::printf("NEQ %d MBAND %d: TRIA+BACKS %.3f s, dpbtrf+dpbtrs %.3f s, ratio %.2f, solutions differ by %.2e%s\n",
                neq, mband, ours_s, lapack_s, lapack_s / ours_s, difference,
                difference <= 1e-12 ? "" : "  (ABOVE 1e-12)");
    std::fflush(stdout);
    if (difference > 1e-12) state.SkipWithError("solutions differ by more than 1e-12 relative");
}

BENCHMARK(BM_TriaBacksVersusLapack)
    ->Args({20000, 60})
    ->Args({100000, 300})
    ->Args({100000, 1000})
    ->Args({97336, 2117})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
