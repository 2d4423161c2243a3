// A whole 2D run from the user's files: the strip of four quadrilaterals in
// tests/reader/mistakes2d, held at 100 C at x = 0 and cooled at x = 0.1 by a
// convection chain (h = 10, ambient 20 C), runs through RzoltT2, KurvoT2i and
// ZoltT2i to its steady state.  Along the strip the temperature then falls
// linearly, by the heat flow q = (100 - 20) / (L/k + 1/h) over the
// conduction resistance, which the bilinear elements hold exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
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

}  // namespace
