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

using zoltrun::ExampleCase;
using zoltrun::ExampleRun;

TEST_P(ExampleRun, AllThreeProgramsEndWithStatusZeroAndLeaveTheirResults) {
    const ExampleCase& example = GetParam();
    TempRun run;
    const auto result = zoltrun::run_example(run, example.name);
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    for (const char* status : {"RZOLT.DAT", "KURVO.DAT", "ZOLTMS.DAT"}) {
        EXPECT_EQ(testsupport::read_status(run.data_dir() / status), 0) << status;
    }
    // The edition's own programs ran, and its own solver deck is there.
    const bool edition2d = std::string(example.edition) == "2d";
    for (const char* program : edition2d ? std::vector<const char*>{"input reader RzoltT2", "preprocessor KurvoT2i", "solver ZoltT2i"}
                                     : std::vector<const char*>{"input reader RzoltT3", "preprocessor KurvoT3i", "solver ZoltT3i"})
        EXPECT_NE(result.out.find(std::string("running the ") + program), std::string::npos) << result.out;
    // A 2D model is said to be plane or axisymmetric before the solver runs
    // and in the summary.
    if (example.section) {
        for (const char* line : {"zolt: the 2D model is ", "zolt: the 2D model ran as "})
            EXPECT_NE(result.out.find(line + std::string(example.section) + " (card 2.1: IPLANE "), std::string::npos)
                << result.out;
    } else {
        EXPECT_EQ(result.out.find(" model is "), std::string::npos) << result.out;
    }
    EXPECT_TRUE(fs::exists(run.project() / "work" / (edition2d ? "ZOT2IP.DAT" : "ZOT3IP.DAT")));
    EXPECT_FALSE(fs::exists(run.project() / "work" / (edition2d ? "ZOT3IP.DAT" : "ZOT2IP.DAT")));
    for (const char* file : example.results) {
        EXPECT_TRUE(fs::exists(run.project() / file)) << file;
        EXPECT_NE(result.out.find(std::string("  ") + file + "  "), std::string::npos) << file << " in the result list";
    }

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
    ::testing::Values(ExampleCase{"slab", "3d", {"ELTEMP.DAT", "CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT"}, 0.0, 100.0},
                      ExampleCase{"block", "3d", {"ELTEMP.DAT", "CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT", "THPWD.DAT"}, 15.0, 100.0},
                      ExampleCase{"freeze", "3d", {"ELTEMP.DAT", "CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT", "THPWD.DAT"}, -10.0, 5.0}),
    [](const ::testing::TestParamInfo<ExampleCase>& info) { return std::string(info.param.name); });

}  // namespace
