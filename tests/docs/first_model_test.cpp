// The tutorial of docs/first-model.md, followed as a reader would: the files
// the page shows are the files of examples/plate, the box-mesh script makes
// the mesh the page uses, the run ends with status 0 in all three programs,
// and the plate's temperatures agree with the page's hand calculation of a
// lumped body.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;

const fs::path SOURCE_DIR = ZOLT_SOURCE_DIR;
const fs::path PAGE = SOURCE_DIR / "docs" / "first-model.md";
const fs::path EXAMPLE = SOURCE_DIR / "examples" / "plate";
constexpr const char* MESH_COMMAND = "python3 make_box.py plate 0.1 0.1 0.02 2 2 8 20";

// The plate of the page: aluminium 20 mm thick, 1000 W/m2 into its underside,
// h = 10 W/(m2 K) to air at 20 C on top, starting at 20 C, steps of 60 s.
constexpr double FLUX = 1000.0, FILM = 10.0, AIR = 20.0, THICKNESS = 0.02;
constexpr double CONDUCTIVITY = 200.0, CAPACITY = 2700.0 * 900.0, STEP = 60.0;

// The lumped body: T(t) = T_air + q/h (1 - exp(-t/tau)), tau = rho c L / h.
double lumped_plate(double t) {
    const double tau = CAPACITY * THICKNESS / FILM;
    return AIR + FLUX / FILM * (1.0 - std::exp(-t / tau));
}

// The blocks of THDIS.DAT: time, then node and temperature lines.
std::map<double, std::map<int, double>> node_histories(const std::string& text) {
    std::map<double, std::map<int, double>> records;
    double time = -1.0;
    for (const std::string& line : testsupport::lines_of(text)) {
        std::istringstream in(line);
        double first = 0.0, second = 0.0;
        if (!(in >> first)) continue;
        if (in >> second)
            records[time][static_cast<int>(first)] = second;
        else
            time = first;
    }
    return records;
}

TEST(FirstModel, PageShowsTheExampleFilesAsTheyAre) {
    const std::string page = read_file(PAGE);
    ASSERT_FALSE(page.empty()) << PAGE;
    EXPECT_NE(page.find(MESH_COMMAND), std::string::npos) << "the page's mesh command";

    // Each file the page shows in full stands under a marker
    // <!-- file: examples/plate/NAME --> and a fenced block.
    const std::regex shown(R"(<!-- file: (examples/plate/[A-Za-z_.]+) -->\s*```[a-z]*\n([\s\S]*?)```)");
    int files = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), shown); it != std::sregex_iterator(); ++it) {
        ++files;
        EXPECT_EQ((*it)[2].str(), read_file(SOURCE_DIR / (*it)[1].str())) << (*it)[1].str();
    }
    EXPECT_GE(files, 3) << "the project, model and plot-request files";
}

TEST(FirstModel, RunsAsThePageSaysAndAgreesWithTheHandCalculation) {
    TempRun run;
    for (const char* file : {"plate.prj", "plate.mod", "plate.plt", "make_box.py"})
        fs::copy_file(EXAMPLE / file, run.project() / file);

    // The mesh comes from the box script, as the page makes it.
    const std::string command = "cd '" + run.project().string() + "' && " + MESH_COMMAND + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(read_file(run.project() / "plate.msh"), read_file(EXAMPLE / "plate.msh"));
    EXPECT_EQ(read_file(run.project() / "plate.faces"), read_file(EXAMPLE / "plate.faces"));

    const auto result =
        zoltrun::run_zolt(run, "run '" + (run.project() / "plate.prj").string() + "'", zoltrun::zolt_exe());
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    for (const char* status_file : {"RZOLT.DAT", "KURVO.DAT", "ZOLTMS.DAT"})
        EXPECT_EQ(testsupport::read_status(run.data_dir() / status_file), 0) << status_file;

    // A block or record labelled t holds the field after the step before t.
    const auto elements = zoltrun::result_blocks(read_file(run.project() / "CONTSS.DAT"));
    ASSERT_EQ(elements.size(), 3u);
    for (const auto& [time, temperatures] : elements) {
        ASSERT_EQ(temperatures.size(), 32u) << "at " << time;
        for (const auto& [element, temperature] : temperatures)
            EXPECT_NEAR(temperature, lumped_plate(time - STEP), 0.3) << "element " << element << " at " << time;
    }

    const auto histories = node_histories(read_file(run.project() / "THDIS.DAT"));
    ASSERT_EQ(histories.size(), 61u);
    for (const auto& [time, temperatures] : histories) {
        ASSERT_EQ(temperatures.size(), 2u) << "at " << time;
        const double heated = temperatures.at(5), cooled = temperatures.at(77);
        EXPECT_NEAR(heated, lumped_plate(time - STEP), 0.3) << "node 5 at " << time;
        // Across the plate the temperature falls by less than q L / k.
        EXPECT_GE(heated, cooled) << "at " << time;
        EXPECT_LE(heated - cooled, FLUX * THICKNESS / CONDUCTIVITY + 0.01) << "at " << time;
    }
}

}  // namespace
