// Plot requests of the input reader: the value errors of card groups 11 and
// 12 and the list check of x-y requests, the free lists turned into
// segments, the default x-y requests and the plot flags.  The groups run
// in-process on a plot-request file opened on channel 5, the card deck on
// channel 6.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io.h"
#include "reader/plot_requests.h"
#include "reader/reader_state.h"
#include "reader/rzolt_t3.h"
#include "tests/reader/reader_fixture.h"

namespace {

using readertest::padded;
using readertest::ReaderTest;
using readertest::run_to_end;

const std::string HEADER = " ************* ERROR IN THE USER INPUT **************";

// Fixture for every plot test. It resets mode and status to 0, so a status of 1 seen later was set
// by the run under test. It also fills the output lists that the group-12 checks compare against.
class PlotTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        set_mode(0);
        set_status(0);
        // Output lists: elements 5, 17, 30; nodes 1, 8; times 1.5 and 60.
        rzolt::OUTLST.NLELEM = 3;
        rzolt::OUTLST.LELEM[0] = 5;
        rzolt::OUTLST.LELEM[1] = 17;
        rzolt::OUTLST.LELEM[2] = 30;
        rzolt::OUTLST.NLNODE = 2;
        rzolt::OUTLST.LNODE[0] = 1;
        rzolt::OUTLST.LNODE[1] = 8;
        rzolt::OUTLST.NLTIME = 2;
        // Times are floats compared against what a card gives: 1.50 passes the check while 1.5001
        // is refused.
        rzolt::OUTLST.LTIME[0] = 1.5f;
        rzolt::OUTLST.LTIME[1] = 60.0f;
    }
    // The plot-request cards on channel 5, the deck on channel 6.
    void open_requests(const std::string& cards) const {
        run.write("TEMPPOST.TMP", cards);
        platform::open_channel(rzolt::CH_CARDS, "TEMPPOST.TMP", platform::OpenMode::Old);
        // The deck is opened New and read back by deck(). The lines the dialog shows go to
        // MESSAGE.INP instead, which PlotStopTest reads separately.
        platform::open_channel(rzolt::CH_DECK, "MESSAGE.TMP", platform::OpenMode::New);
    }
    std::vector<std::string> deck() const {
        // Closing channel 6 first makes the written records reach MESSAGE.TMP before work_lines
        // reads it, so deck() is called only after the code under test has finished writing.
        platform::close_channel(rzolt::CH_DECK);
        return work_lines("MESSAGE.TMP");
    }
};

// ---- Value errors and the list check ---------------------------------------------

struct StopCase {
    // Names the instance in the test name, through the suffix lambda at the end of
    // INSTANTIATE_TEST_SUITE_P, and in failure messages, through PrintTo.
    const char* name;
    std::string cards;
    // The code of the program exit that run_to_end catches: 1101 to 1201 for the value errors of
    // one card group, 300 for the list check.
    int code;
    std::vector<std::string> deck_end;  // the offending record, then the lines shown
    int shown;                          // lines the dialog shows
};
// gtest finds this overload for the parameter type, so a failing case prints only its name instead
// of the raw bytes of the struct.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class PlotStopTest : public PlotTest, public ::testing::WithParamInterface<StopCase> {};

// Runs groups 11 and 12 until the program stops, then checks three outputs: the exit code, the
// status flag set to 1, and the tail of the deck against deck_end.
TEST_P(PlotStopTest, WritesTheRecordThenTheMessageAndStops) {
    const StopCase& c = GetParam();
    open_requests(c.cards);
    const platform::ProgramExit end = run_to_end([] { rzolt::READ_PLOT_REQUESTS(rzolt::edition3d::EDITION_T3); });
    EXPECT_EQ(end.code, c.code);
    EXPECT_EQ(status(), 1);
    const std::vector<std::string> lines = deck();
    ASSERT_GE(lines.size(), c.deck_end.size());
    // Compares only the last deck_end.size() records, since the records of earlier cards that
    // passed stand ahead of them; the ASSERT_GE above keeps this iterator arithmetic inside the
    // vector.
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(c.deck_end.size()), lines.end()),
              c.deck_end);
    const std::vector<std::string> shown = work_lines("MESSAGE.INP");
    ASSERT_EQ(shown.size(), 9u);
    // Line k+1 of the dialog is the k-th of the last `shown` entries of deck_end, padded to 60.
    // For nptype_3, shown is 4 and deck_end has 5 entries, so k=0 takes deck_end[1], the banner,
    // and k=3 takes deck_end[4], the location line.
    for (int k = 0; k < c.shown; ++k)
        EXPECT_EQ(shown[static_cast<std::size_t>(k + 1)],
                  padded(c.deck_end[c.deck_end.size() - static_cast<std::size_t>(c.shown - k)], 60));
}

const std::string MESH_HEAD = "1\nMESH TITLE\n";
// NPTYPE 2 opens the contour request; its card-11.1 record is written as 6 1 2, as the
// contour_iunit_0 case shows.
const std::string CONTOUR_HEAD = "2\nCONTOUR TITLE\n";
const std::string GROUP_11_END = "0\n";

// The record for card 11.1 holds NPTYPE IHOR IVER, with 1 and 2 where the card leaves fields
// blank. "3" is written as 3 1 2 and "-1 4" as -1 4 2, both before the value is refused. In
// node_not_listed the whole card 1 9 is written first; node 1 then passes and node 9 stops the
// run. In time_not_listed, 1.5001 is refused though it lies within 0.0001 of the listed 1.5.
INSTANTIATE_TEST_SUITE_P(
    Codes, PlotStopTest,
    ::testing::Values(
        // 1101: card 11.1
        StopCase{"nptype_3", "3\n", 1101,
                 {"    3     1     2", HEADER, "  ERROR IN CARD GROUP 11.1 ", " NPTYPE =     3 is not available ",
                  "  IN TEMPPOST.TMP, LINE 1"},
                 4},
        StopCase{"nptype_negative", "-1 4\n", 1101,
                 {"   -1     4     2", HEADER, "  ERROR IN CARD GROUP 11.1 ", " NPTYPE =    -1 is not available ",
                  "  IN TEMPPOST.TMP, LINE 1"},
                 4},
        // 1121: card 11.2.2
        StopCase{"mesh_iunit_0", MESH_HEAD + "0\n", 1121,
                 {"MESH TITLE", "    0", HEADER, "  ERROR IN CARD GROUP 11.2.2 ", " IUNIT =     0 is not available ",
                  "  IN TEMPPOST.TMP, LINE 3"},
                 4},
        StopCase{"mesh_iunit_5", MESH_HEAD + "5\n", 1121,
                 {"    5", HEADER, "  ERROR IN CARD GROUP 11.2.2 ", " IUNIT =     5 is not available ",
                  "  IN TEMPPOST.TMP, LINE 3"},
                 4},
        // 1124: card 11.2.4
        StopCase{"imode_5", MESH_HEAD + "1\n5\n", 1124,
                 {"    5", HEADER, "  ERROR IN CARD GROUP 11.2.4  ", " IMODE =     5 is not available ",
                  "  IN TEMPPOST.TMP, LINE 4"},
                 4},
        // 1172: card 11.3.2
        StopCase{"contour_iunit_0", CONTOUR_HEAD + "0\n", 1172,
                 {"    6     1     2", "CONTOUR TITLE", "    0", HEADER, "  ERROR IN CARD GROUP 11.3.2 ",
                  " IUNIT =     0 is not available ", "  IN TEMPPOST.TMP, LINE 3"},
                 4},
        StopCase{"contour_iunit_5", CONTOUR_HEAD + "5\n", 1172,
                 {"    5", HEADER, "  ERROR IN CARD GROUP 11.3.2 ", " IUNIT =     5 is not available ",
                  "  IN TEMPPOST.TMP, LINE 3"},
                 4},
        // 1174: card 11.3.4
        StopCase{"nlstep_0", CONTOUR_HEAD + "1\n0 2.5\n", 1174,
                 {"    0  0.25000E+01", HEADER, "  ERROR IN CARD GROUP 11.3.4 ", "  NLSTEP is less than 1 ",
                  "  IN TEMPPOST.TMP, LINE 4"},
                 4},
        // 1201: card 12.1; the class record of the previous request comes first
        StopCase{"iptype_13_first", GROUP_11_END + "13\n", 1201,
                 {"    0     1     2", "    0", HEADER, "  ERROR IN CARD GROUP 12.1 ",
                  " IPTYPE =    13 is not available ", "  IN TEMPPOST.TMP, LINE 2"},
                 4},
        StopCase{"iptype_13_after_a_class_2_request",
                 GROUP_11_END + "7\n8\n0\n1.0 1.0\nNODE 8\nTIME\nTEMPERATURE\n13\n", 1201,
                 {"TEMPERATURE", "    2", HEADER, "  ERROR IN CARD GROUP 12.1 ", " IPTYPE =    13 is not available ",
                  "  IN TEMPPOST.TMP, LINE 9"},
                 4},
        StopCase{"iptype_negative", GROUP_11_END + "-2\n", 1201,
                 {"    0", HEADER, "  ERROR IN CARD GROUP 12.1 ", " IPTYPE =    -2 is not available ",
                  "  IN TEMPPOST.TMP, LINE 2"},
                 4},
        // 300 from the list check: the refused number already stands in the deck
        StopCase{"element_not_listed", GROUP_11_END + "5\n18\n", 300,
                 {"    1", "    0", "    1     0  0.00000E+00  0.10000E+31  0.00000E+00", "   18", HEADER,
                  " Card Group No: 12.6.1     ", " Element:    18 is not listed in Card Group 10.2", "",
                  " IN TEMPPOST.TMP, LINE 3"},
                 5},
        StopCase{"node_not_listed", GROUP_11_END + "2\n0\n2\n1 9\n", 300,
                 {"    1     9", HEADER, " Card Group No: 12.3.3     ",
                  " Node:     9 is not listed in Card Group 10.3", "", " IN TEMPPOST.TMP, LINE 5"},
                 5},
        StopCase{"time_not_listed", GROUP_11_END + "9\n1.5001\n", 300,
                 {" 0.15001E+01", HEADER, " Card Group No: 12.10.1    ",
                  " Time:  1.50010E+00 is not listed in Card Group 10.4", "", " IN TEMPPOST.TMP, LINE 3"},
                 5}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// Items found in their list are silent: three passing calls leave the deck empty. The element and
// node checks use the integer argument and the time check the float one, so the unused argument is
// passed as 0.
TEST_F(PlotTest, ListedItemsPassTheCheck) {
    open_requests("");
    rzolt::CK_CARD12(rzolt::ListedItem::Element, "12.6.1", 17, 0.0f);
    rzolt::CK_CARD12(rzolt::ListedItem::Node, "12.3.3", 8, 0.0f);
    rzolt::CK_CARD12(rzolt::ListedItem::Time, "12.10.1", 0, 1.50f);
    EXPECT_TRUE(deck().empty());
}

// An empty list does not mean every item is allowed: with NLELEM at 0, element 5, which still
// stands first in LELEM, is refused with 300.
TEST_F(PlotTest, AnyElementIsRefusedWhenItsListIsEmpty) {
    rzolt::OUTLST.NLELEM = 0;
    open_requests("");
    const platform::ProgramExit end =
        run_to_end([] { rzolt::CK_CARD12(rzolt::ListedItem::Element, "12.2.3", 5, 0.0f); });
    EXPECT_EQ(end.code, 300);
}

// IPLOT is card 12.2.1, the second card after the group-11 end. A 2 goes through the general card
// error with code 100, not a group code, and its record stands fourth from the end of the deck.
TEST_F(PlotTest, AnIplotOtherThan0Or1IsACardError) {
    open_requests(GROUP_11_END + "1\n2\n");
    const platform::ProgramExit end = run_to_end([] { rzolt::READ_PLOT_REQUESTS(rzolt::edition3d::EDITION_T3); });
    EXPECT_EQ(end.code, 100);
    const std::vector<std::string> lines = deck();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 4], "    2");
    EXPECT_EQ(lines[lines.size() - 2], "  CARD GROUP 12.2.1: IPLOT 2 NOT IN 0 TO 1");
    EXPECT_EQ(lines.back().substr(0, 4), "  IN");
}

// The preprocessor reads a unit text from one record of 80 columns: a
// longer one is refused at its card.
TEST_F(PlotTest, AUnitTextLongerThanTheCardIsACardError) {
    // 81 is the first width past the limit and 133 a much wider one; both must fail the same way.
    // The cards pick IUNIT 3, then give the column count, then the text.
    for (const int columns : {133, 81}) {
        open_requests(MESH_HEAD + "3\n" + std::to_string(columns) + "\nLABEL\n");
        const platform::ProgramExit end = run_to_end([] { rzolt::READ_PLOT_REQUESTS(rzolt::edition3d::EDITION_T3); });
        EXPECT_EQ(end.code, 100);
        const std::vector<std::string> lines = deck();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2],
                  "  CARD GROUP 11.2.3: UNIT TEXT OF " + std::to_string(columns) + " COLUMNS, AT MOST 80");
        // Closes both channels so the next pass can open them again on a new card file.
        platform::close_all_channels();
    }
}

// ---- Free lists into segments --------------------------------------------------

struct SegmentCase {
    const char* name;
    // A negative entry ends a range that starts at the entry before it; an optional entry after
    // the end gives the step.
    std::vector<float> list;
    // The expected deck: for each segment its kind, 1 for a list followed by the count and the
    // values, 2 for a range followed by start, step and count, then a 0 that ends the segments.
    std::vector<std::string> records;
};
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

class SortLtypeTest : public PlotTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SortLtypeTest, WritesTheSegments) {
    const SegmentCase& c = GetParam();
    open_requests("");
    // A view on the shared value array, indexed from 1 as the loop below does; SORT_LTYPE rewrites
    // it in place.
    const platform::View1<float> VALUES = rzolt::VALUES_VIEW();
    int k = static_cast<int>(c.list.size());
    for (int i = 1; i <= k; ++i) VALUES(i) = c.list[static_cast<std::size_t>(i - 1)];
    // The card group name goes into the error message, as the range-step case shows.
    rzolt::SORT_LTYPE(VALUES, k, "12.10.5-1");
    EXPECT_EQ(deck(), c.records);
}

// Worked examples: {1,-9,2} counts 1,3,5,7,9 and writes 1 2 5; {1,-10,4} counts 1,5,9 and writes 1
// 4 3, since 13 would pass the end 10; {20,-10,-5} counts down 20,15,10. The empty list still
// writes a list segment of count 0 with an empty values record.
INSTANTIATE_TEST_SUITE_P(
    Lists, SortLtypeTest,
    ::testing::Values(
        SegmentCase{"no_range", {4, 8, 15}, {"    1", "    3", "      4      8     15", "    0"}},
        SegmentCase{"first_and_last_only", {1, -5}, {"    2", "      1      1      5", "    0"}},
        SegmentCase{"one_range", {1, -9, 2}, {"    2", "      1      2      5", "    0"}},
        SegmentCase{"descending_range", {20, -10, -5}, {"    2", "     20     -5      3", "    0"}},
        SegmentCase{"explicit_range_explicit",
                    {2, 3, 10, -20, 5, 30, 31},
                    {"    1", "    2", "      2      3", "    2", "     10      5      3", "    1", "    2",
                     "     30     31", "    0"}},
        SegmentCase{"range_then_explicit_to_the_end",
                    {10, -20, 5, 30, 31},
                    {"    2", "     10      5      3", "    1", "    2", "     30     31", "    0"}},
        SegmentCase{"last_value_not_passing_the_end", {1, -10, 4}, {"    2", "      1      4      3", "    0"}},
        SegmentCase{"step_1_against_the_range", {10, -1, 1}, {"    2", "     10      1     -8", "    0"}},
        SegmentCase{"step_2_against_the_range", {10, -1, 2}, {"    2", "     10      2      1", "    0"}},
        SegmentCase{"empty_list", {}, {"    1", "    0", "", "    0"}},
        SegmentCase{"missing_step_counts_by_1",
                    {2, 3, 10, -20},
                    {"    1", "    2", "      2      3", "    2", "     10      1     11", "    0"}}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.name); });

// With k at 2 the step is missing. SORT_LTYPE turns the end -5 into 5, puts the step 1 into
// VALUES(3), overwriting the 7 that stood beyond k, and raises k to 3.
TEST_F(PlotTest, AListOfTwoGetsTheStep1) {
    open_requests("");
    const platform::View1<float> VALUES = rzolt::VALUES_VIEW();
    VALUES(1) = 1.0f;
    VALUES(2) = -5.0f;
    VALUES(3) = 7.0f;
    int k = 2;
    rzolt::SORT_LTYPE(VALUES, k, "12.10.5-1");
    EXPECT_EQ(k, 3);
    EXPECT_EQ(VALUES(2), 5.0f);
    EXPECT_EQ(VALUES(3), 1.0f);
}

// A step of 0 stops with the general code 100 after the range kind 2 is already written, and sets
// status to 1.
TEST_F(PlotTest, ARangeStepOf0IsACardError) {
    open_requests("");
    const platform::View1<float> VALUES = rzolt::VALUES_VIEW();
    VALUES(1) = 1.0f;
    VALUES(2) = -5.0f;
    VALUES(3) = 0.0f;
    int k = 3;
    const platform::ProgramExit end = run_to_end([&] { rzolt::SORT_LTYPE(VALUES, k, "12.10.5-1"); });
    EXPECT_EQ(end.code, 100);
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(deck(), (std::vector<std::string>{"    2", HEADER, "  CARD GROUP 12.10.5-1: A RANGE STEP OF 0"}));
}

}  // namespace

namespace {

// ---- Default x-y requests -----------------------------------------------------

const std::vector<std::string> PLOT_2D_PART = {
    "**************************************************",
    "*                                                *",
    "*         POST FILE: PLOT-2D PLOT                *",
    "*         NPTYPE                                 *",
    "*                                                *",
    "**************************************************",
    "*         ",
    "*                      ",
    "*=================================================",
    "*                      ",
    "*                      ",
    "* End of PLOT-2D Plot  ",
    "*                      ",
    "* Card 11.1            ",
    "*  NPTYPE  IHOR  IVER  ",
    "    0                  ",
    "*                      ",
};

// The ten comment lines that head the element part of DefaultXY.Pos. They follow the 17 lines of
// the plot-2D part above, which end group 11 with NPTYPE 0.
const std::vector<std::string> ELEMENT_HEADER = {
    "**************************************************",
    "*                                                *",
    "*         POST FILE: PLOT-XY PLOT                *",
    "*         IPTYPE = 1 (CARD 12.2)                 *",
    "*                                                *",
    "**************************************************",
    "*                                                *",
    "* Note: For Title and Units,                     *",
    "*       refer to  C:\\ZOLT\\QV\\QVDATA\\UNIT.DAT     *",
    "*         ",
};

// One element request of 34 lines. The element number is its entry 12 and the title its entry 28,
// counting from 0, and the second test uses these as offsets. The lines without a leading asterisk
// are the cards copied to DefaultXY.Tmp.
std::vector<std::string> element_block(const std::string& number, const std::string& title_line) {
    return {
        "*                                       ",
        "* Card 12.1                             ",
        "*  IPTYPE                               ",
        "    1                                   ",
        "* Card 12.2.1                           ",
        "*  IPLOT                                ",
        "    0                                   ",
        "* Card 12.2.2                           ",
        "*  NUMBER OF ELEMENTS                   ",
        "    1                                   ",
        "* Card 12.2.3                           ",
        "*  ELEMENT NO                           ",
        number,
        "* Card 12.2.4                           ",
        "*  NDPG                                 ",
        "    1                                   ",
        "* Card 12.2.5                           ",
        "*  Kx        Ky                         ",
        "*  --        --                         ",
        "*  TIME      TEMPERATURE                ",
        "   1         31                         ",
        "*                                       ",
        "* Card 12.2.6                           ",
        "*  TMFAC  TPFAC                         ",
        "    1.0    1.0                          ",
        "* Card 12.2.7                           ",
        "*-------------------------------------------------",
        "*  TITLE                                ",
        title_line,
        "*  X - LABEL                            ",
        " Time (sec)",
        "*  Y - LABEL                            ",
        " Temperature (o C)",
        "*=================================================",
    };
}

// Ten closing lines that end group 12 with IPTYPE 0. With the 17-line plot-2D part, the 10-line
// header and one 34-line block, they make the 71 lines checked below.
const std::vector<std::string> PLOT_XY_END = {
    "*                      ", "*=================================================",
    "*                      ", "*                      ",
    "* End of PLOT-XY Plot  ", "*                      ",
    "* Card 12.1            ", "*  IPTYPE              ",
    "    0                  ", "*                      ",
};

// Concatenates the parts in order to build the expected DefaultXY.Pos.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class DefaultXyTest : public PlotTest {
protected:
    // Reads the commented file from the project folder; copy() reads the card file from the work
    // folder.
    std::vector<std::string> pos() const {
        return testsupport::lines_of(testsupport::read_file(run.project() / "DefaultXY.Pos"));
    }
    std::vector<std::string> copy() const { return work_lines("DefaultXY.Tmp"); }
};

// One listed element and no node give a plot-2D part, one element request and the end; IDEFXY set
// to 1 marks that default requests were written.
TEST_F(DefaultXyTest, OneElementAndNoNode) {
    rzolt::OUTLST.NLELEM = 1;
    rzolt::OUTLST.NLNODE = 0;
    rzolt::DEFAULT_XYPLOT();
    EXPECT_EQ(rzolt::PLOTFL.IDEFXY, 1);
    const std::string title = padded("SI UNITS", 80);
    EXPECT_EQ(pos(), joined({PLOT_2D_PART, ELEMENT_HEADER, element_block("    5", title), PLOT_XY_END}));
    ASSERT_EQ(pos().size(), 71u);
    // The card copy holds exactly the Pos lines that do not start with an asterisk, in order and
    // padded to 132: NPTYPE 0, the ten cards of the element request, and the closing IPTYPE 0.
    const std::vector<std::string> cards = {"    0", "    1", "    0", "    1", "    5", "    1",
                                            "   1         31", "    1.0    1.0", "SI UNITS", " Time (sec)",
                                            " Temperature (o C)", "    0"};
    std::vector<std::string> expected;
    for (const std::string& card : cards) expected.push_back(padded(card, 132));
    EXPECT_EQ(copy(), expected);
}

// Five elements and seven nodes still give only two element blocks and two node blocks. Each node
// block is also 34 lines, with a 10-line node header between the two parts.
TEST_F(DefaultXyTest, FirstTwoElementsAndFirstTwoNodes) {
    rzolt::OUTLST.NLELEM = 5;
    rzolt::OUTLST.LELEM = {11, 12, 13, 14, 15};
    rzolt::OUTLST.NLNODE = 7;
    rzolt::OUTLST.LNODE = {21, 22, 23, 24, 25, 26, 27};
    rzolt::DEFAULT_XYPLOT();
    const std::vector<std::string> lines = pos();
    ASSERT_EQ(lines.size(), 17u + 10u + 2u * 34u + 10u + 2u * 34u + 10u);
    // The node part: its header line 4 and the node blocks' own lines.
    EXPECT_EQ(lines[17 + 10 + 68 + 3], "*         IPTYPE = 2 (CARD 12.3)                 *");
    // Index of the first node block: the plot-2D part, the element header, two element blocks and
    // the node header come before it.
    const std::size_t node_block = 17 + 10 + 68 + 10;
    EXPECT_EQ(lines[node_block + 3], "    2                                   ");
    EXPECT_EQ(lines[node_block + 4], "* Card 12.3.1                           ");
    EXPECT_EQ(lines[node_block + 8], "*  NUMBER OF NODES                      ");
    EXPECT_EQ(lines[node_block + 11], "*  NODE NO                              ");
    EXPECT_EQ(lines[node_block + 12], "   21");
    EXPECT_EQ(lines[node_block + 34 + 12], "   22");
    EXPECT_EQ(lines[node_block + 25], "* Card 12.3.7                           ");
    EXPECT_EQ(lines[17 + 10 + 12], "   11");
    EXPECT_EQ(lines[17 + 10 + 34 + 12], "   12");
    // One NPTYPE card, ten cards for each of the four blocks, and the closing IPTYPE card.
    EXPECT_EQ(copy().size(), 1u + 4u * 10u + 1u);
}

TEST_F(DefaultXyTest, ATitleBeginningWithAnAsteriskStaysACard) {
    run.write(run.data_dir() / "UNIT.DAT", "\n\n\n\n*STAR UNITS\n\n\n\n\n\n\n\n\n\n\n1 2 1 1 1\n");
    rzolt::OUTLST.NLELEM = 1;
    rzolt::OUTLST.NLNODE = 0;
    rzolt::DEFAULT_XYPLOT();
    EXPECT_EQ(pos(), joined({PLOT_2D_PART, ELEMENT_HEADER, element_block("    5", " " + padded("*STAR UNITS", 80)),
                             PLOT_XY_END}));
    const std::vector<std::string> cards = copy();
    ASSERT_EQ(cards.size(), 12u);
    EXPECT_EQ(cards[8], padded(" *STAR UNITS", 132));
}

// With no element and no node listed, nothing is written: the earlier DefaultXY.Pos stays as it
// was and IDEFXY stays 0.
TEST_F(DefaultXyTest, EmptyListsWriteNoFile) {
    rzolt::OUTLST.NLELEM = 0;
    rzolt::OUTLST.NLNODE = 0;
    run.write(run.project() / "DefaultXY.Pos", "EARLIER\n");
    rzolt::DEFAULT_XYPLOT();
    EXPECT_EQ(rzolt::PLOTFL.IDEFXY, 0);
    EXPECT_EQ(pos(), (std::vector<std::string>{"EARLIER"}));
}

TEST_F(PlotTest, TheUnitLabelsFollowTheCodes) {
    struct Case {
        const char* codes;
        const char* time;
        const char* temperature;
    };
    const Case cases[] = {
        {"1 2 1 1 1", "(sec)", "(o C)"}, {"6 3 4 3 2", "(day)", "(o F)"}, {"1 1 5 1 3", "     ", "(o R)"},
        {"1 1 2.0 1 4", "(min)", "(K)  "}, {"1\n1\n3\n1\n2.5", "(hr) ", "     "},
    };
    for (const Case& c : cases) {
        // Resets the labels so a blank expected label cannot pass on what an earlier case left.
        rzolt::UNITLB = rzolt::UnitLabels{};
        run.write(run.data_dir() / "UNIT.DAT", "a\nb\nc\nd\nTITLE\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n" +
                                                   std::string(c.codes) + "\n");
        rzolt::READ_UNIT();
        EXPECT_EQ(rzolt::UNITLB.TITLE, padded("TITLE", 80)) << c.codes;
        // Labels are five characters wide and padded with blanks, as (K) and (hr) show.
        EXPECT_EQ(rzolt::UNITLB.TIME, c.time) << c.codes;
        EXPECT_EQ(rzolt::UNITLB.TEMPER, c.temperature) << c.codes;
    }
}

// ---- Plot flags ----------------------------------------------------------------

struct FlagCase {
    const char* name;
    // Number of listed nodes when the default requests are made; no element is listed in any case.
    int listed_nodes;
    std::string cards;
    // The single expected line of PLOTI.DAT, eight fields.
    std::string ploti;
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class PlotiTest : public PlotTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PlotiTest, TellsWhichPlotsWereAsked) {
    const FlagCase& c = GetParam();
    rzolt::OUTLST.NLELEM = 0;
    rzolt::OUTLST.NLNODE = c.listed_nodes;
    rzolt::DEFAULT_XYPLOT();
    open_requests(c.cards);
    rzolt::READ_PLOT_REQUESTS(rzolt::edition3d::EDITION_T3);
    rzolt::WRITE_PLOTI();
    EXPECT_EQ(work_lines("PLOTI.DAT"), (std::vector<std::string>{c.ploti}));
}

// Fields 1-2 follow group 11 and fields 3-4 follow group 12: -1 0 when nothing is asked, 1 1 when
// something is. With two listed nodes, the mesh case still gets 1 1 in fields 3-4 though its group
// 12 ends at once, so the default node curves count as an x-y request.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotiTest,
    ::testing::Values(FlagCase{"nothing_asked", 0, "0\n0\n", "   -1     0    -1     0    -1     0     1     1"},
                      FlagCase{"mesh_plot_and_default_node_curves", 2, "1\nMESH\n1\n0\n0\n0\n0\n",
                               "    1     1     1     1    -1     0     1     1"},
                      FlagCase{"x_y_plot_only", 2, "0\n7\n8\n0\n1.0 1.0\nNODE 8\nTIME\nTEMPERATURE\n0\n",
                               "   -1     0     1     1    -1     0     1     1"}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- Request layouts -----------------------------------------------------------

struct LayoutCase {
    const char* name;
    std::string cards;
    std::vector<std::string> records;
    // The PLOTFL flags expected after reading: 1 when group 11, or group 12, asked for a plot.
    int iplt2d, ipltxy;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public PlotTest, public ::testing::WithParamInterface<LayoutCase> {};

// Reads the cards to their end without a stop and compares every deck record, not just the tail.
TEST_P(LayoutTest, WritesTheRecordsOfTheRequest) {
    const LayoutCase& c = GetParam();
    open_requests(c.cards);
    rzolt::READ_PLOT_REQUESTS(rzolt::edition3d::EDITION_T3);
    EXPECT_EQ(deck(), c.records);
    EXPECT_EQ(rzolt::PLOTFL.IPLT2D, c.iplt2d);
    EXPECT_EQ(rzolt::PLOTFL.IPLTXY, c.ipltxy);
}

// The count record of a request with count 0. The fields after the count take the values 0, 0.0,
// 0.1E31 and 0.0 when the card leaves them blank.
const std::string COUNT_RECORD_0 = "    0     0  0.00000E+00  0.10000E+31  0.00000E+00";
// The record of NPTYPE 0, as written when group 11 ends.
const std::string GROUP_11_ENDED = "    0     1     2";

// Traced records: a column count of 0 writes one blank and -1 writes an empty record, and in both
// the text card is read but not written. A mode of -3 stands in the deck as 31. The two-field
// factor card of type 6 gains a third field, 1.0. Type 10 writes class 3, and its empty free list
// writes the same 1, 0 and empty record as SORT_LTYPE gives for an empty list.
INSTANTIATE_TEST_SUITE_P(
    Requests, LayoutTest,
    ::testing::Values(
        LayoutCase{"nothing_asked", "0\n0\n", {GROUP_11_ENDED, "    0"}, 0, 0},
        LayoutCase{"unit_texts_of_0_and_minus_1_columns_and_imode_minus_2",
                   "1\nM\n3\n0\nIGNORED\n-2\n0\n1\nM2\n3\n-1\nIGNORED\n1\n0\n0\n0\n",
                   {"    1     1     2", "M", "    3", "    0", " ", "   -2", "    0", "    1     1     2", "M2", "    3",
                    "   -1", "", "    1", "    0", GROUP_11_ENDED, "    0"},
                   1, 0},
        LayoutCase{"contour_card_of_one_field_and_mode_minus_3",
                   "2\nC\n2\n1 0.0\n1.5\n-3\n1.0 2 3 4 5.0 6.0\n0\n0\n0\n0\n",
                   {"    6     1     2", "C", "    2", "    1  0.00000E+00", " 0.15000E+01", "   31",
                    " 0.10000E+01     2     3     4  0.50000E+01  0.60000E+01", "    0", "    0", GROUP_11_ENDED, "    0"},
                   1, 0},
        LayoutCase{"type_6_two_elements_one_pair",
                   "0\n6\n2\n5 17\n1 31\n2.0 3.0\nT\nX\nY\n0\n",
                   {GROUP_11_ENDED, "    1", "    1", "    2     0  0.00000E+00  0.10000E+31  0.00000E+00",
                    "    5    17", "    1", "    1    31", " 0.20000E+01  0.30000E+01  0.10000E+01", "T", "X", "Y",
                    "    0"},
                   0, 1},
        LayoutCase{"type_2_of_no_node_plots_every_listed_node",
                   "0\n2\n0\n0\n0\n1.0 1.0 2.0 3.0 4.0 5.0\nA\nB\nC\nD\nE\nF\n0\n",
                   {GROUP_11_ENDED, "    2", "    0", COUNT_RECORD_0, "    0",
                    " 0.10000E+01  0.10000E+01  0.20000E+01  0.30000E+01     4  0.50000E+01", "A", "B", "C", "D", "E",
                    "F", "    0"},
                   0, 1},
        LayoutCase{"type_4_of_no_time_plots_every_output_time",
                   "0\n4\n0\n0\n0\n1 2 3.0\n5\n0\n0.5 2.0\nA\nB\nC\nD\nE\nF\n0\n",
                   {GROUP_11_ENDED, "    4", "    0", "    0", "    0", "    1     2  0.30000E+01", "    5", "    0",
                    " 0.50000E+00  0.10000E+01  0.10000E+01     0  0.00000E+00  0.20000E+01", "A", "B", "C", "D", "E",
                    "F", "    0"},
                   0, 1},
        LayoutCase{"type_10_without_times_and_an_empty_free_list",
                   "0\n10\n0\n\n7\n1.5\n0\n\n1.0 2.0\nT\nX\nY\n0\n",
                   {GROUP_11_ENDED, "    3", "    1", "    0", "", "    1", "    7", "    1     0  0.15000E+01", "    1",
                    "    0", "", "    0", " 0.10000E+01  0.10000E+01  0.20000E+01", "T", "X", "Y", "    0"},
                   0, 1}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// With IDEFXY already 1 and a card copy of two zero cards, reading a deck that asks nothing leaves
// only the user's two records and IPLTXY at 0.
TEST_F(PlotTest, TheDefaultRequestsAreReadOnceAtMost) {
    rzolt::PLOTFL.IDEFXY = 1;
    run.write("DefaultXY.Tmp", "    0\n    0\n");
    open_requests("0\n0\n");
    rzolt::READ_PLOT_REQUESTS(rzolt::edition3d::EDITION_T3);
    EXPECT_EQ(deck(), (std::vector<std::string>{GROUP_11_ENDED, "    0"}));
    EXPECT_EQ(rzolt::PLOTFL.IPLTXY, 0);
}

}  // namespace
