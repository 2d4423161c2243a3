// The road of a run: the error block reaching the front end or the console,
// the checkpoint trace, the second model pass and a normal end.
#include "reader/run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/project_files.h"
#include "tests/reader/reader_fixture.h"

namespace {

using readertest::padded;
using readertest::ReaderTest;

// A small project: the project file in the working directory (named bare in
// TFNAME.TMP) and in the project directory (named bare at the prompt), the
// user files in the project directory.  The model is one hexahedron.
std::string cube_mesh(int idh) {
    // The header " 8 1 0 0" gives the node count first, as the second-pass test shows with " 5 0 0
    // 0" read back as NUMNP 5. The element card lists nodes 5 to 8 and then 1 to 4, with material
    // 1 and `idh` as its last field. With idh -3, the tests expect every node record in the deck
    // to carry codes 1 and 3 and multiplier 1.0.
    return "* mesh of one cube\nMESH OF A CUBE\nHEADER\n 8 1 0 0\n"
           "NODE CARDS\nNODE ID IDF X Y Z T CF\n"
           "1 0 0 0.0 0.0 0.0 20.0 0.0\n"
           "2 0 0 1.0 0.0 0.0 20.0 0.0\n"
           "3 0 0 1.0 1.0 0.0 20.0 0.0\n"
           "4 0 0 0.0 1.0 0.0 20.0 0.0\n"
           "* top face\n"
           "5 0 0 0.0 0.0 1.0 20.0 0.0\n"
           "6 0 0 1.0 0.0 1.0 20.0 0.0\n"
           "7 0 0 1.0 1.0 1.0 20.0 0.0\n"
           "8 0 0 0.0 1.0 1.0 20.0 0.0\n"
           "ELEMENT CARDS\nNEL I1 I2 I3 I4 I5 I6 I7 I8 MAT IDH\n"
           "1 5 6 7 8 1 2 3 4 1 " +
           std::to_string(idh) + "\n";
}

// The model has 22 lines with its "* model" comment and 21 without it, which the normal-end test
// counts in TT55.TMP. MARKED_MODEL replaces the "0 0" that follows the three "0" cards with "3 2"
// and the table rows.
const std::string CUBE_MODEL =
    "* model\nCUBE IN A FURNACE\n1 0 0 0\n10 1\n1\n0 60.0\n"
    "1\n1\nSTEEL\n1 0 45.0 460.0 7800.0 0.0 0.0 0.0\n"
    "0\n0\n0\n0 0\n0 0\n"
    "1\n1\n1\n2\n1 8\n2\n60.0 600.0\n";

class RunTest : public ReaderTest {
protected:
    // TFNAME.TMP ends its name with "\r\n", yet front-end mode still finds proj.prj. post.dat asks
    // for no plots of any kind, so cube_deck expects the default history requests.
    void write_project(const std::string& model_cards, const std::string& mesh = cube_mesh(0)) const {
        const std::string project = "* project\nMESH\nmesh.dat\nMODEL\nmodel.dat\nPLOTS\npost.dat\n";
        run.write("TFNAME.TMP", "proj.prj\r\n");
        run.write("proj.prj", project);
        run.write(run.project() / "proj.prj", project);
        run.write(run.project() / "mesh.dat", mesh);
        run.write(run.project() / "model.dat", model_cards);
        run.write(run.project() / "post.dat", "* plots\n0\n* x-y plots\n0\n");
    }
    // `input` is fed to the program's standard input; only the manual-mode test passes a name this
    // way.
    testsupport::RunResult run_reader(std::string_view input = {}) const {
        return testsupport::run_program("RzoltT3", run.work(), run.home(), input);
    }
};

// The same model with three time functions, which a mark of -3 names.
const std::string TABLE_ROWS = "0.0 1.0 1.0 1.0\n1.0E9 1.0 1.0 1.0\n";
// This differs from CUBE_MODEL only in the "3 2" card and its two four-value rows. cube_deck
// echoes these when `time_table` is set.
const std::string MARKED_MODEL =
    "* model\nCUBE IN A FURNACE\n1 0 0 0\n10 1\n1\n0 60.0\n"
    "1\n1\nSTEEL\n1 0 45.0 460.0 7800.0 0.0 0.0 0.0\n"
    "0\n0\n0\n3 2\n" + TABLE_ROWS + "0 0\n"
    "1\n1\n1\n2\n1 8\n2\n60.0 600.0\n";

const std::string GOOD_HEAD = CUBE_MODEL;
const std::string BAD_CARD_2_1 = "* model\nBAR IN A FURNACE\n1 2 3\n";

// These are the eight lines the reader writes for that error. MESSAGE.TMP holds them as they
// stand. MESSAGE.INP and the console hold each one padded to 60 columns.
const std::vector<std::string> BLOCK = {
    " ************* ERROR IN THE USER INPUT **************",
    " Card Group No: 2.1         requires     5 data entry",
    " But user input contains     3 data ",
    " Please check the following listing of input data   ",
    " IN ..\\model.dat, LINE 3",
    " -----",
    " 1 2 3",
    " -----",
};

// The program ends with code 300. The process exit status keeps only its low byte, so the test
// expects 300 % 256 = 44. RZOLT.DAT then holds status 1.
TEST_F(RunTest, FrontEndModeGetsTheEightLinesInMessageInp) {
    set_mode(0);
    set_status(0);
    write_project(BAD_CARD_2_1);
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 300 % 256);
    EXPECT_EQ(status(), 1);

    // The first record of MESSAGE.INP is the line count, right-aligned in 12 columns.
    std::vector<std::string> expected = {"           8"};
    for (const std::string& line : BLOCK) expected.push_back(padded(line, 60));
    EXPECT_EQ(work_lines("MESSAGE.INP"), expected);

    // The deck holds the title and then the block.
    std::vector<std::string> deck = {"BAR IN A FURNACE"};
    deck.insert(deck.end(), BLOCK.begin(), BLOCK.end());
    EXPECT_EQ(work_lines("MESSAGE.TMP"), deck);
}

TEST_F(RunTest, ManualModeAsksForTheNameAndShowsTheBlockOnTheConsole) {
    set_mode(1);
    set_status(0);
    write_project(BAD_CARD_2_1);
    // This overwrites TFNAME.TMP with a name that does not exist. If manual mode read that file,
    // the run could not reach the card error.
    run.write("TFNAME.TMP", "missing.prj\n");  // not read in manual mode
    const testsupport::RunResult result = run_reader("proj.prj\n");
    EXPECT_EQ(result.exit_status, 300 % 256);
    EXPECT_EQ(status(), 1);
    EXPECT_TRUE(work_lines("MESSAGE.INP").empty());

    std::string block;
    for (const std::string& line : BLOCK) block += padded(line, 60) + "\n";
    // The banner is one blank and 24 more, two message lines, and two lines of three blanks. The
    // same text is the entire console output of a normal end.
    const std::string banner =
        " " + std::string(24, ' ') + "\n  Program is running ... \n  Please wait ... \n   \n   \n";
    const std::string prompt = " Type input  file name : ";
    ASSERT_EQ(result.out.substr(0, banner.size() + prompt.size()), banner + prompt) << result.out;
    std::string shown = result.out.substr(banner.size() + prompt.size());
    // The console may or may not echo a line end after the typed name, so one leading newline is
    // dropped before the block is compared.
    if (!shown.empty() && shown.front() == '\n') shown.erase(0, 1);
    EXPECT_EQ(shown, block);
}

// No status is written here, so RZOLT.DAT starts out missing. The block still appears on the
// console, and MESSAGE.INP stays empty.
TEST_F(RunTest, ModeTwoTakesTheNameFromTfnameButShowsErrorsOnTheConsole) {
    set_mode(2);
    write_project(BAD_CARD_2_1);
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 300 % 256);
    EXPECT_EQ(result.out.find("Type input"), std::string::npos);
    EXPECT_NE(result.out.find(padded(BLOCK[1], 60)), std::string::npos) << result.out;
    EXPECT_TRUE(work_lines("MESSAGE.INP").empty());
}

// "1 3.0" sets trace level 1 and stop value 3. The trace holds its start line and checkpoints 1 to
// 3, and the run still ends with exit status 0 and RZOLT status 0.
TEST_F(RunTest, TraceWithStopValue3EndsAtCheckpoint3) {
    set_mode(0);
    set_status(1);
    write_project(MARKED_MODEL, cube_mesh(-3));  // a second pass writes nothing more
    run.write(run.data_dir() / "DEBUG" / "Rzolt_T3.dat", "1 3.0\n");
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(work_lines("Rzolt_T3.deb"),
              (std::vector<std::string>{" Start Debugging ... ", " Pass   1.", " Pass   2.", " Pass   3."}));
}

// A stop value of 100 is never reached, so the trace runs to the end and closes with " Pass  End
// ".
TEST_F(RunTest, TraceOpenAtTheEndGetsItsLastLine) {
    set_mode(0);
    write_project(GOOD_HEAD);
    run.write(run.data_dir() / "DEBUG" / "Rzolt_T3.dat", "2 100.0\n");
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> trace = work_lines("Rzolt_T3.deb");
    ASSERT_GE(trace.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 4),
              (std::vector<std::string>{" Start Debugging ... ", " Pass   1.", " Pass   2.", " Pass   3."}));
    EXPECT_EQ(trace.back(), " Pass  End ");
}

TEST_F(RunTest, LevelZeroWritesNoTrace) {
    set_mode(0);
    write_project(GOOD_HEAD);
    run.write(run.data_dir() / "DEBUG" / "Rzolt_T3.dat", "0 100.0\n");
    EXPECT_EQ(run_reader().exit_status, 0);
    EXPECT_FALSE(std::filesystem::exists(run.work() / "Rzolt_T3.deb"));
}

// TT55.TMP, TEMPMESH.TMP and TEMPPOST.TMP stay in the working directory after the run, while
// T77.TMP must be gone.
TEST_F(RunTest, NormalEndWritesStatus0AndLeavesTheScratchFiles) {
    set_mode(0);
    set_status(1);
    write_project(GOOD_HEAD);
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(result.out, " " + std::string(24, ' ') + "\n  Program is running ... \n  Please wait ... \n   \n   \n");
    for (const char* scratch : {"TT55.TMP", "TEMPMESH.TMP", "TEMPPOST.TMP"})
        EXPECT_TRUE(std::filesystem::exists(run.work() / scratch)) << scratch;
    EXPECT_FALSE(std::filesystem::exists(run.work() / "T77.TMP"));
    EXPECT_EQ(work_lines("TT55.TMP").size(), 21u);  // the model without its comment line
}

// ---- The second model pass -------------------------------------------------------

TEST_F(ReaderTest, SecondPassStartsTheDeckAnewAndRereadsTheMeshHeader) {
    // Channel 104 is the mesh scratch file, 5 the deck and 6 the message file. READ_MESH_HEADER
    // stops after the header, so the next record read is "NODES". The reads that follow move both
    // files on before the second pass starts.
    run.write("TEMPMESH.TMP", "MESH\nHEADER\n 5 0 0 0\nNODES\n");
    run.write("TT55.TMP", "TITLE\nCARD\n");
    platform::open_channel(104, "TEMPMESH.TMP", platform::OpenMode::Old);
    rzolt::READ_MESH_HEADER(104);
    std::string line;
    ASSERT_EQ(platform::try_read_record(104, line), platform::IoStatus::Ok);
    platform::open_channel(5, "TT55.TMP", platform::OpenMode::Old);
    ASSERT_EQ(platform::try_read_record(5, line), platform::IoStatus::Ok);
    ASSERT_EQ(platform::try_read_record(5, line), platform::IoStatus::Ok);
    platform::open_channel(6, "MESSAGE.TMP", platform::OpenMode::New);
    for (const char* record : {"first pass 1", "first pass 2", "first pass 3"}) platform::write_list(6, record);

    // NUMNP is cleared so that a 5 afterwards can only come from rereading the header.
    rzolt::MESHHD.NUMNP = 0;
    // The expectations below show three effects. Channel 104 is back just after the header,
    // channel 5 is back at its first record, and channel 6 is emptied of the first-pass records.
    rzolt::START_SECOND_PASS();
    EXPECT_EQ(rzolt::MESHHD.NUMNP, 5);
    ASSERT_EQ(platform::try_read_record(104, line), platform::IoStatus::Ok);
    EXPECT_EQ(line, "NODES");
    ASSERT_EQ(platform::try_read_record(5, line), platform::IoStatus::Ok);
    EXPECT_EQ(line, "TITLE");

    // write_list puts a leading blank before the text, as the expected " second pass" shows.
    platform::write_list(6, "second pass");
    platform::close_channel(6);
    EXPECT_EQ(work_lines("MESSAGE.TMP"), (std::vector<std::string>{" second pass"}));
}

}  // namespace

namespace {

// The card deck of the cube model; `id`, `idf` and `cf` are the node codes
// and multiplier every node record carries.
std::vector<std::string> cube_deck(const std::string& codes, const std::string& cf, bool time_table = false) {
    const char* coordinates[] = {
        "  0.00000E+00  0.00000E+00  0.00000E+00", "  0.10000E+01  0.00000E+00  0.00000E+00",
        "  0.10000E+01  0.10000E+01  0.00000E+00", "  0.00000E+00  0.10000E+01  0.00000E+00",
        "  0.00000E+00  0.00000E+00  0.10000E+01", "  0.10000E+01  0.00000E+00  0.10000E+01",
        "  0.10000E+01  0.10000E+01  0.10000E+01", "  0.00000E+00  0.10000E+01  0.10000E+01",
    };
    std::vector<std::string> deck = {
        "CUBE IN A FURNACE",
        "    1     0     0     0     0",
        "   10     1     1     1  0.10000E-02     0     0  0.10000E+01",
        "    1  0.10000E+01",
        "    0  0.60000E+02",
        "    8",
        " 0.10000E+01  0.00000E+00",
    };
    // The node number follows four blanks, which gives the five columns of the other integers only
    // because nodes 1 to 8 have one digit. The temperature field 20 and `cf` follow the
    // coordinates.
    for (int node = 1; node <= 8; ++node)
        deck.push_back("    " + std::to_string(node) + codes + coordinates[node - 1] + "  0.20000E+02  " + cf);
    const std::vector<std::string> rest = {
        "    1",
        "    1",
        "STEEL",
        "    1     0  0.45000E+02  0.46000E+03  0.78000E+04  0.00000E+00  0.00000E+00  0.00000E+00",
        "      1     5     6     7     8     1     2     3     4     1     0",
        "    0",
        "    0     0",
        "    0",
    };
    deck.insert(deck.end(), rest.begin(), rest.end());
    // With `time_table` set, the deck holds the "3 2" card and the two echoed rows of TABLE_ROWS;
    // otherwise it holds "0 0".
    if (time_table) {
        deck.insert(deck.end(), {"    3     2", " 0.00000E+00  0.10000E+01  0.10000E+01  0.10000E+01",
                                 " 0.10000E+10  0.10000E+01  0.10000E+01  0.10000E+01"});
    } else {
        deck.push_back("    0     0");
    }
    const std::vector<std::string> lists = {
        "    0     0",
        "    1",
        "    1",
        "    1",
        "    2",
        "    1     8",
        "    2",
        " 0.60000E+02  0.60000E+03",
        // No mesh or contour plot; no x-y plot either, so the default requests
        // for element 1 and nodes 1 and 8 follow.
        "    0     1     2",
    };
    deck.insert(deck.end(), lists.begin(), lists.end());
    // Every history request repeats this record, with 0.10000E+31 as its upper value.
    const std::string count_record = "    1     0  0.00000E+00  0.10000E+31  0.00000E+00";
    const std::vector<std::string> titles = {"SI UNITS", " Time (sec)", " Temperature (o C)"};
    // The element request is followed by the unit title from UNIT.DAT and the axis titles for
    // seconds and degrees Celsius.
    const std::vector<std::string> element_request = {"    1", "    0", count_record, "    1", "    1", "    1    31",
                                                      " 0.10000E+01  0.10000E+01  0.10000E+01"};
    deck.insert(deck.end(), element_request.begin(), element_request.end());
    deck.insert(deck.end(), titles.begin(), titles.end());
    // Nodes 1 and 8 each get a request of the same form, each followed by the same titles.
    for (const char* node : {"    1", "    8"}) {
        const std::vector<std::string> node_request = {
            "    2", "    0", count_record, node, "    1", "    1    31",
            " 0.10000E+01  0.10000E+01  0.10000E+01  0.10000E+01     0  0.00000E+00"};
        deck.insert(deck.end(), node_request.begin(), node_request.end());
        deck.insert(deck.end(), titles.begin(), titles.end());
    }
    // A final zero record closes the deck.
    deck.push_back("    0");
    return deck;
}

TEST_F(RunTest, WithoutMarksTheModelIsReadOnce) {
    set_mode(0);
    write_project(CUBE_MODEL, cube_mesh(0));
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(work_lines("MESSAGE.TMP"), cube_deck("     0     0", "0.00000E+00"));
    // These are six records of 12-column integers. The second one holds the 8 nodes and 1 element
    // of the mesh header.
    EXPECT_EQ(work_lines("KEYDIM.TMP"),
              (std::vector<std::string>{"           0           0", "           8           1           0           0",
                                        "           0           0", "           1           0           0           0",
                                        "           0           0           0           0",
                                        "           1           2           2"}));
}

TEST_F(RunTest, MarkedNodesMakeASecondPassWhoseRecordsAloneStayInTheDeck) {
    set_mode(0);
    write_project(MARKED_MODEL, cube_mesh(-3));
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // START_SECOND_PASS empties MESSAGE.TMP, so only the second pass's node records remain. They
    // carry codes 1 and 3 and multiplier 1.0.
    EXPECT_EQ(work_lines("MESSAGE.TMP"), cube_deck("     1     3", "0.10000E+01", true));
}

}  // namespace
