// Whole runs of the 2D preprocessor KurvoT2i and its earlier builds on the
// plane deck of the test fixture: the solver deck ZOT2IP.DAT and the other
// files of pass 2, the memory modes, the scale record, numbering gaps, the
// switches and counts at their edges, the plot requests and the mesh listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/preprocessor/deck_fixture.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using kurvotest::TestDeck;
using testsupport::lines_of;
using testsupport::read_file;
using testsupport::read_status;
using testsupport::RunResult;
using testsupport::TempRun;

struct Setting {
    std::string memory = "0 0 1";  // Kurvo\Kurvo_T2.dat
    std::string debug_card;        // DEBUG\Kurvo_T2.dat, none when empty
    std::string program = "KurvoT2i";
};

RunResult run_kurvo2d(TempRun& run, const TestDeck& deck, const Setting& setting = {},
                      const std::string& dimensions = {}) {
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T2.dat", setting.memory + "\n");
    kurvotest::write_plot_settings(run.data_dir());
    if (!setting.debug_card.empty())
        run.write(run.data_dir() / "DEBUG" / "Kurvo_T2.dat", setting.debug_card + "\n");
    run.write("KEYDIM.TMP", dimensions.empty() ? deck.dimension_file() : dimensions);
    deck.write_deck("MESSAGE.TMP");
    return testsupport::run_program(setting.program, run.work(), run.home());
}

std::vector<std::string> work_lines(const TempRun& run, const std::string& file) {
    return lines_of(read_file(run.work() / file));
}

// The lines of `lines` from the one equal to `first` on, `count` of them.
std::vector<std::string> lines_from(const std::vector<std::string>& lines, const std::string& first,
                                    std::size_t count) {
    const auto at = std::find(lines.begin(), lines.end(), first);
    if (at == lines.end()) return {"<" + first + "> not found"};
    return {at, at + static_cast<std::ptrdiff_t>(std::min<std::size_t>(count, lines.end() - at))};
}

TEST(Kurvo2DRun, PlaneDeckGivesTheSolverDeckAndFilesOfPassTwo) {
    TempRun run;
    run.write(run.data_dir() / "KURVO.DAT", "1\n");
    TestDeck deck = TestDeck::plane();
    deck.card21 = {1, 0, 0, 1, 0};  // IPLANE 1
    const RunResult result = run_kurvo2d(run, deck, {.debug_card = "1 99 1"});
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 0);
    EXPECT_NE(result.out.find("\n Program is running ... \n Please wait ...  .....\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("END OF KURVO"), std::string::npos);

    // The input numbering kept (third value of the debug card): no JNT.
    const std::vector<std::string> deck_lines = work_lines(run, "ZOT2IP.DAT");
    const std::vector<std::string> head{
        "Two squares with a cooling pipe                             ",
        "    1     6     2     0     0     1",
        "   11     1     1     1",
        " 0.10000E-02     1     1  0.10000E+01",
        "    1",
        " 0.10000E+01 0.50000E+01",
        "    2",
        "    3     5",
        "    1     2     0     3     3",
        "    1     2     3",
        "    1     2     1     2",
        "    1     1  0.10000E+01  0.50000E+00",
        " 0.00000E+00",
        "    2",
        "  0.100000E+01  0.200000E+01",
        "    2     3     1",
        "      1      2",
        "      3      4      5",
        "    1     0     0  0.00000E+00  0.00000E+00  0.20000E+02  0.00000E+00",
    };
    ASSERT_GE(deck_lines.size(), head.size());
    for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(deck_lines[k], head[k]) << k;
    const std::vector<std::string> rest(deck_lines.begin() + 24, deck_lines.end());
    const std::vector<std::string> expected_rest{
        "    1     1     2     5     4     1     0",
        "    2     2     3     6     5     1     0",
        "    1     0  0.25000E+01  0.24000E+04  0.10000E+01  0.00000E+00  0.00000E+00  0.00000E+00",
        "    1  0.10000E+01  0.41800E+01  0.10000E+04  0.60000E+00  0.20000E-01  0.70000E+01",
        " 0.00000E+00  0.20000E+02",
        " 0.10000E+02  0.30000E+02",
        " 0.00000E+00  0.20000E+01  0.21000E+07",
        " 0.10000E+03  0.25000E+01  0.23000E+07",
        "    1     1     0     3  0.10000E+01",
        "      1      2      3",
        "    1     1     0     0  0.10000E+01",
        "",
        "    1     1     0     3  0.10000E+02  0.10000E+01",
        "      1      2      3",
        "    1     1     0     0  0.10000E+01  0.10000E+01",
        "",
        " 0.50000E+00",
        " 0.10000E+01",
        " 0.20000E+01",
    };
    EXPECT_EQ(rest, expected_rest);

    EXPECT_EQ(work_lines(run, "ELTYPE.DAT"), (std::vector<std::string>{" 1", " 1"}));
    EXPECT_EQ(work_lines(run, "TimeList.Dat"), (std::vector<std::string>{"    2", "  1.00000E+00", "  2.00000E+00"}));
    EXPECT_EQ(work_lines(run, "PLT3DI.DAT"),
              (std::vector<std::string>{"    1     6     2     0     0     1     0     0     1     1     3     2"}));
    const std::vector<std::string> xy = work_lines(run, "PLTXYI.DAT");
    ASSERT_EQ(xy.size(), 10u);
    EXPECT_EQ(xy[0], "    1     1     1");
    EXPECT_EQ(xy[1], "    2     6     0     0     0     0");
    EXPECT_EQ(xy[2], "   11     1");
    EXPECT_EQ(xy[6], "      3      4      5");

    const std::vector<std::string> listing = work_lines(run, "MeshFile.Mes");
    const std::vector<std::string> expected_listing{
        "Two squares with a cooling pipe                             ",
        "  NUMNP   NCONT   NBEAM   NTRUSS  ",
        "     6       2       0       0",
        "     NODAL COORDINATES ",
        "   NODE   ID  IDF            XC            YC             T            CF ",
        "      1    0    0  0.000000E+00  0.000000E+00  0.200000E+02  0.000000E+00",
        "      2    0    0  0.100000E+01  0.000000E+00  0.200000E+02  0.000000E+00",
        "      3    0    0  0.200000E+01  0.000000E+00  0.200000E+02  0.000000E+00",
        "      4    0    0  0.000000E+00  0.100000E+01  0.200000E+02  0.000000E+00",
        "      5    0    0  0.100000E+01  0.100000E+01  0.200000E+02  0.000000E+00",
        "      6    0    0  0.200000E+01  0.100000E+01  0.200000E+02  0.000000E+00",
        "    ELEMENT INDEX ",
        "    NEL      I      J      K      L MATNO IDH",
        "      1      1      2      5      4    1    0",
        "      2      2      3      6      5    1    0",
        "     0",
        "     0",
    };
    EXPECT_EQ(listing, expected_listing);
    EXPECT_TRUE(fs::exists(run.project() / "Plot2d.dat"));
}

}  // namespace
