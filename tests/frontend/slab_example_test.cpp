// The slab example run end to end through the runner: all three programs end
// with status 0, the result files are there, and the nodal temperatures
// follow the series solution of a slab with one face held at a fixed
// temperature and the other insulated.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;

// T(x, t) / T0 for a slab of length L, face x = 0 held at T0 from t = 0,
// face x = L insulated, starting at 0.
double slab_series(double x, double t, double L, double alpha) {
    const double pi = std::acos(-1.0);
    double sum = 0.0;
    for (int n = 0; n < 200; ++n) {
        const double k = (2 * n + 1) * pi / (2.0 * L);
        sum += 4.0 / ((2 * n + 1) * pi) * std::sin(k * x) * std::exp(-k * k * alpha * t);
    }
    return 1.0 - sum;
}

TEST(SlabExample, RunsEndToEndAndFollowsTheSeriesSolution) {
    TempRun run;
    const auto result = zoltrun::run_example(run, "slab");
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    for (const char* status_file : {"RZOLT.DAT", "KURVO.DAT", "ZOLTMS.DAT"}) {
        EXPECT_EQ(testsupport::read_status(run.data_dir() / status_file), 0) << status_file;
    }
    for (const char* file : {"CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT"}) {
        EXPECT_TRUE(fs::exists(run.project() / file)) << file;
    }

    const double L = 0.1, alpha = 50.0 / (500.0 * 7800.0), dt = 10.0;
    const auto blocks = zoltrun::result_blocks(read_file(run.project() / "DISPLT.DAT"));
    ASSERT_EQ(blocks.size(), 3u);
    for (const auto& [time, temperatures] : blocks) {
        ASSERT_EQ(temperatures.size(), 44u);
        // A block carries the temperatures left by the step before its time.
        const double t = time - dt;
        for (const auto& [node, temperature] : temperatures) {
            const double x = L * ((node - 1) / 4) / 10.0;
            EXPECT_NEAR(temperature, 100.0 * slab_series(x, t, L, alpha), 2.0)
                << "node " << node << " at time " << time;
        }
    }
}

}  // namespace
