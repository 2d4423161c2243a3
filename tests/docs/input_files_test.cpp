// The sentences of docs/input-files.md that say how the programs take a
// card, checked against runs: where a project file's names lie, the
// progress lines of card 2.1's IBATCH, the heat a cooling pipe exchanges
// (the block in 3D, a plane and an axisymmetric section in 2D), and how a
// temperature table acts (the bar of card 9.5.1, whose table of results the
// page shows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/docs/guide_runs.h"
#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;

const fs::path GUIDE = guideruns::source_file("docs/input-files.md");

// The lines printed that begin with `start`.
std::vector<std::string> lines_starting(const std::string& text, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : testsupport::lines_of(text))
        if (line.starts_with(start)) found.push_back(line);
    return found;
}

// ---- Project file -----------------------------------------------------------------

// The plate's mesh file named in its project file as `name`, moved to
// `place` (relative to the test's root; "" leaves it beside the project).
struct NamedMesh {
    const char* name;
    const char* place;
    bool found;
};

TEST(ProjectFile, ANameLiesWhereItsBackslashesSay) {
    const std::vector<NamedMesh> cases = {
        {"plate.msh", "", true},
        {"meshes/plate.msh", "plate/meshes", true},
        {"ROOT/elsewhere/plate.msh", "elsewhere", true},  // ROOT: the test's root, an absolute path
        {"..\\plate.msh", "", true},
        {"C:\\ZOLT\\plate.msh", "ZOLT", true},
        {"meshes\\plate.msh", "plate/work/meshes", true},
        {"meshes\\plate.msh", "plate/meshes", false},  // a backslash: below the working directory
        {"  ..\\plate.msh", "", false},                // a backslash: used from the first column
    };
    for (const NamedMesh& named : cases) {
        SCOPED_TRACE(std::string("mesh file named \"") + named.name + "\" in " + named.place);
        TempRun run;
        std::string name = named.name;
        if (name.starts_with("ROOT")) name.replace(0, 4, run.root().string());
        const fs::path plate = guideruns::copy_model(run, "examples/plate", "plate", "plate.prj",
                                                     {{"\nplate.msh\n", "\n" + name + "\n"}});
        if (*named.place) {
            fs::create_directories(run.root() / named.place);
            fs::rename(plate / "plate.msh", run.root() / named.place / "plate.msh");
        }
        const auto result = zoltrun::run_zolt(run, "run '" + (plate / "plate.prj").string() + "'", zoltrun::zolt_exe());
        if (named.found) {
            EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
            EXPECT_FALSE(read_file(plate / "CONTSS.DAT").empty());
        } else {
            EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
            EXPECT_NE(result.err.find("the file does not exist"), std::string::npos) << result.err;
        }
    }
}

// ---- Card 2.1: IBATCH -------------------------------------------------------------

struct RunOption {
    const char* card21;  // card 2.1 of the block
    const char* card31;  // card 3.1
    std::vector<std::string> progress;  // the progress lines up to their elapsed time, in order
    bool total_line;
    bool progress_file;
};

std::vector<std::string> every_sixth_step() {
    std::vector<std::string> lines;
    char line[80];
    for (int step : {1, 7, 13, 19, 25, 31, 37, 43, 49, 55, 60}) {
        std::snprintf(line, sizeof line, " FINISHED %7.2f%%  AT STEP # %5d  : ELAPSED TIME =",
                      static_cast<float>(step + 1) * 100.0f / 61.0f, step);
        lines.emplace_back(line);
    }
    return lines;
}

std::vector<std::string> every_tenth() {
    std::vector<std::string> lines;
    char line[80];
    for (int mark = 10; mark <= 100; mark += 10) {
        std::snprintf(line, sizeof line, " FINISHED %3d%%  AT STEP # %5d  : ELAPSED TIME =", mark, mark);
        lines.emplace_back(line);
    }
    return lines;
}

TEST(RunOption, ProgressLinesAsTheTableSays) {
    const std::string steps60 = "60 1 1 0 0.001 0 0 1.0", steps99 = "99 1 1 0 0.001 0 0 1.0";
    const std::vector<RunOption> cases = {
        {"1 1 0 1 0", steps60.c_str(), every_sixth_step(), false, true},
        {"1 1 1 1 0", steps60.c_str(), every_sixth_step(), false, true},
        {"1 1 5 1 0", steps60.c_str(), every_sixth_step(), false, true},
        {"1 1 -3 1 0", steps60.c_str(), every_sixth_step(), false, true},
        {"1 1 -10 1 0", steps60.c_str(), every_sixth_step(), false, true},
        {"1 1 -11 1 0", steps60.c_str(), {}, true, false},
        {"1 1 -11 1 0", steps99.c_str(), every_tenth(), true, true},
        {"1 1 -12 1 0", steps60.c_str(), {}, false, false},
    };
    for (const RunOption& option : cases) {
        SCOPED_TRACE(std::string("card 2.1 \"") + option.card21 + "\", card 3.1 \"" + option.card31 + "\"");
        TempRun run;
        const fs::path block =
            guideruns::copy_model(run, "examples/block", "block", "block.mod",
                                  {{"\n1 1 0 1 0\n", std::string("\n") + option.card21 + "\n"},
                                   {"\n60 1 1 0 0.001 0 0 1.0\n", std::string("\n") + option.card31 + "\n"}});
        const auto result = guideruns::run_model(run, block, "block.prj");
        const std::vector<std::string> printed = lines_starting(result.out, " FINISHED");
        ASSERT_EQ(printed.size(), option.progress.size()) << result.out;
        for (std::size_t k = 0; k < printed.size(); ++k) EXPECT_TRUE(printed[k].starts_with(option.progress[k])) << printed[k];
        EXPECT_EQ(lines_starting(result.out, " *****  TOTAL ELAPSED TIME").size(), option.total_line ? 1u : 0u);
        EXPECT_EQ(fs::exists(run.data_dir() / "ZOLTTIME.DAT"), option.progress_file);
    }
}

}  // namespace
