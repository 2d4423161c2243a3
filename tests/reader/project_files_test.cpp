// The project file: names put into the project directory by FILEPATH, the
// three names read by FILETYPE with the comment-free copies and the mesh
// header, and the early end of a project or mesh file.
#include "reader/project_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/run.h"
#include "tests/reader/reader_fixture.h"

namespace {

using readertest::padded;
using readertest::ReaderTest;
using readertest::run_to_end;

// One FILEPATH case: the test's name, the name given and the name expected back.
struct PathCase {
    const char* name;
    std::string given;
    // The expected name is padded with blanks to 132 columns before it is compared, so a case can
    // give it unpadded.
    std::string result;  // before padding to 132 columns
};

// Puts the backslash at the given 1-based column: column 30 gives 29 'd's, then "\mesh.dat". The
// cases show that a backslash up to column 30 keeps the name as it is, and one at column 31 gets
// "..\" put in front.
std::string backslash_at(int column) {
    std::string name(static_cast<std::size_t>(column - 1), 'd');
    return name + "\\mesh.dat";
}

// gtest prints a failing case by its name and not by its fields.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class FilepathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(FilepathTest, PutsBareNamesIntoTheProjectDirectory) {
    std::string name = GetParam().given;
    // FILEPATH changes the string in place, so the test keeps a copy and does not change
    // GetParam().
    rzolt::FILEPATH(name);
    EXPECT_EQ(name, padded(GetParam().result, 132));
}

// The 130-column case comes back as "..\" and 129 'm's, 132 columns in all, so the name's last
// column is lost. A blank name gives "..\" alone.
INSTANTIATE_TEST_SUITE_P(
    Names, FilepathTest,
    ::testing::Values(PathCase{"bare_name", "mesh.dat", "..\\mesh.dat"},
                      PathCase{"backslash_at_column_3", "C:\\RUN\\mesh.dat", "C:\\RUN\\mesh.dat"},
                      PathCase{"backslash_at_column_30", backslash_at(30), backslash_at(30)},
                      PathCase{"backslash_at_column_31", backslash_at(31), "..\\" + backslash_at(31)},
                      PathCase{"leading_blanks_dropped", "    mesh.dat", "..\\mesh.dat"},
                      PathCase{"leading_blanks_kept_with_a_path", "  ..\\mesh.dat", "  ..\\mesh.dat"},
                      PathCase{"name_of_130_columns", std::string(130, 'm'), "..\\" + std::string(129, 'm')},
                      PathCase{"blank_name", "", "..\\"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, FiletypeReadsTheNamesCopiesTheFilesAndReadsTheMeshHeader) {
    // Lines starting with '*' are left out of the copy, so after the two headings and the counts
    // the next record is NODES.
    run.write(run.project() / "mesh.dat", "* mesh\nMESH HEADING\n* more\nSECOND HEADING\n 12 3 4 5\nNODES\n");
    run.write(run.project() / "post.dat", "* plots\n0\n");
    // The leading blanks and the "\r" around "mesh.dat" are dropped, and its line is read as the
    // name even though a comment line comes between it and its heading. "not read" lies past the
    // third name.
    run.write("proj.prj",
              "* a project\n"
              "MESH FILE\n"
              "* the name follows\n"
              "   mesh.dat\r\n"
              "MODEL FILE\n"
              "C:\\model.dat\n"
              "PLOT FILE\n"
              "post.dat\n"
              "not read\n");
    // FILETYPE reads the project file from a channel the caller has already opened.
    platform::open_channel(4, "proj.prj", platform::OpenMode::Old);
    // Channel 104 holds the mesh copy. 103, 105 and 106 are checked to be closed again afterwards.
    rzolt::FILETYPE(4, 103, 104, 105, 106);

    EXPECT_EQ(rzolt::FILES.mesh, padded("..\\mesh.dat", 132));
    EXPECT_EQ(rzolt::FILES.model, padded("C:\\model.dat", 132));
    EXPECT_EQ(rzolt::FILES.post, padded("..\\post.dat", 132));
    // NUMNP is the first of the four counts " 12 3 4 5".
    EXPECT_EQ(rzolt::MESHHD.NUMNP, 12);
    EXPECT_FALSE(platform::channel_open(4));
    EXPECT_FALSE(platform::channel_open(103));
    EXPECT_FALSE(platform::channel_open(105));
    EXPECT_FALSE(platform::channel_open(106));

    // The mesh copy stays open after its header.
    std::string next;
    ASSERT_EQ(platform::try_read_record(104, next), platform::IoStatus::Ok);
    EXPECT_EQ(next, padded("NODES", 132));
    // The plot-request copy is TEMPPOST.TMP, which has lost its comment line.
    EXPECT_EQ(work_lines("TEMPPOST.TMP"), (std::vector<std::string>{padded("0", 132)}));
}

// ---- Early ends: stop code 1111 with status 1 ----------------------------------------

struct EarlyEndCase {
    const char* name;
    std::string project;
    std::string mesh;
    std::string refusal;  // the line after the error header
    std::string place;    // the file at its end
    int stop = 1111;
    std::vector<std::string> more = {};  // the lines after the place
};

void PrintTo(const EarlyEndCase& c, std::ostream* os) { *os << c.name; }

class EarlyEndTest : public ReaderTest, public ::testing::WithParamInterface<EarlyEndCase> {};

// Both editions: the front end gets the block in MESSAGE.INP, saying which
// file ended before what (the mesh header's counts end as a card would).
TEST_P(EarlyEndTest, EndsWithItsStopStatus1AndTheBlock) {
    const EarlyEndCase& c = GetParam();
    // Both readers run in turn on freshly written files, with mode and status reset to 0 before
    // each run.
    for (const char* reader : {"RzoltT3", "RzoltT2"}) {
        set_mode(0);
        set_status(0);
        // TFNAME.TMP gives the reader the name of its project file.
        run.write("TFNAME.TMP", "proj.prj\n");
        run.write("proj.prj", c.project);
        run.write(run.project() / "mesh.dat", c.mesh);
        run.write(run.project() / "model.dat", "TITLE\n");
        run.write(run.project() / "post.dat", "0\n");

        const testsupport::RunResult result = testsupport::run_program(reader, run.work(), run.home());
        EXPECT_EQ(result.exit_status, c.stop % 256) << reader;
        if (c.stop > 255) {
            EXPECT_NE(result.err.find("STOP " + std::to_string(c.stop)), std::string::npos) << result.err;
        }
        // The shared status is set to 1, where it was reset to 0 before the run.
        EXPECT_EQ(status(), 1) << reader;
        // The first line is the number of message lines, right-aligned in 12 columns: 3 plus the
        // extra lines. One extra line gives "           4".
        std::vector<std::string> expected = {"           " + std::to_string(3 + c.more.size()),
                                             padded(" ************* ERROR IN THE USER INPUT **************", 60),
                                             padded(c.refusal, 60), padded(c.place, 60)};
        for (const std::string& line : c.more) expected.push_back(padded(line, 60));
        // The block is always nine lines, made up with blank lines of 60 columns. With one extra
        // line, four blank lines follow.
        expected.resize(9, std::string(60, ' '));
        EXPECT_EQ(work_lines("MESSAGE.INP"), expected) << reader;
    }
}

// These headings are worded differently from those of the FILETYPE test, and the names are still
// found.
const std::string THREE_PAIRS = "MESH\nmesh.dat\nMODEL\nmodel.dat\nPLOTS\npost.dat\n";

INSTANTIATE_TEST_SUITE_P(
    Files, EarlyEndTest,
    ::testing::Values(EarlyEndCase{"project_with_two_pairs", "* only two\nMESH\nmesh.dat\nMODEL\nmodel.dat\n",
                                   "M1\nM2\n 1 0 0 0\n",
                                   "  THE PROJECT FILE ENDS BEFORE THE PLOT-REQUEST FILE NAME",
                                   "  IN proj.prj, AT ITS END"},
                      EarlyEndCase{"project_ending_after_a_heading", "MESH\nmesh.dat\nMODEL\n* x\n",
                                   "M1\nM2\n 1 0 0 0\n", "  THE PROJECT FILE ENDS BEFORE THE MODEL FILE NAME",
                                   "  IN proj.prj, AT ITS END"},
                      EarlyEndCase{"mesh_of_one_line", THREE_PAIRS, "M1\n",
                                   "  THE MESH FILE ENDS WITHIN ITS TWO HEADING LINES",
                                   "  IN ..\\mesh.dat, AT ITS END"},
                      EarlyEndCase{"mesh_of_its_headings_only",
                                   THREE_PAIRS,
                                   "M1\nM2\n",
                                   "  CARD GROUP MESH HEADER: THE FILE ENDS BEFORE ITS COUNTS",
                                   "  IN ..\\mesh.dat, AT ITS END",
                                   100,
                                   {"  TWO HEADING LINES, THEN FOUR WHOLE NUMBERS, NODES FIRST"}}),
    [](const ::testing::TestParamInfo<EarlyEndCase>& info) { return std::string(info.param.name); });

// With the mesh and model files missing, the run ends with a nonzero exit status, stderr naming
// mesh.dat, and status 1.
TEST_F(ReaderTest, AMissingUserFileEndsThroughTheFileLayerWithStatus1) {
    set_mode(0);
    set_status(0);
    run.write("TFNAME.TMP", "proj.prj\n");
    run.write("proj.prj", THREE_PAIRS);
    run.write(run.project() / "post.dat", "0\n");

    const testsupport::RunResult result = testsupport::run_program("RzoltT3", run.work(), run.home());
    EXPECT_NE(result.exit_status, 0);
    EXPECT_NE(result.err.find("mesh.dat"), std::string::npos) << result.err;
    EXPECT_EQ(status(), 1);
}

}  // namespace
