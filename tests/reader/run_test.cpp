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
// user files in the project directory.
class RunTest : public ReaderTest {
protected:
    void write_project(const std::string& model_cards) const {
        const std::string project = "* project\nMESH\nmesh.dat\nMODEL\nmodel.dat\nPLOTS\npost.dat\n";
        run.write("TFNAME.TMP", "proj.prj\r\n");
        run.write("proj.prj", project);
        run.write(run.project() / "proj.prj", project);
        run.write(run.project() / "mesh.dat", "* mesh\nMESH OF A BAR\nHEADER\n 8 0 0 0\n");
        run.write(run.project() / "model.dat", model_cards);
        run.write(run.project() / "post.dat", "* plots\n0\n");
    }
    testsupport::RunResult run_reader(std::string_view input = {}) const {
        return testsupport::run_program("RzoltT3", run.work(), run.home(), input);
    }
};

const std::string GOOD_HEAD = "* model\nBAR IN A FURNACE\n1 2 3 4\n10 20\n1\n0 0.0\n";
const std::string BAD_CARD_2_1 = "* model\nBAR IN A FURNACE\n1 2 3\n";

const std::vector<std::string> BLOCK = {
    " ************* ERROR IN THE USER INPUT **************",
    " Card Group No: 2.1         requires     5 data entry",
    " But user input contains     3 data ",
    " Please check the following listing of input data   ",
    "",
    " -----",
    " 1 2 3",
    " -----",
};

TEST_F(RunTest, FrontEndModeGetsTheEightLinesInMessageInp) {
    set_mode(0);
    set_status(0);
    write_project(BAD_CARD_2_1);
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 300 % 256);
    EXPECT_EQ(status(), 1);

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
    run.write("TFNAME.TMP", "missing.prj\n");  // not read in manual mode
    const testsupport::RunResult result = run_reader("proj.prj\n");
    EXPECT_EQ(result.exit_status, 300 % 256);
    EXPECT_EQ(status(), 1);
    EXPECT_TRUE(work_lines("MESSAGE.INP").empty());

    std::string block;
    for (const std::string& line : BLOCK) block += padded(line, 60) + "\n";
    const std::string banner = " " + std::string(24, ' ') + "\n  Program is running ... \n  Please wait ... \n   \n   \n";
    const std::string prompt = " Type input  file name : ";
    ASSERT_EQ(result.out.substr(0, banner.size() + prompt.size()), banner + prompt) << result.out;
    std::string shown = result.out.substr(banner.size() + prompt.size());
    if (!shown.empty() && shown.front() == '\n') shown.erase(0, 1);
    EXPECT_EQ(shown, block);
}

TEST_F(RunTest, ModeTwoTakesTheNameFromTfnameButShowsErrorsOnTheConsole) {
    set_mode(2);
    write_project(BAD_CARD_2_1);
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 300 % 256);
    EXPECT_EQ(result.out.find("Type input"), std::string::npos);
    EXPECT_NE(result.out.find(padded(BLOCK[1], 60)), std::string::npos) << result.out;
    EXPECT_TRUE(work_lines("MESSAGE.INP").empty());
}

TEST_F(RunTest, TraceWithStopValue3EndsAtCheckpoint3) {
    set_mode(0);
    set_status(1);
    write_project(GOOD_HEAD);
    run.write(run.data_dir() / "DEBUG" / "Rzolt_T3.dat", "1 3.0\n");
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(work_lines("Rzolt_T3.deb"),
              (std::vector<std::string>{" Start Debugging ... ", " Pass   1.", " Pass   2.", " Pass   3."}));
}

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
    EXPECT_EQ(work_lines("TT55.TMP").size(), 5u);  // the model without its comment line
}

// ---- The second model pass -------------------------------------------------------

TEST_F(ReaderTest, SecondPassStartsTheDeckAnewAndRereadsTheMeshHeader) {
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

    rzolt::MESHHD.NUMNP = 0;
    rzolt::START_SECOND_PASS();
    EXPECT_EQ(rzolt::MESHHD.NUMNP, 5);
    ASSERT_EQ(platform::try_read_record(104, line), platform::IoStatus::Ok);
    EXPECT_EQ(line, "NODES");
    ASSERT_EQ(platform::try_read_record(5, line), platform::IoStatus::Ok);
    EXPECT_EQ(line, "TITLE");

    platform::write_list(6, "second pass");
    platform::close_channel(6);
    EXPECT_EQ(work_lines("MESSAGE.TMP"), (std::vector<std::string>{" second pass"}));
}

}  // namespace
