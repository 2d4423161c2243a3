// What the examples' READMEs say of their runs beyond what the example
// tests check, against runs: the block's one pass per step against the
// converged solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "tests/docs/guide_runs.h"
#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;

// The largest difference between the nodal temperatures of two runs' blocks
// of one label.
double largest_difference(const std::map<int, double>& a, const std::map<int, double>& b) {
    double largest = 0.0;
    for (const auto& [node, temperature] : a) largest = std::max(largest, std::abs(temperature - b.at(node)));
    return largest;
}

// The block as it stands (one pass per step), with MAXITER 10 at the
// tolerance 0.001, and with 50 passes at an absolute tolerance of 1E-7 C;
// the iterated run traced at level 1, which gives every pass's test.
TEST(BlockReadme, OnePassPerStepAgainstTheConvergedSolution) {
    TempRun run;
    run.write(run.data_dir() / "DEBUG" / "Zolt_T3.dat", "1 1000\n");
    const std::string card31 = "\n60 1 1 0 0.001 0 0 1.0\n";
    const fs::path one_pass = guideruns::copy_model(run, "examples/block", "one_pass");
    const fs::path iterated =
        guideruns::copy_model(run, "examples/block", "iterated", "block.mod", {{card31, "\n60 1 10 0 0.001 0 0 1.0\n"}});
    const fs::path tight =
        guideruns::copy_model(run, "examples/block", "tight", "block.mod", {{card31, "\n60 1 50 0 -1E-7 0 0 1.0\n"}});
    for (const fs::path& model : {one_pass, iterated, tight}) guideruns::run_model(run, model, "block.prj");
    const auto one = zoltrun::result_blocks(read_file(one_pass / "DISPLT.DAT"));
    const auto converged = zoltrun::result_blocks(read_file(iterated / "DISPLT.DAT"));
    const auto tighter = zoltrun::result_blocks(read_file(tight / "DISPLT.DAT"));

    // Two passes a step, three in the first: the trace's test lines.
    int second = 0, third = 0, later = 0;
    for (const std::string& line : testsupport::lines_of(read_file(iterated / "work" / "Zolt_T3.deb"))) {
        if (line.starts_with(" ITERATION NO. =     2")) ++second;
        else if (line.starts_with(" ITERATION NO. =     3")) ++third;
        else if (line.starts_with(" ITERATION NO.")) ++later;
    }
    EXPECT_EQ(second, 60);  // every step but the last, a single pass
    EXPECT_EQ(third, 1);
    EXPECT_EQ(later, 0);

    ASSERT_EQ(one.size(), 5u);
    for (const auto& [time, field] : converged)
        EXPECT_LE(largest_difference(field, tighter.at(time)), 0.01 + 1e-9) << "block " << time;
    EXPECT_NEAR(one.at(1800.0).at(78), 61.76, 1e-9);
    EXPECT_NEAR(converged.at(1800.0).at(78), 61.32, 1e-9);
    EXPECT_NEAR(one.at(1800.0).at(163), 33.42, 1e-9);
    EXPECT_NEAR(converged.at(1800.0).at(163), 33.24, 1e-9);
    EXPECT_NEAR(largest_difference(one.at(1800.0), converged.at(1800.0)), 0.47, 1e-9);
    double largest = 0.0;
    for (const auto& [time, field] : one) largest = std::max(largest, largest_difference(field, converged.at(time)));
    EXPECT_NEAR(largest, 0.78, 1e-9);
    EXPECT_NEAR(largest_difference(one.at(270.0), converged.at(270.0)), 0.78, 1e-9);
}

}  // namespace
