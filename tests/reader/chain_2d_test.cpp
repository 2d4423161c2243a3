// A whole 2D run from the user's files: the strip of four quadrilaterals in
// tests/reader/mistakes2d, held at 100 C at x = 0 and cooled at x = 0.1 by a
// convection chain (h = 10, ambient 20 C), runs through RzoltT2, KurvoT2i and
// ZoltT2i to its steady state.  Along the strip the temperature then falls
// linearly, by the heat flow q = (100 - 20) / (L/k + 1/h) over the
// conduction resistance, which the bilinear elements hold exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/reader/reader_fixture.h"

namespace {

using readertest::ReaderTest;

const std::filesystem::path STRIP = std::filesystem::path(ZOLT_SOURCE_DIR) / "tests" / "reader" / "mistakes2d";

// The nodal temperatures of the last block of DISPLT.DAT, by node number.
std::vector<double> last_node_temperatures(const std::vector<std::string>& lines, int nodes) {
    std::vector<double> temperatures(static_cast<std::size_t>(nodes) + 1, NAN);
    for (const std::string& line : lines) {
        std::istringstream values(line);
        int node = 0;
        double temperature = 0.0, qx = 0.0, qy = 0.0, qz = 0.0;
        if (!(values >> node >> temperature >> qx >> qy >> qz) || node < 1 || node > nodes) continue;
        temperatures[static_cast<std::size_t>(node)] = temperature;
    }
    return temperatures;
}

TEST_F(ReaderTest, TheStripRunsFromItsCardsToItsSteadyState) {
    set_mode(0);
    // 200 steps of 5000 s: some 25 time constants of the strip.
    readertest::copy_project(run, STRIP, {"strip.prj", "strip.msh", "strip.mod", "strip.plt"},
                             {{"strip.mod", 5, "200 1 1 0 0.001 0 0 1.0"},
                              {"strip.mod", 9, "0 5000.0"},
                              {"strip.mod", 45, "1"},
                              {"strip.mod", 46, "1.0E6"}});
    run.write("TFNAME.TMP", "..\\strip.prj\n");
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T2.dat", "0 0 1\n");
    run.write(run.data_dir() / "PLTD1.TXT", "1\nPLOT FRAME\n");
    run.write(run.data_dir() / "PLTD2.TXT", "1\nEND OF FRAME\n");

    for (const char* program : {"RzoltT2", "KurvoT2i", "ZoltT2i"}) {
        const testsupport::RunResult result = testsupport::run_program(program, run.work(), run.home());
        ASSERT_EQ(result.exit_status, 0) << program << "\n" << result.out << result.err;
    }
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(testsupport::read_status(run.data_dir() / "KURVO.DAT"), 0);
    EXPECT_EQ(testsupport::read_status(run.data_dir() / "ZOLTMS.DAT"), 0);

    const double k = 50.0, h = 10.0, length = 0.1;
    const double q = (100.0 - 20.0) / (length / k + 1.0 / h);
    const std::vector<double> T =
        last_node_temperatures(testsupport::lines_of(testsupport::read_file(run.project() / "DISPLT.DAT")), 10);
    for (int node = 1; node <= 10; ++node) {
        const double x = 0.025 * ((node - 1) % 5);
        // DISPLT.DAT holds four significant digits.
        EXPECT_NEAR(T[static_cast<std::size_t>(node)], 100.0 - q * x / k, 0.006) << "node " << node;
    }
}

// RELAX reaches the solver in five digits through both decks: the last
// value below 2 they keep, and the least single-precision number above 0,
// which card 3.1 lets through, run through every program.
TEST_F(ReaderTest, RelaxationsAtTheEndsOfTheirRangeRunThroughEveryProgram) {
    set_mode(0);
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T2.dat", "0 0 1\n");
    run.write(run.data_dir() / "PLTD1.TXT", "1\nPLOT FRAME\n");
    run.write(run.data_dir() / "PLTD2.TXT", "1\nEND OF FRAME\n");
    run.write("TFNAME.TMP", "..\\strip.prj\n");
    for (const auto& [relax, held] : {std::pair{"1.99994", "0.19999E+01"}, std::pair{"1.4E-45", "0.14013E-44"}}) {
        readertest::copy_project(run, STRIP, {"strip.prj", "strip.msh", "strip.mod", "strip.plt"},
                                 {{"strip.mod", 5, std::string("20 1 1 0 0.001 0 0 ") + relax}});
        for (const char* program : {"RzoltT2", "KurvoT2i", "ZoltT2i"}) {
            const testsupport::RunResult result = testsupport::run_program(program, run.work(), run.home());
            ASSERT_EQ(result.exit_status, 0) << program << " with RELAX " << relax << "\n" << result.out << result.err;
        }
        EXPECT_EQ(testsupport::read_status(run.data_dir() / "ZOLTMS.DAT"), 0) << relax;
        const std::vector<std::string> deck = testsupport::lines_of(testsupport::read_file(run.work() / "ZOT2IP.DAT"));
        ASSERT_GE(deck.size(), 4u);
        EXPECT_NE(deck[3].find(held), std::string::npos) << deck[3];
    }
}

// The wall example turned about its inner face, x = 0, as an axisymmetric
// model: a concrete cylinder with a heating layer, every element's
// temperature, the histories, the heat-generation reports and, with
// Phase_Change_Info.inp, the frost record; every result file the 2D solver
// writes.  `axis_x` is the x of the three nodes on the axis (in mm, as the
// mesh is drawn).  Runs the three programs in `run`.
void run_the_cylinder(const testsupport::TempRun& run, const std::string& axis_x) {
    const std::filesystem::path examples = std::filesystem::path(ZOLT_SOURCE_DIR) / "examples";
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    run.write(run.data_dir() / "UNIT.DAT", readertest::UNIT_FILE);
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T2.dat", "0 0 1\n");
    run.write(run.data_dir() / "PLTD1.TXT", "1\nPLOT FRAME\n");
    run.write(run.data_dir() / "PLTD2.TXT", "1\nEND OF FRAME\n");
    readertest::copy_project(run, examples / "wall", {"wall.prj", "wall.msh", "wall.mod", "wall.plt"},
                             {{"wall.mod", 3, "0 1 0 1 0"},
                              {"wall.msh", 7, "1 0 0 " + axis_x + " 0.0 10.0 1.0"},
                              {"wall.msh", 8, "2 0 0 " + axis_x + " 50.0 10.0 1.0"},
                              {"wall.msh", 9, "3 0 0 " + axis_x + " 100.0 10.0 1.0"}});
    readertest::copy_project(run, examples / "frost", {"Phase_Change_Info.inp"}, {});
    run.write("TFNAME.TMP", "..\\wall.prj\n");
    for (const char* program : {"RzoltT2", "KurvoT2i", "ZoltT2i"}) {
        const testsupport::RunResult result = testsupport::run_program(program, run.work(), run.home());
        ASSERT_EQ(result.exit_status, 0) << program << " with x = " << axis_x << "\n" << result.out << result.err;
    }
    EXPECT_EQ(testsupport::read_status(run.data_dir() / "ZOLTMS.DAT"), 0) << axis_x;
}

// The files a run left in the project directory, by name, but the mesh.
std::map<std::string, std::string> project_files(const testsupport::TempRun& run) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(run.project())) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "wall.msh") files[name] = testsupport::read_file(entry.path());
    }
    return files;
}

// Axis nodes that a mesher wrote as cos and sin leave them, -1.837E-16 m
// (the mesh is in mm), lie on the axis: the model runs, and every file it
// writes holds what the model with its axis nodes at x = 0 writes, byte for
// byte.
TEST_F(ReaderTest, RoundingNoiseAboutTheAxisGivesTheResultsOfTheAxis) {
    run_the_cylinder(run, "0.0");
    const std::map<std::string, std::string> on_the_axis = project_files(run);
    for (const char* result : {"ELTEMP.DAT", "CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT", "THPWD.DAT",
                               "Phase_Change_Info.out"}) {
        ASSERT_TRUE(on_the_axis.contains(result)) << result;
        EXPECT_FALSE(on_the_axis.at(result).empty()) << result;
    }

    const testsupport::TempRun noisy;
    run_the_cylinder(noisy, "-1.8370E-13");
    const std::map<std::string, std::string> with_noise = project_files(noisy);
    ASSERT_EQ(with_noise.size(), on_the_axis.size());
    for (const auto& [name, contents] : on_the_axis) {
        ASSERT_TRUE(with_noise.contains(name)) << name;
        EXPECT_EQ(with_noise.at(name), contents) << name;
    }
    // The noise itself went through the decks: the models differ.
    EXPECT_NE(testsupport::read_file(noisy.work() / "ZOT2IP.DAT").find("-0.18370E-15"), std::string::npos);
}

}  // namespace
