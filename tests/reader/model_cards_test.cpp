// The model cards of a run: the node and element forms, the initial
// temperature, the node marks, the limits and value checks, the function
// tables, the convection rows and the dimension file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/reader/reader_fixture.h"

namespace {

using readertest::ReaderTest;

// A model of `elements` cards with one material, built from its parts.
struct Model {
    std::string head = "TEST MODEL\n1 0 0 0\n10 1\n1\n0 60.0\n";
    std::string elements = "1\n1\nSTEEL\n1 0 45.0 460.0 7800.0 0.0 0.0 0.0\n";
    // The fourth and fifth lines are table cards with counts of zero. A table card gives the
    // function count and then the row count, and each row holds a time plus one value per
    // function: "3 2" below is followed by two rows of four values.
    std::string group9 = "0\n0\n0\n0 0\n0 0\n";
    std::string group10 = "1\n0\n0\n0\n";
    std::string text() const { return head + elements + group9 + group10; }
};

// A mesh of the given node cards and element cards after its header.
std::string mesh(int numnp, const std::vector<std::string>& nodes, const std::vector<std::string>& elements) {
    std::string text = "MESH\nHEADER\n " + std::to_string(numnp) + " 1 0 0\nNODES\nHEADINGS\n";
    for (const std::string& node : nodes) text += node + "\n";
    text += "ELEMENTS\nHEADINGS\n";
    for (const std::string& element : elements) text += element + "\n";
    return text;
}

// Builds eight-field node cards for the numbers in `order`, kept in that order: the number, two
// zero integers, three zero coordinates, 20.0 and 0.0.
std::vector<std::string> short_nodes(const std::vector<int>& order) {
    std::vector<std::string> cards;
    for (int node : order) cards.push_back(std::to_string(node) + " 0 0 0.0 0.0 0.0 20.0 0.0");
    return cards;
}
// Eight nodes numbered 1 to 8 and one element naming all eight, then 1 and 0 in its tenth and
// eleventh fields. A negative eleventh field marks the element's nodes, as the marks test shows
// with -5.
const std::vector<std::string> CUBE_NODES = short_nodes({1, 2, 3, 4, 5, 6, 7, 8});
const std::vector<std::string> CUBE_ELEMENT = {"1 1 2 3 4 5 6 7 8 1 0"};

class ModelTest : public ReaderTest {
protected:
    // Rewrites every input file on each call, so a test may write extra files such as
    // InitialTemp.dat beforehand. The project file is written both by a bare name and under the
    // project directory, and TFNAME.TMP names it. Mode 1 also feeds the project name on standard
    // input, which the manual-mode table case relies on; other modes pass no input.
    testsupport::RunResult run_model(const Model& model, const std::string& mesh_text, int mode = 0) const {
        set_mode(mode);
        // Pairs each keyword with the data file it names.
        const std::string project = "MESH\nmesh.dat\nMODEL\nmodel.dat\nPLOTS\npost.dat\n";
        run.write("TFNAME.TMP", "proj.prj\n");
        run.write("proj.prj", project);
        run.write(run.project() / "proj.prj", project);
        run.write(run.project() / "mesh.dat", mesh_text);
        run.write(run.project() / "model.dat", model.text());
        run.write(run.project() / "post.dat", "0\n0\n");
        return testsupport::run_program("RzoltT3", run.work(), run.home(), mode == 1 ? "proj.prj\n" : "");
    }
    // The records written to MESSAGE.TMP, one string per line. Integers are echoed in fields of
    // width 5 and reals in E format of width 12.
    std::vector<std::string> deck() const { return work_lines("MESSAGE.TMP"); }
    // The deck records that follow the first record equal to `marker`.
    std::vector<std::string> after(const std::string& marker, std::size_t count) const {
        const std::vector<std::string> lines = deck();
        // Only the first match counts, so a marker must be a record that no earlier record equals.
        auto at = std::find(lines.begin(), lines.end(), marker);
        // A missing marker yields one line naming it, so the comparison fails with a readable
        // value instead of reading past the end.
        if (at == lines.end()) return {"(no record " + marker + ")"};
        ++at;
        // Clips the count to the records left. A marker on the last record gives an empty result,
        // and asking for 9 records with 5 left gives 5.
        return std::vector<std::string>(at, at + std::min<std::ptrdiff_t>(count, lines.end() - at));
    }
    // Node records follow the first record holding 1.0 and 0.0. The count of 9 covers the nine
    // nodes of the marks test; smaller meshes are clipped by after.
    std::vector<std::string> node_records() const { return after(" 0.10000E+01  0.00000E+00", 9); }
    // The two lines that a stop with code 100 shows; the message is written
    // free-format, so it stands after one blank.
    // A refusal of a card value shows a third line, the card's place.
    void expect_stop_100(const testsupport::RunResult& result, const std::string& message,
                         const std::string& place = {}) const {
        // The status must read 1 besides the exit code 100. Callers set it to 0 first, so the
        // change made by the run is seen.
        EXPECT_EQ(result.exit_status, 100) << result.err;
        EXPECT_EQ(status(), 1);
        const std::vector<std::string> shown = work_lines("MESSAGE.INP");
        // MESSAGE.INP must hold nine lines, each padded to 60 columns. Its first line counts those
        // that carry text: 2 without a place and 3 with one.
        ASSERT_EQ(shown.size(), 9u);
        EXPECT_EQ(shown[0], place.empty() ? "           2" : "           3");
        if (!place.empty()) {
            EXPECT_EQ(shown[3], readertest::padded(" " + place, 60));
        }
        EXPECT_EQ(shown[1], readertest::padded(" ************* ERROR IN THE USER INPUT **************", 60));
        EXPECT_EQ(shown[2], readertest::padded(" " + message, 60));
    }
};

// ---- Run control: presets, ranges, check nodes, time-step values -------------------

TEST_F(ModelTest, RunControlCardsWithTheirListsAndAnEmptyTimeStepList) {
    Model model;
    // Card 3.1 gives all eight values and the header card gives a fifth value of 7. A blank line
    // follows the 0 count, two pairs of reals follow the 2, and the three check nodes are split
    // over two lines. The deck joins the three nodes into one record, writes the lone 1 with a
    // second value of 1.0, and ends with the mesh's node count, 8.
    model.head = "HEAD\n1 0 0 0 7\n10 2 5 1 0.01 1 1 0.5\n1\n-1 60.0\n0\n\n2\n1 5\n6 9\n3\n1 2\n8\n";
    const testsupport::RunResult result = run_model(model, mesh(8, CUBE_NODES, CUBE_ELEMENT));
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> lines = deck();
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin(), lines.begin() + 13),
        (std::vector<std::string>{"HEAD", "    1     0     0     0     7",
                                  "   10     2     5     1  0.10000E-01     1     1  0.50000E+00", "    1  0.10000E+01",
                                  "   -1  0.60000E+02", "    0", "", "    2", " 0.10000E+01  0.50000E+01",
                                  " 0.60000E+01  0.90000E+01", "    3", "    1     2     8", "    8"}));
}

TEST_F(ModelTest, NegativeSwitchesOfCard31AreWrittenAndOpenNothing) {
    Model model;
    // Card 3.1 gives only seven values, the sixth and seventh negative. The deck keeps -1 and -2
    // as given, fills the missing eighth value with 1.0, and writes the header card with a fifth
    // value of 0.
    model.head = "HEAD\n1 0 0 0\n10 1 1 1 0.001 -1 -2\n1\n0 60.0\n";
    const testsupport::RunResult result = run_model(model, mesh(8, CUBE_NODES, CUBE_ELEMENT));
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(after("HEAD", 5),
              (std::vector<std::string>{"    1     0     0     0     0",
                                        "   10     1     1     1  0.10000E-02    -1    -2  0.10000E+01",
                                        "    1  0.10000E+01", "    0  0.60000E+02", "    8"}));
}

// ---- Node forms and the initial temperature ----------------------------------

struct InitialTempCase {
    const char* name;
    const char* project_file;  // contents of ..\InitialTemp.dat, or null
    const char* program_file;  // contents of the program folder's file, or null
    const char* temperature;   // as the node records carry it
};
// Lets gtest name a failing case by its name field instead of dumping its bytes.
void PrintTo(const InitialTempCase& c, std::ostream* os) { *os << c.name; }

class InitialTempTest : public ModelTest, public ::testing::WithParamInterface<InitialTempCase> {};

TEST_P(InitialTempTest, LongNodeCardsTakeItFromTheProjectThenTheProgramFolder) {
    const InitialTempCase& c = GetParam();
    // A null field leaves that file unwritten. The program_folder case therefore has no project
    // file, and the neither case has no file at all.
    if (c.project_file) run.write(run.project() / "InitialTemp.dat", c.project_file);
    if (c.program_file) run.write(run.home() / "ZOLTT3" / "PROGRAM" / "InitialTemp.dat", c.program_file);
    // Long node cards carry sixteen fields. A record takes the number, the second field, the fifth
    // field as the time function and the last three as coordinates, so node 1's 9s are dropped.
    // The temperature and 1.0 follow.
    const std::vector<std::string> nodes = {"1 0 9 9 3 9 9 9 9 9 9 9 9 0.5 1.5 2.5",
                                            "2 1 9 9 0 9 9 9 9 9 9 9 9 1.0 0.0 0.0"};
    // A long element card of sixteen fields, with -4 as its eleventh value.
    const std::string element = "1 1 2 1 1 1 1 1 1 1 -4 0 0 0 0 0";
    Model model;  // the node's time function 3 stands in the table
    model.group9 = "0\n0\n0\n3 2\n0.0 1.0 1.0 1.0\n1.0E9 1.0 1.0 1.0\n0 0\n";
    const testsupport::RunResult result = run_model(model, mesh(2, nodes, {element}));
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(after(" 0.10000E+01  0.00000E+00", 2),
              (std::vector<std::string>{"    1     0     3  0.50000E+00  0.15000E+01  0.25000E+01  " +
                                            std::string(c.temperature) + "  0.10000E+01",
                                        "    2     1     0  0.10000E+01  0.00000E+00  0.00000E+00  " +
                                            std::string(c.temperature) + "  0.10000E+01"}));
    // Long element cards keep a negative eleventh value and mark nothing.
    EXPECT_EQ(after("STEEL", 2)[1], "      1     1     2     1     1     1     1     1     1     1    -4");
}

// A project file wins over the program folder's file (55 over 33). The program folder's file is
// used when the project has none, and with neither file the temperature is 0.
INSTANTIATE_TEST_SUITE_P(Places, InitialTempTest,
                         ::testing::Values(InitialTempCase{"project_directory", "55.0\n", "33.0\n", "0.55000E+02"},
                                           InitialTempCase{"program_folder", nullptr, "33.0\n", "0.33000E+02"},
                                           InitialTempCase{"neither", nullptr, nullptr, "0.00000E+00"}),
                         [](const ::testing::TestParamInfo<InitialTempCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Node marks -------------------------------------------------------------------

TEST_F(ModelTest, MarksGoToTheNodeNumberedOnTheElementCard) {
    // Node 9 comes first and is not on the marking element.
    Model model;  // the mark's time function 5 stands in the table
    // Five functions over two rows, each row a time plus five values, so function 5 exists.
    model.group9 = "0\n0\n0\n5 2\n0.0 1 1 1 1 1\n1.0E9 1 1 1 1 1\n0 0\n";
    const testsupport::RunResult result =
        run_model(model, mesh(9, short_nodes({9, 1, 2, 3, 4, 5, 6, 7, 8}), {"1 1 2 3 4 5 6 7 8 1 -5"}));
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> nodes = node_records();
    ASSERT_EQ(nodes.size(), 9u);
    // Node 9 keeps 0 and 0, and its last value stays 0.0.
    EXPECT_EQ(nodes[0].substr(0, 18), "    9     0     0 ");
    EXPECT_EQ(nodes[0].substr(nodes[0].size() - 11), "0.00000E+00");
    for (std::size_t k = 1; k < 9; ++k) {
        // Records keep card order, so record k is node k for k from 1 to 8. A marked node shows 1
        // and 5 and ends with 1.0. The width-5 field is built by hand here, which matches only
        // one-digit numbers.
        EXPECT_EQ(nodes[k].substr(0, 18), "    " + std::to_string(k) + "     1     5 ") << nodes[k];
        EXPECT_EQ(nodes[k].substr(nodes[k].size() - 11), "0.10000E+01");
    }
}

// ---- Limits and value checks ---------------------------------------------------------

struct StopCase {
    const char* name;
    int numnp;
    // Passed to mesh as they are; the header's count comes from numnp, not from the number of
    // cards.
    std::vector<std::string> nodes, elements;
    // Group10 text for model.dat; an empty string keeps the Model default.
    std::string group10;
    std::string message;
    std::string place{};  // the card's place, for a refused card value
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopTest : public ModelTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, EndsWithTheBlockAndItsPlaceAndStop100) {
    const StopCase& c = GetParam();
    // Clears the status so that expect_stop_100 can see the run set it to 1.
    set_status(0);
    Model model;
    if (!c.group10.empty()) model.group10 = c.group10;
    expect_stop_100(run_model(model, mesh(c.numnp, c.nodes, c.elements)), c.message, c.place);
}

std::string list_of(int count) {
    std::string text = "1\n" + std::to_string(count) + "\n";
    for (int k = 1; k <= count; ++k) text += "1 ";
    return text + "\n0\n0\n";
}

INSTANTIATE_TEST_SUITE_P(Cases, StopTest,
                         ::testing::Values(StopCase{"node_count_99991", 99991, CUBE_NODES, CUBE_ELEMENT, "",
                                                    " MAX. NUMBER OF NODES IS LIMITED TO 99990",
                                                    " IN ..\\mesh.dat, LINE 3"},
                                           StopCase{"marking_card_names_node_100000",
                                                    8,
                                                    CUBE_NODES,
                                                    {"1 1 2 3 4 5 6 7 100000 1 -2"},
                                                    "",
                                                    " CARD GROUP 5.3: NODE 100000 NOT IN 0 TO 8",
                                                    " IN ..\\mesh.dat, LINE 16"},
                                           StopCase{"node_number_beyond_the_count", 8,
                                                    short_nodes({1, 2, 3, 4, 5, 6, 7, 99991}), CUBE_ELEMENT, "",
                                                    " CARD GROUP 4.3: NODE 99991 NOT IN 1 TO 8", " IN ..\\mesh.dat, LINE 13"},
                                           StopCase{"time_function_beyond_127",
                                                    8,
                                                    {"1 0 128 0.0 0.0 0.0 20.0 0.0"},
                                                    CUBE_ELEMENT,
                                                    "",
                                                    " CARD GROUP 4.3: IDF 128 NOT IN 0 TO 127",
                                                    " IN ..\\mesh.dat, LINE 6"},
                                           StopCase{"element_number_beyond_the_count",
                                                    8,
                                                    CUBE_NODES,
                                                    {"-2 1 2 3 4 5 6 7 8 1 0"},
                                                    "",
                                                    " CARD GROUP 5.3: ELEMENT 2 NOT IN 1 TO 1",
                                                    " IN ..\\mesh.dat, LINE 16"},
                                           StopCase{"list_of_501_entries", 8, CUBE_NODES, CUBE_ELEMENT, list_of(501),
                                                    " CARD GROUP 10.2.1: COUNT 501 NOT IN 0 TO 500",
                                                    " IN ..\\model.dat, LINE 16"}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// ---- Values no card may hold -----------------------------------------------------------

// The initial temperature of long node cards is a value of the user's too.
TEST_F(ModelTest, AnInitialTemperatureBeyondSinglePrecisionEndsWithStop100) {
    // Clears the status so the stop's change to 1 can be checked.
    set_status(0);
    // 1e39 is beyond the largest single-precision value, about 3.4e38, so it is refused even
    // though a double holds it. The message comes without a place line.
    run.write(run.project() / "InitialTemp.dat", "1e39\n");
    const std::vector<std::string> nodes = {"1 0 9 9 3 9 9 9 9 9 9 9 9 0.5 1.5 2.5",
                                            "2 1 9 9 0 9 9 9 9 9 9 9 9 1.0 0.0 0.0"};
    expect_stop_100(run_model(Model{}, mesh(2, nodes, {"1 1 2 1 1 1 1 1 1 1 -4 0 0 0 0 0"})),
                    " InitialTemp.dat: TEMPERATURE NOT A NUMBER OR TOO LARGE");
}

// A value that is not a number, an infinity or beyond the single-precision
// range on any kind of card, and function counts whose row would pass the
// list limit only by wrapping: each ends at its card with stop 100.  A value
// no card may hold is refused as a field that is no number is: at its card's
// place, the card listed (a list's values by the list's place alone).
struct BadValueCase {
    const char* name;
    // Null leaves the model unchanged, so only the node cards differ.
    std::string Model::*part;  // the part of the model that carries the value
    std::string text;
    std::vector<std::string> nodes;  // node cards, empty for the cube's
    std::string message;
    std::string place = {};   // the line naming the file and line; empty: none
    std::string listed = {};  // the card as its listing shows it; empty: not listed
};
void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.name; }

class BadValueTest : public ModelTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadValueTest, EndsAtItsCardWithStop100) {
    const BadValueCase& c = GetParam();
    set_status(0);
    Model model;
    // Assigns through the member pointer, replacing the whole part with the case's text.
    if (c.part != nullptr) model.*c.part = c.text;
    const testsupport::RunResult result =
        run_model(model, mesh(8, c.nodes.empty() ? CUBE_NODES : c.nodes, CUBE_ELEMENT));
    // Cases without a listed card take the three-line form. The others show six text lines:
    // banner, message, place, and the card between two rulers of dashes as long as the card.
    if (c.listed.empty()) {
        expect_stop_100(result, c.message, c.place);
        return;
    }
    EXPECT_EQ(result.exit_status, 100) << result.err;
    EXPECT_EQ(status(), 1);
    const std::string ruler(c.listed.size(), '-');
    EXPECT_EQ(work_lines("MESSAGE.INP"),
              (std::vector<std::string>{"           6",
                                        readertest::padded(" ************* ERROR IN THE USER INPUT **************", 60),
                                        readertest::padded(" " + c.message, 60),
                                        readertest::padded(" " + c.place, 60), readertest::padded(" " + ruler, 60),
                                        readertest::padded(" " + c.listed, 60), readertest::padded(" " + ruler, 60),
                                        std::string(60, ' '), std::string(60, ' ')}));
}

const std::string CUBE_HEAD = "TEST MODEL\n1 0 0 0\n";
std::vector<std::string> nodes_with_first(const std::string& card) {
    std::vector<std::string> cards = CUBE_NODES;
    cards[0] = card;
    return cards;
}

// The value number counts fields on the card from 1: NaN is the fifth field of "10 1 1 1 NaN".
// 3.5e38 is just past the single-precision maximum, and 1e400 is past even the double range.
// Lowercase nan and -inf are refused like NaN and Inf. Values in function rows and output lists
// are reported without the card being listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadValueTest,
    ::testing::Values(
        BadValueCase{"nan_tolerance", &Model::head, CUBE_HEAD + "10 1 1 1 NaN\n1\n0 60.0\n", {},
                     " CARD GROUP 3.1: VALUE 5 NOT A NUMBER OR TOO LARGE", " IN ..\\model.dat, LINE 3", "10 1 1 1 NaN"},
        BadValueCase{"relax_1e39", &Model::head, CUBE_HEAD + "10 1 1 1 0.001 0 0 1e39\n1\n0 60.0\n", {},
                     " CARD GROUP 3.1: VALUE 8 NOT A NUMBER OR TOO LARGE", " IN ..\\model.dat, LINE 3",
                     "10 1 1 1 0.001 0 0 1e39"},
        BadValueCase{"infinite_time_step", &Model::head, CUBE_HEAD + "10 1\n1\n0 Inf\n", {},
                     " CARD GROUP 3.2.1: VALUE 2 NOT A NUMBER OR TOO LARGE", " IN ..\\model.dat, LINE 5", "0 Inf"},
        BadValueCase{"beyond_double_range", &Model::head, CUBE_HEAD + "10 1\n1\n0 1e400\n", {},
                     " CARD GROUP 3.2.1: VALUE 2 NOT A NUMBER OR TOO LARGE", " IN ..\\model.dat, LINE 5", "0 1e400"},
        BadValueCase{"node_coordinate_1e39", nullptr, "", nodes_with_first("1 0 0 1e39 0.0 0.0 20.0 0.0"),
                     " CARD GROUP 4.3: VALUE 4 NOT A NUMBER OR TOO LARGE", " IN ..\\mesh.dat, LINE 6",
                     "1 0 0 1e39 0.0 0.0 20.0 0.0"},
        BadValueCase{"density_3_5e38", &Model::elements, "1\n1\nSTEEL\n1 0 45.0 460.0 3.5e38 0.0 0.0 0.0\n", {},
                     " CARD GROUP 5.2.2.2: VALUE 5 NOT A NUMBER OR TOO LARGE", " IN ..\\model.dat, LINE 9",
                     "1 0 45.0 460.0 3.5e38 0.0 0.0 0.0"},
        BadValueCase{"function_row_nan", &Model::group9, "0\n0\n0\n1 2 0\n0.0 1.0\n10.0 nan\n0 0\n", {},
                     " CARD GROUP 9.4.1: VALUE 2 NOT A NUMBER OR TOO LARGE", " IN ..\\model.dat, LINE 15"},
        BadValueCase{"output_time_minus_inf", &Model::group10, "1\n0\n0\n1\n-inf\n", {},
                     " CARD GROUP 10.4.1: VALUE 1 NOT A NUMBER OR TOO LARGE", " IN ..\\model.dat, LINE 19"},
        BadValueCase{"function_count_at_the_32_bit_limit", &Model::group9, "0\n0\n0\n2147483647 2 0\n0 0\n", {},
                     " CARD GROUP 9.4.1: A LIST IS LIMITED TO 5000 VALUES", " IN ..\\model.dat, LINE 13"},
        BadValueCase{"function_count_1e30", &Model::group9, "0\n0\n0\n0 0\n1e30 2 0\n", {},
                     " CARD GROUP 9.5.1: A LIST IS LIMITED TO 5000 VALUES", " IN ..\\model.dat, LINE 14"}),
    [](const ::testing::TestParamInfo<BadValueCase>& info) { return std::string(info.param.name); });

// ---- Function tables -------------------------------------------------------------------

TEST_F(ModelTest, FunctionTablesFromTheModelFile) {
    Model model;
    // Two functions over three rows, then a second table of one function over two rows. The third
    // field, 0, keeps the rows in this file, where "1 2 1" further down reads them from
    // TimeFunction.dat.
    model.group9 = "0\n0\n0\n2 3 0\n0.0 1.0 2.0\n10.0 1.5 2.5\n20.0 1.0 2.0\n1 2\n-10.0 1.0 2.0E6\n100.0 2.0 3.0E6\n";
    const testsupport::RunResult result = run_model(model, mesh(8, CUBE_NODES, CUBE_ELEMENT));
    ASSERT_EQ(result.exit_status, 0) << result.err;
    // The marker is the first table's echoed counts. The fifth record is the second table's first
    // row, with -10 kept negative.
    EXPECT_EQ(after("    2     3", 5),
              (std::vector<std::string>{
                  " 0.00000E+00  0.10000E+01  0.20000E+01", " 0.10000E+02  0.15000E+01  0.25000E+01",
                  " 0.20000E+02  0.10000E+01  0.20000E+01", "    1     2", "-0.10000E+02  0.10000E+01  0.20000E+07"}));
    // The fifth dimension line carries both tables' counts in order: 2 and 3, then 1 and 2.
    EXPECT_EQ(work_lines("KEYDIM.TMP")[4], "           2           3           1           2");
}

struct TableFileCase {
    const char* name;
    int mode;
    bool in_project;  // the file lies in the project directory, else in the working directory
};
void PrintTo(const TableFileCase& c, std::ostream* os) { *os << c.name; }

class TableFileTest : public ModelTest, public ::testing::WithParamInterface<TableFileCase> {};

TEST_P(TableFileTest, TimeFunctionRowsFromTheirFile) {
    const TableFileCase& c = GetParam();
    // Three heading lines come before the rows; only the two rows reach the deck.
    const std::string rows = "TIME FUNCTIONS\nT F1\n----\n0.0 1.0\n60.0 2.0\n";
    // Mode 0 reads the file from the project directory and mode 1 from the working directory, so
    // each case writes it only where its mode looks.
    run.write(c.in_project ? run.project() / "TimeFunction.dat" : run.work() / "TimeFunction.dat", rows);
    Model model;
    model.group9 = "0\n0\n0\n1 2 1\n0 0\n";
    const testsupport::RunResult result = run_model(model, mesh(8, CUBE_NODES, CUBE_ELEMENT), c.mode);
    ASSERT_EQ(result.exit_status, 0) << result.err;
    // The rows follow the table's echoed counts, and the empty second table's "0 0" comes after
    // them.
    EXPECT_EQ(after("    1     2", 3),
              (std::vector<std::string>{" 0.00000E+00  0.10000E+01", " 0.60000E+02  0.20000E+01", "    0     0"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, TableFileTest,
                         ::testing::Values(TableFileCase{"front_end_mode_project_directory", 0, true},
                                           TableFileCase{"manual_mode_working_directory", 1, false}),
                         [](const ::testing::TestParamInfo<TableFileCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ModelTest, ATableWithoutRowsWritesItsCountsButSizesNothing) {
    Model model;
    // Three functions with a row count of 0, and no rows given.
    model.group9 = "0\n0\n0\n3 0\n0 0\n";
    const testsupport::RunResult result = run_model(model, mesh(8, CUBE_NODES, CUBE_ELEMENT));
    ASSERT_EQ(result.exit_status, 0) << result.err;
    // The counts are echoed as given, yet the fifth dimension line stays all zero, so a table
    // without rows records no size.
    EXPECT_EQ(after("    0", 3).back(), "    3     0");
    EXPECT_EQ(work_lines("KEYDIM.TMP")[4], "           0           0           0           0");
}

// ---- Convection rows and the dimension file -----------------------------------------------

TEST_F(ModelTest, ANegativeSurfaceCountAddsNoRows) {
    Model model;
    // Two convection blocks, each a title, a card whose fifth value is the surface count, and a
    // row of two reals. SIDE A's count of -3 is followed by a blank line, and SIDE B's count of 5
    // by one row of five values. The table after them supplies time function 1.
    model.group9 =
        "0\n0\n2\nSIDE A\n1 1 0 1 -3\n10.0 0.0\n\nSIDE B\n1 1 0 2 5\n10.0 0.0\n1 1 1 1 1\n1 2\n0.0 1.0\n1.0E9 1.0\n0 0\n";
    const testsupport::RunResult result = run_model(model, mesh(8, CUBE_NODES, CUBE_ELEMENT));
    ASSERT_EQ(result.exit_status, 0) << result.err;
    // The blank line stays as an empty deck record between the blocks.
    EXPECT_EQ(after("SIDE A", 7),
              (std::vector<std::string>{"    1     1     0     1    -3", " 0.10000E+02  0.00000E+00", "", "SIDE B",
                                        "    1     1     0     2     5", " 0.10000E+02  0.00000E+00",
                                        "    1     1     1     1     1"}));
    // The fourth dimension line takes SIDE B's 5 and nothing from SIDE A's -3.
    EXPECT_EQ(work_lines("KEYDIM.TMP")[3], "           1           0           5           0");
}

TEST_F(ModelTest, AModelWithoutElementsHasNoMaterialsAndOnePass) {
    Model model;
    // The element part shrinks to the single count 0, and the mesh gets no element cards.
    model.elements = "0\n";
    const testsupport::RunResult result = run_model(model, mesh(8, CUBE_NODES, {}));
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> lines = deck();
    ASSERT_GE(lines.size(), 19u);
    // Deck records 16 to 19 hold only zero counts.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 15, lines.begin() + 19),
              (std::vector<std::string>{"    0", "    0", "    0     0", "    0"}));
    // The dimension file has six lines; only the node count 8 on the second line is non-zero.
    EXPECT_EQ(work_lines("KEYDIM.TMP"),
              (std::vector<std::string>{"           0           0", "           8           0           0           0",
                                        "           0           0", "           0           0           0           0",
                                        "           0           0           0           0",
                                        "           0           0           0"}));
}

}  // namespace

namespace {

TEST_F(ModelTest, AFirstNodeCardOfTenFieldsIsTakenAsTheLongFormAndRefused) {
    set_status(0);
    // Ten fields on the first node card, more than the short form's eight, make the program read
    // it in the long form, which needs sixteen.
    const testsupport::RunResult result =
        run_model(Model{}, mesh(8, {"1 0 0 0.0 0.0 0.0 20.0 0.0 1.0 2.0"}, CUBE_ELEMENT));
    // The program stops with 300. Exit statuses keep only the low 8 bits, so the run reports 300 %
    // 256, which is 44.
    EXPECT_EQ(result.exit_status, 300 % 256);
    EXPECT_EQ(status(), 1);
    // The mesh holds one node card where the header counts 8: the line after
    // the block says so, and the dialog shows the block's last eight lines.
    const std::vector<std::string> shown = work_lines("MESSAGE.INP");
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown[1], readertest::padded(" Card Group No: 4.3         requires    16 data entry", 60));
    EXPECT_EQ(shown[2], readertest::padded(" But user input contains    10 data ", 60));
    EXPECT_EQ(shown[8], readertest::padded("  THE MESH HEADER GIVES 8 NODES, THE MESH FILE HOLDS 1", 60));
}

}  // namespace
