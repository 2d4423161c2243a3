// The example models under examples/, each run from the user's files through
// all three programs by `zolt`, on a copy in the test's own project directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempRun;

struct ExampleCase {
    const char* name;
    std::vector<const char*> results;  // result files the run must leave beside the project file
    // Bounds every nodal temperature of DISPLT.DAT must keep: the lowest and
    // highest of the start, boundary and inlet temperatures (the heater of
    // the freezing bar switches off below the start temperature).
    double lowest, highest;
};

void PrintTo(const ExampleCase& example, std::ostream* out) { *out << example.name; }

class ExampleRun : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleRun, AllThreeProgramsEndWithStatusZeroAndLeaveTheirResults) {
    const ExampleCase& example = GetParam();
    TempRun run;
    const auto result = zoltrun::run_example(run, example.name);
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    for (const char* status : {"RZOLT.DAT", "KURVO.DAT", "ZOLTMS.DAT"}) {
        EXPECT_EQ(testsupport::read_status(run.data_dir() / status), 0) << status;
    }
    EXPECT_TRUE(fs::exists(run.project() / "work" / "ZOT3IP.DAT"));
    for (const char* file : example.results) EXPECT_TRUE(fs::exists(run.project() / file)) << file;

    // Every node temperature of every DISPLT.DAT block.
    int records = 0;
    for (const auto& [time, block] : zoltrun::result_blocks(testsupport::read_file(run.project() / "DISPLT.DAT"))) {
        for (const auto& [node, temperature] : block) {
            ++records;
            EXPECT_GE(temperature, example.lowest - 1e-3) << "node " << node << " at " << time;
            EXPECT_LE(temperature, example.highest + 1e-3) << "node " << node << " at " << time;
        }
    }
    EXPECT_GT(records, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleRun,
    ::testing::Values(ExampleCase{"slab", {"ELTEMP.DAT", "CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT"}, 0.0, 100.0},
                      ExampleCase{"block", {"ELTEMP.DAT", "CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT", "THPWD.DAT"}, 15.0, 100.0},
                      ExampleCase{"freeze", {"ELTEMP.DAT", "CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT", "THPWD.DAT"}, -10.0, 5.0}),
    [](const ::testing::TestParamInfo<ExampleCase>& info) { return std::string(info.param.name); });

}  // namespace
