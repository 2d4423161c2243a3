// The reader's card deck and dimension file as the preprocessor takes them:
// a model with node marks, convection surfaces (one with a negative count)
// and a time-function table runs through RzoltT3 and then KurvoT3i, which
// reads the whole deck and writes the solver deck.
#include <gtest/gtest.h>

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
    "ELEMENTS\nHEADINGS\n1 1 2 3 4 5 6 7 8 1 -1\n";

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

}  // namespace
