// The reader's card deck and dimension file as the preprocessor takes them:
// a model with node marks, convection surfaces (one with a negative count)
// and a time-function table runs through RzoltT3 and then KurvoT3i, which
// reads the whole deck and writes the solver deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/reader/reader_fixture.h"

namespace {

using readertest::ReaderTest;

const std::string MESH =
    "MESH OF A CUBE\nHEADER\n 8 1 0 0\nNODES\nHEADINGS\n"
    "1 0 0 0.0 0.0 0.0 20.0 0.0\n2 0 0 1.0 0.0 0.0 20.0 0.0\n3 0 0 1.0 1.0 0.0 20.0 0.0\n"
    "4 0 0 0.0 1.0 0.0 20.0 0.0\n5 0 0 0.0 0.0 1.0 20.0 0.0\n6 0 0 1.0 0.0 1.0 20.0 0.0\n"
    "7 0 0 1.0 1.0 1.0 20.0 0.0\n8 0 0 0.0 1.0 1.0 20.0 0.0\n"
    "ELEMENTS\nHEADINGS\n1 5 6 7 8 1 2 3 4 1 -1\n";

const std::string MODEL =
    "CUBE IN A FURNACE\n1 0 0 0\n10 1\n1\n0 60.0\n"
    "1\n1\nSTEEL\n1 0 45.0 460.0 7800.0 0.0 0.0 0.0\n"
    "0\n0\n"
    "2\nNO SIDE\n1 1 0 1 -3\n10.0 0.0\n\nTOP SIDE\n1 1 0 2 1\n10.0 0.0\n1\n"
    "1 2\n0.0 20.0\n6000.0 300.0\n0 0\n"
    "1\n1\n1\n2\n1 8\n2\n60.0 600.0\n";

TEST_F(ReaderTest, ThePreprocessorReadsTheDeckAndWritesTheSolverDeck) {
    set_mode(0);
    const std::string project = "MESH\nmesh.dat\nMODEL\nmodel.dat\nPLOTS\npost.dat\n";
    run.write("TFNAME.TMP", "proj.prj\n");
    run.write("proj.prj", project);
    run.write(run.project() / "mesh.dat", MESH);
    run.write(run.project() / "model.dat", MODEL);
    run.write(run.project() / "post.dat", "0\n0\n");
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", "0 0 1\n");
    // The reader's default x-y requests and the preprocessor's plot-command
    // step read the unit system; the plot-command step reads the text blocks.
    run.write(run.data_dir() / "UNIT.DAT", "\n\n\n\nSI\n\n\n\n\n\n\n\n\n\n\n1 2 1 1 1\n");
    run.write(run.data_dir() / "PLTD1.TXT", "1\nPLOT FRAME\n");
    run.write(run.data_dir() / "PLTD2.TXT", "1\nEND OF FRAME\n");

    const testsupport::RunResult reader = testsupport::run_program("RzoltT3", run.work(), run.home());
    ASSERT_EQ(reader.exit_status, 0) << reader.err;
    ASSERT_EQ(status(), 0);

    const testsupport::RunResult preprocessor = testsupport::run_program("KurvoT3i", run.work(), run.home());
    EXPECT_EQ(preprocessor.exit_status, 0) << preprocessor.out << preprocessor.err;
    EXPECT_EQ(std::stoi(testsupport::read_file(run.data_dir() / "KURVO.DAT")), 0);
    EXPECT_TRUE(std::filesystem::exists(run.work() / "ZOT3IP.DAT"));
    EXPECT_TRUE(work_lines("MESSAGE.INP").empty());
}

// Every layout of the plot requests: a mesh plot with its own unit text, a
// contour plot, and x-y requests of types 1, 3, 9 and 12 with typed segments
// and free lists.
const std::string REQUESTS =
    "* card group 11\n"
    "1\nMESH OF THE CUBE\n3\n12\nMY UNIT TEXT IS LONG\n2\n1\n1 5 1 1\n"
    "2 1 2\nCONTOUR AT 60\n1\n1 0.5\n60.0\n7\n0.0 1 0 0 1.0 2.0\n0\n2\n1 8\n"
    "0\n"
    "* card group 12\n"
    "1\n0\n1\n1\n1\n1 31\n1.0 1.0\nELEMENT 1\nTIME\nTEMPERATURE\n"
    "3\n1\n1\n600.0\n1\n5\n1 0 1.0\n1\n2\n1 8\n2\n1 1 2\n0\n1.0 2.0 3.0\nPROFILE\nX\nY\n"
    "9\n60.0\n0\n1.0\n3\n1 -8 7\n1.0 2.0\nPROFILE AT 60\nX\nY\n"
    "12\n1\n60.0\n4\n2.0\n2\n1 -8\n0.5 2.0\nPROFILE AT 60 AGAIN\nX\nY\n"
    "0\n";

// The deck records of the plot requests, after the output times.
const std::vector<std::string> REQUEST_RECORDS = {
    // Mesh plot: its own unit text cut to 12 columns.
    "    1     1     2",
    "MESH OF THE CUBE",
    "    3",
    "   12",
    "MY UNIT TEXT",
    "    2",
    "    1",
    "    1     5     1     1",
    // Contour plot (type 6 in the deck), card 11.3.5 always 31; the group's end.
    "    6     1     2",
    "CONTOUR AT 60",
    "    1",
    "    1  0.50000E+00",
    " 0.60000E+02",
    "   31",
    " 0.00000E+00     1     0     0  0.10000E+01  0.20000E+01",
    "    0",
    "    2",
    "      1      8",
    "    0     1     2",
    // Type 1: class 1 with the element, a pair and the factors.
    "    1",
    "    0",
    "    1     0  0.00000E+00  0.10000E+31  0.00000E+00",
    "    1",
    "    1",
    "    1    31",
    " 0.10000E+01  0.10000E+01  0.10000E+01",
    "ELEMENT 1",
    "TIME",
    "TEMPERATURE",
    // Type 3: typed segments; the third factor is dropped.
    "    3",
    "    1",
    "    1",
    " 0.60000E+03",
    "    1",
    "    5",
    "    1     0  0.10000E+01",
    "    1",
    "    2",
    "      1      8",
    "    2",
    "    1     1     2",
    "    0",
    " 0.10000E+01  0.10000E+01  0.20000E+01",
    "PROFILE",
    "X",
    "Y",
    // Type 9: IPLOT 0, one time, the free list 1, -8, 7 as one range.
    "    3",
    "    0",
    "    1",
    " 0.60000E+02",
    "    0",
    "    1     0  0.10000E+01",
    "    2",
    "      1      7      2",
    "    0",
    " 0.10000E+01  0.10000E+01  0.20000E+01",
    "PROFILE AT 60",
    "X",
    "Y",
    // Type 12: the list 1, -8 takes the step 1; class 4 factors; the end.
    "    4",
    "    1",
    "    1",
    " 0.60000E+02",
    "    1",
    "    4",
    "    1     0  0.20000E+01",
    "    2",
    "      1      1      8",
    "    0",
    " 0.50000E+00  0.10000E+01  0.10000E+01     0  0.00000E+00  0.20000E+01",
    "PROFILE AT 60 AGAIN",
    "X",
    "Y",
    "    0",
};

TEST_F(ReaderTest, EveryPlotRequestLayoutReachesThePlotFiles) {
    set_mode(0);
    run.write("TFNAME.TMP", "proj.prj\n");
    run.write("proj.prj", "MESH\nmesh.dat\nMODEL\nmodel.dat\nPLOTS\npost.dat\n");
    run.write(run.project() / "mesh.dat", MESH);
    run.write(run.project() / "model.dat", MODEL);
    run.write(run.project() / "post.dat", REQUESTS);
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", "0 0 1\n");
    run.write(run.data_dir() / "PLTD1.TXT", "1\nPLOT FRAME\n");
    run.write(run.data_dir() / "PLTD2.TXT", "1\nEND OF FRAME\n");

    const testsupport::RunResult reader = testsupport::run_program("RzoltT3", run.work(), run.home());
    ASSERT_EQ(reader.exit_status, 0) << reader.err;
    ASSERT_EQ(status(), 0);
    const std::vector<std::string> deck = work_lines("MESSAGE.TMP");
    const auto times = std::find(deck.begin(), deck.end(), " 0.60000E+02  0.60000E+03");
    ASSERT_NE(times, deck.end());
    const std::vector<std::string> requests(times + 1, deck.end());
    EXPECT_EQ(requests, REQUEST_RECORDS);
    EXPECT_EQ(work_lines("PLOTI.DAT"), (std::vector<std::string>{"    1     1     1     1    -1     0     1     1"}));

    const testsupport::RunResult preprocessor = testsupport::run_program("KurvoT3i", run.work(), run.home());
    EXPECT_EQ(preprocessor.exit_status, 0) << preprocessor.out << preprocessor.err;
    EXPECT_EQ(std::stoi(testsupport::read_file(run.data_dir() / "KURVO.DAT")), 0);
    EXPECT_TRUE(work_lines("MESSAGE.INP").empty());
    // Two plot blocks, then the closing block's banner.
    EXPECT_NE(testsupport::read_file(run.project() / "Plot2d.dat").find("PLOT NO:   3"), std::string::npos);
    // PLTXYI.DAT ends with the x-y requests as they stand in the deck.
    const auto group_12 = std::find(requests.begin(), requests.end(), "    0     1     2");
    ASSERT_NE(group_12, requests.end());
    const std::vector<std::string> xy(group_12 + 1, requests.end());
    std::vector<std::string> copied = work_lines("PLTXYI.DAT");
    ASSERT_GE(copied.size(), xy.size());
    copied.erase(copied.begin(), copied.end() - static_cast<std::ptrdiff_t>(xy.size()));
    for (std::string& line : copied) line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(copied, xy);
}

}  // namespace
