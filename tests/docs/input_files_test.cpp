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

}  // namespace
