// The 2D input reader RzoltT2 on the strip of four quadrilaterals in
// tests/reader/mistakes2d and variants of it: the 2D records of the card
// deck (node count and scale from the model file, nodes of 7 or 10 fields,
// elements of 7 or 15, marks by node number, boundary node chains, the
// one-value plot head), the 2D KEYDIM.TMP, the node-count limits, and how
// manual mode finds the project file through ControlT2.dat.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/io.h"
#include "reader/edition2d/rzolt_t2.h"
#include "reader/plot_requests.h"
#include "reader/reader_state.h"
#include "tests/reader/reader_fixture.h"

namespace {

using readertest::LineEdit;

const std::filesystem::path STRIP = std::filesystem::path(ZOLT_SOURCE_DIR) / "tests" / "reader" / "mistakes2d";
const std::vector<std::string> STRIP_FILES{"strip.prj", "strip.msh", "strip.mod", "strip.plt"};

// The strip's model without elements: card 5.1 of 0, no materials, no
// history elements.
const std::vector<LineEdit> WITHOUT_ELEMENTS{{"strip.mod", 15, "0"},        {"strip.mod", 16, "", true},
                                             {"strip.mod", 17, "", true}, {"strip.mod", 18, "", true},
                                             {"strip.mod", 19, "", true}, {"strip.mod", 20, "", true},
                                             {"strip.mod", 39, "0"},        {"strip.mod", 40, "", true}};

std::vector<LineEdit> with(std::vector<LineEdit> edits, const std::vector<LineEdit>& more) {
    edits.insert(edits.end(), more.begin(), more.end());
    return edits;
}

class Reader2D : public readertest::ReaderTest {
protected:
    void write_strip(const std::vector<LineEdit>& edits) const {
        readertest::copy_project(run, STRIP, STRIP_FILES, edits);
        run.write("TFNAME.TMP", "..\\strip.prj\n");
    }
    testsupport::RunResult run_reader(int mode = 0, std::string_view typed = {}) const {
        set_mode(mode);
        return testsupport::run_program("RzoltT2", run.work(), run.home(), typed);
    }
    std::vector<std::string> deck() const { return work_lines("MESSAGE.TMP"); }
    bool deck_holds(const std::string& line) const {
        const std::vector<std::string> lines = deck();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// The line of `lines` after the first one equal to `line`; empty when none.
std::string line_after(const std::vector<std::string>& lines, const std::string& line) {
    const auto at = std::find(lines.begin(), lines.end(), line);
    return at == lines.end() || at + 1 == lines.end() ? std::string() : *(at + 1);
}

TEST_F(Reader2D, TheStripWritesThe2DDeckAndDimensionFile) {
    set_status(1);
    write_strip({{"strip.mod", 13, "2.0 1.5"}});
    const testsupport::RunResult result = run_reader();
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(status(), 0);
    const std::vector<std::string> lines = deck();
    ASSERT_GE(lines.size(), 40u);
    // The node count of card 4.1 and the scale of card 4.2, then the nodes.
    EXPECT_EQ(lines[5], "   10");
    EXPECT_EQ(lines[6], " 0.20000E+01  0.15000E+01");
    EXPECT_EQ(lines[7], "    1     1     1  0.00000E+00  0.00000E+00  0.10000E+03  0.10000E+03");
    EXPECT_EQ(lines[16], "   10     0     0  0.10000E+00  0.10000E-01  0.00000E+00  0.10000E+01");
    EXPECT_EQ(lines[21], "      1     1     2     7     6     1     0");
    // The chain: its count, heading, header and nodes.
    EXPECT_EQ(lines[25], "    0");
    EXPECT_EQ(lines[26], "    0     0");
    EXPECT_EQ(lines[27], "    1");
    EXPECT_EQ(lines[28], "Cooled end");
    EXPECT_EQ(lines[29], "    1     1     1     2  0.10000E+02  0.20000E+02");
    EXPECT_EQ(lines[30], "    5    10");
    // Records of 2, 4, 3, 4, 4 and 3 counts: NMAT closes the third, the
    // chains close the fourth.
    EXPECT_EQ(testsupport::read_file(run.work() / "KEYDIM.TMP"),
              "           0           0\n"
              "          10           4           0           0\n"
              "           0           0           1\n"
              "           0           0           1           2\n"
              "           1           2           0           0\n"
              "           2           2           2\n");
}

TEST_F(Reader2D, AFluidSetIsOneRecord) {
    write_strip({{"strip.mod", 22, "1\nWater\n1 2.0E-6 4186.0 1000.0 500.0 0.01 0.031416"}});
    const testsupport::RunResult result = run_reader();
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(line_after(deck(), "Water"),
              "    1  0.20000E-05  0.41860E+04  0.10000E+04  0.50000E+03  0.10000E-01  0.31416E-01");
}

// The 2D banner's texts begin without the 3D texts' blank; the trace takes
// the 2D control and trace file names.
TEST_F(Reader2D, BannerAndTraceAreThe2DOnes) {
    write_strip({});
    run.write(run.data_dir() / "DEBUG" / "Rzolt_T2.dat", "2 100.0\n");
    run.write(run.data_dir() / "DEBUG" / "Rzolt_T3.dat", "2 100.0\n");
    const testsupport::RunResult result = run_reader();
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "   \n Program is running ... \n Please wait ... \n   \n   \n");
    EXPECT_FALSE(std::filesystem::exists(run.work() / "Rzolt_T3.deb"));
    const std::vector<std::string> trace = work_lines("Rzolt_T2.deb");
    ASSERT_GE(trace.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 4),
              (std::vector<std::string>{" Start Debugging ... ", " Pass   1.", " Pass   2.", " Pass   3."}));
    EXPECT_NE(std::find(trace.begin(), trace.end(), " Pass   4.04"), trace.end());  // the short node form
    EXPECT_EQ(trace.back(), " Pass  End ");
}

// In the same process as the 3D edition: the plot requests of the 2D
// edition write KEYDIM.TMP in the 2D layout at the head of every card 11.1,
// which holds NPTYPE alone.
TEST_F(Reader2D, PlotRequestsWriteThe2DDimensionFileInProcess) {
    rzolt::COUNTS.NUMNP = 7;
    rzolt::COUNTS.NCONT = 5;
    rzolt::COUNTS.NMAT = 2;
    rzolt::COUNTS.NPIPE = 1;
    rzolt::COUNTS.MAXNODP = 4;
    rzolt::COUNTS.NCVROW = 9;  // a 3D count the 2D layout leaves out
    rzolt::COUNTS.NCONV = 3;
    rzolt::COUNTS.MAXNODC = 12;
    run.write("TEMPPOST.TMP", "0\n0\n");
    platform::open_channel(rzolt::CH_CARDS, "TEMPPOST.TMP", platform::OpenMode::Old);
    platform::open_channel(rzolt::CH_DECK, "MESSAGE.TMP", platform::OpenMode::New);
    rzolt::READ_PLOT_REQUESTS(rzolt::edition2d::EDITION_T2);
    platform::close_channel(rzolt::CH_DECK);
    EXPECT_EQ(work_lines("MESSAGE.TMP").front(), "    0");
    EXPECT_EQ(testsupport::read_file(run.work() / "KEYDIM.TMP"),
              "           0           0\n"
              "           7           5           0           0\n"
              "           0           0           2\n"
              "           1           4           3          12\n"
              "           0           0           0           0\n"
              "           0           0           0\n");
}

// The mesh header's node count is read and not used.
TEST_F(Reader2D, Card41CountsTheNodesWhateverTheMeshHeaderSays) {
    write_strip({{"strip.msh", 4, "99 7 0 0"}});
    const testsupport::RunResult result = run_reader();
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(testsupport::lines_of(testsupport::read_file(run.work() / "KEYDIM.TMP"))[1],
              "          10           4           0           0");
}

// Long node cards of 10 fields take IDF from field 4, x and y from fields 9
// and 10, T from InitialTemp.dat and CF 1.0; long element cards of 15
// fields take MATNO and IDH from fields 10 and 11 and mark nothing.
TEST_F(Reader2D, LongCardsTakeTheirFieldsAndKeepANegativeIdh) {
    std::vector<LineEdit> edits;
    for (int node = 1; node <= 10; ++node) {
        const int column = (node - 1) % 5;
        const std::string y = node <= 5 ? "0.0" : "0.01";
        std::string card = std::to_string(node) + " 0 0 0 0 0 0 0 " + std::to_string(0.025 * column) + " " + y;
        if (node == 5) card = "5 1 0 2 0 0 0 0 1.5 2.5";
        edits.push_back({"strip.msh", 6 + node, card});
    }
    const char* elements[] = {"1 1 2 7 6 0 0 0 0 1 0 0 0 0 0", "2 2 3 8 7 0 0 0 0 1 0 0 0 0 0",
                              "3 3 4 9 8 0 0 0 0 1 0 0 0 0 0", "4 4 5 10 9 0 0 0 0 1 -3 0 0 0 0"};
    for (int element = 1; element <= 4; ++element) edits.push_back({"strip.msh", 18 + element, elements[element - 1]});
    edits.push_back({"strip.mod", 31, "3 2\n0.0 1.0 1.0 1.0\n1.0E9 1.0 1.0 1.0"});
    edits.push_back({"strip.mod", 32, "", true});
    edits.push_back({"strip.mod", 33, "", true});
    write_strip(edits);
    run.write(run.project() / "InitialTemp.dat", "20.5\n");

    const testsupport::RunResult result = run_reader();
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_TRUE(deck_holds("    5     1     2  0.15000E+01  0.25000E+01  0.20500E+02  0.10000E+01"));
    EXPECT_TRUE(deck_holds("    9     0     0  0.75000E-01  0.10000E-01  0.20500E+02  0.10000E+01"));
    EXPECT_TRUE(deck_holds("      4     4     5    10     9     1    -3"));
}

// A first node card of 8 or 9 fields chooses the long form: the initial
// temperature is looked up first (a broken InitialTemp.dat stops there),
// then the card is refused as a long card of 10 fields.
struct NineFields {
    const char* name;
    const char* initial_temp;
    int stop;
    std::string refusal;
};
void PrintTo(const NineFields& c, std::ostream* os) { *os << c.name; }
class FirstNodeCardOfNineFields : public Reader2D, public ::testing::WithParamInterface<NineFields> {};

TEST_P(FirstNodeCardOfNineFields, LooksUpTheInitialTemperatureThenRefusesTheCard) {
    const NineFields& c = GetParam();
    write_strip({{"strip.msh", 7, "1 1 1 0.0 0.0 0.0 0.0 100.0 100.0"}});
    run.write(run.project() / "InitialTemp.dat", c.initial_temp);
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, c.stop % 256) << result.err;
    EXPECT_EQ(status(), 1);
    const std::vector<std::string> shown = work_lines("MESSAGE.INP");
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[2], readertest::padded(c.refusal, 60));
}

INSTANTIATE_TEST_SUITE_P(
    Reader2D, FirstNodeCardOfNineFields,
    ::testing::Values(NineFields{"readable_initial_temperature", "20.0\n", 300,
                                 " Card Group No: 4.3         requires    10 data entry"},
                      NineFields{"initial_temperature_too_large", "1E39\n", 100,
                                 "  InitialTemp.dat: TEMPERATURE NOT A NUMBER OR TOO LARGE"}),
    [](const ::testing::TestParamInfo<NineFields>& info) { return std::string(info.param.name); });

// A short element card with a negative IDH marks its nodes by their numbers,
// whatever the order of the node cards: the second pass writes them held,
// following the time function of the mark.
TEST_F(Reader2D, AShortElementMarksItsNodesByNumber) {
    std::string nodes;
    for (int node = 13; node >= 1; --node)
        nodes += std::to_string(node) + " 0 0 " + std::to_string(0.01 * node) + " 0.0 0.0 1.0\n";
    run.write(run.project() / "strip.msh",
              "Strip mesh\nNUMNP\n13 4 0 0\nNode cards\nN ID IDF X Y T CF\n" + nodes +
                  "Element cards\nNEL I J K L MATNO IDH\n1 1 2 7 6 1 0\n2 2 3 8 7 1 0\n3 3 4 9 8 1 0\n"
                  "4 11 12 13 0 2 -3\n");
    readertest::copy_project(run, STRIP, {"strip.prj", "strip.mod", "strip.plt"},
                             {{"strip.mod", 11, "13"},
                              {"strip.mod", 17, "2"},
                              {"strip.mod", 20, "1 0 50.0 500.0 7800.0 0.0 0.0 0.0\nCopper\n"
                                                "2 0 400.0 385.0 8900.0 0.0 0.0 0.0"},
                              {"strip.mod", 29, "4 9"},
                              {"strip.mod", 31, "3 2\n0.0 1.0 1.0 1.0\n1.0E9 1.0 1.0 1.0"},
                              {"strip.mod", 32, "", true},
                              {"strip.mod", 33, "", true}});
    run.write("TFNAME.TMP", "..\\strip.prj\n");

    const testsupport::RunResult result = run_reader();
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_TRUE(deck_holds("      4    11    12    13     0     2     0"));
    for (const char* held : {"   13     1     3  0.13000E+00", "   12     1     3  0.12000E+00",
                             "   11     1     3  0.11000E+00"})
        EXPECT_TRUE(deck_holds(std::string(held) + "  0.00000E+00  0.00000E+00  0.10000E+01")) << held;
    EXPECT_TRUE(deck_holds("   10     0     0  0.10000E+00  0.00000E+00  0.00000E+00  0.10000E+01"));
    // The deck was written anew in the second pass: one node-count record.
    const std::vector<std::string> lines = deck();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "   13"), 1);
}

// Chains of 5, 12 and 3 nodes: MAXNODC is 12, the 12 nodes take two lines,
// and a chain of 4 fields gets the multipliers 1.0 and 1.0 again.
TEST_F(Reader2D, ChainsGiveTheLongestChainToTheDimensionFile) {
    write_strip({{"strip.mod", 26,
                  "3\nFirst\n1 1 1 5 10.0 20.0\n1 2 3 4 5\nSecond\n-1 1 1 12\n1 2 3 4 5 10 9 8 7 6\n1 2\n"
                  "Third\n0 1 0 3 5.0\n6 7 8"},
                 {"strip.mod", 27, "", true},
                 {"strip.mod", 28, "", true},
                 {"strip.mod", 29, "", true}});
    const testsupport::RunResult result = run_reader();
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> lines = deck();
    EXPECT_EQ(line_after(lines, "Second"), "   -1     1     1    12  0.10000E+01  0.10000E+01");
    EXPECT_EQ(line_after(lines, "   -1     1     1    12  0.10000E+01  0.10000E+01"),
              "    1     2     3     4     5    10     9     8     7     6");
    EXPECT_EQ(line_after(lines, "    1     2     3     4     5    10     9     8     7     6"), "    1     2");
    EXPECT_EQ(line_after(lines, "Third"), "    0     1     0     3  0.50000E+01  0.10000E+01");
    EXPECT_EQ(testsupport::lines_of(testsupport::read_file(run.work() / "KEYDIM.TMP"))[3],
              "           0           0           3          12");
}

// A chain of no nodes still takes its list's line, and writes it empty.
TEST_F(Reader2D, AChainOfNoNodesTakesOneLine) {
    write_strip({{"strip.mod", 26, "2\nEmpty\n1 1 1 0\n "}});  // a blank line for the list
    const testsupport::RunResult result = run_reader();
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> lines = deck();
    EXPECT_EQ(line_after(lines, "Empty"), "    1     1     1     0  0.10000E+01  0.10000E+01");
    EXPECT_EQ(line_after(lines, "    1     1     1     0  0.10000E+01  0.10000E+01"), "");
    EXPECT_EQ(line_after(lines, ""), "Cooled end");
    EXPECT_EQ(testsupport::lines_of(testsupport::read_file(run.work() / "KEYDIM.TMP"))[3],
              "           0           0           2           2");
}

// Card 11.1 holds NPTYPE alone; a contour request (2) is written as 6.
TEST_F(Reader2D, AContourRequestHeadIsWrittenAsSix) {
    write_strip({{"strip.plt", 2, "2"}});
    const testsupport::RunResult result = run_reader();
    EXPECT_NE(result.exit_status, 0);  // the request's cards are missing
    const std::vector<std::string> lines = deck();
    const auto plot_head = std::find(lines.begin(), lines.end(), " 0.10000E+03  0.20000E+03");
    ASSERT_NE(plot_head, lines.end());
    ASSERT_NE(plot_head + 1, lines.end());
    EXPECT_EQ(*(plot_head + 1), "    6");
}

// Without elements there are no materials and no element cards.
TEST_F(Reader2D, NoElementsNoMaterials) {
    write_strip(WITHOUT_ELEMENTS);
    const testsupport::RunResult result = run_reader();
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> keydim = testsupport::lines_of(testsupport::read_file(run.work() / "KEYDIM.TMP"));
    ASSERT_EQ(keydim.size(), 6u);
    EXPECT_EQ(keydim[1], "          10           0           0           0");
    EXPECT_EQ(keydim[2], "           0           0           0");
    EXPECT_FALSE(deck_holds("Steel"));
}

// The node limit: 99990 nodes pass, 99991 stop before any node card.
TEST_F(Reader2D, NinetyNineThousandNineHundredNinetyNodesPass) {
    std::string nodes;
    for (int node = 1; node <= 99990; ++node) nodes += std::to_string(node) + " 0 0 0.0 0.0 0.0 1.0\n";
    run.write(run.project() / "strip.msh", "Strip mesh\nNUMNP\n0 0 0 0\nNode cards\nN\n" + nodes + "Element cards\nNEL\n");
    readertest::copy_project(run, STRIP, {"strip.prj", "strip.mod", "strip.plt"},
                             with({{"strip.mod", 11, "99990"}}, WITHOUT_ELEMENTS));
    run.write("TFNAME.TMP", "..\\strip.prj\n");
    const testsupport::RunResult result = run_reader();
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(testsupport::lines_of(testsupport::read_file(run.work() / "KEYDIM.TMP"))[1],
              "       99990           0           0           0");
}

TEST_F(Reader2D, NinetyNineThousandNineHundredNinetyOneNodesStopAtCard41) {
    set_status(0);
    write_strip({{"strip.mod", 11, "99991"}});
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 100) << result.err;
    EXPECT_EQ(status(), 1);
    const std::vector<std::string> lines = deck();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], " ************* ERROR IN THE USER INPUT **************");
    EXPECT_EQ(lines[lines.size() - 2], "  MAX. NUMBER OF NODES IS LIMITED TO 99990");
    EXPECT_EQ(lines.back(), "  IN ..\\strip.mod, LINE 11");
    EXPECT_FALSE(deck_holds(" 0.10000E+01  0.00000E+00"));  // no scale record, no node card read
}

// Manual mode: ControlT2.dat in the project directory, else in the program
// folder, holding 1 makes ..\TRUX.DAT the project file without a prompt;
// front-end mode never looks at it.
struct ControlCase {
    const char* name;
    const char* in_project;  // ..\ControlT2.dat, nullptr for none
    const char* in_program;  // C:\ZOLT\ZOLTT2\PROGRAM\ControlT2.dat, nullptr for none
    int mode;
    bool prompt;  // the name is asked for
};
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }
class ControlFile : public Reader2D, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlFile, DecidesWhereTheProjectNameComesFrom) {
    const ControlCase& c = GetParam();
    write_strip({});
    if (c.in_project) run.write(run.project() / "ControlT2.dat", c.in_project);
    if (c.in_program) run.write(run.home() / "ZOLTT2" / "PROGRAM" / "ControlT2.dat", c.in_program);
    // TRUX.DAT is the strip's project file only where a prompt is not expected.
    if (c.mode == 1 && !c.prompt) {
        run.write(run.project() / "TRUX.DAT", testsupport::read_file(STRIP / "strip.prj"));
        std::filesystem::remove(run.project() / "strip.prj");
    }
    const testsupport::RunResult result = run_reader(c.mode, c.prompt ? "..\\strip.prj\n" : "");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(result.out.find("Type input  file name") != std::string::npos, c.prompt) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Reader2D, ControlFile,
    ::testing::Values(ControlCase{"project_switch_1", "1\n", nullptr, 1, false},
                      ControlCase{"program_folder_switch_1", nullptr, "1\n", 1, false},
                      ControlCase{"project_0_before_program_folder_1", "0\n", "1\n", 1, true},
                      ControlCase{"project_1_before_program_folder_0", "1\n", "0\n", 1, false},
                      ControlCase{"switch_2", "2\n", nullptr, 1, true},
                      ControlCase{"no_control_file", nullptr, nullptr, 1, true},
                      ControlCase{"front_end_mode_ignores_it", "1\n", "1\n", 0, false}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

// A control file without a readable integer ends the run on the file
// layer's path, leaving status 1.
TEST_F(Reader2D, AnUnreadableControlFileEndsTheRun) {
    set_status(0);
    write_strip({});
    run.write(run.project() / "ControlT2.dat", "yes\n");
    const testsupport::RunResult result = run_reader(1);
    EXPECT_EQ(result.exit_status, 2) << result.err;
    EXPECT_EQ(status(), 1);
    EXPECT_NE(result.err.find("ControlT2.dat"), std::string::npos) << result.err;
}

}  // namespace
