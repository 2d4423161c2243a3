// Plot requests of the input reader: the value errors of card groups 11 and
// 12 and the list check of x-y requests, the free lists turned into
// segments, the default x-y requests and the plot flags.  The groups run
// in-process on a plot-request file opened on channel 5, the card deck on
// channel 6.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io.h"
#include "reader/edition.h"
#include "reader/plot_requests.h"
#include "reader/reader_state.h"
#include "tests/reader/reader_fixture.h"

namespace {

using readertest::padded;
using readertest::ReaderTest;
using readertest::run_to_end;

const std::string HEADER = " ************* ERROR IN THE USER INPUT **************";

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
        rzolt::OUTLST.LTIME[0] = 1.5f;
        rzolt::OUTLST.LTIME[1] = 60.0f;
    }
    // The plot-request cards on channel 5, the deck on channel 6.
    void open_requests(const std::string& cards) const {
        run.write("TEMPPOST.TMP", cards);
        platform::open_channel(rzolt::CH_CARDS, "TEMPPOST.TMP", platform::OpenMode::Old);
        platform::open_channel(rzolt::CH_DECK, "MESSAGE.TMP", platform::OpenMode::New);
    }
    std::vector<std::string> deck() const {
        platform::close_channel(rzolt::CH_DECK);
        return work_lines("MESSAGE.TMP");
    }
};

// ---- Value errors and the list check ---------------------------------------------

struct StopCase {
    const char* name;
    std::string cards;
    int code;
    std::vector<std::string> deck_end;  // the offending record, then the lines shown
    int shown;                          // lines the dialog shows
};

class PlotStopTest : public PlotTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PlotStopTest, WritesTheRecordThenTheMessageAndStops) {
    const StopCase& c = GetParam();
    open_requests(c.cards);
    const platform::ProgramExit end = run_to_end([] { rzolt::READ_PLOT_REQUESTS(rzolt::EDITION_T3); });
    EXPECT_EQ(end.code, c.code);
    EXPECT_EQ(status(), 1);
    const std::vector<std::string> lines = deck();
    ASSERT_GE(lines.size(), c.deck_end.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(c.deck_end.size()), lines.end()),
              c.deck_end);
    const std::vector<std::string> shown = work_lines("MESSAGE.INP");
    ASSERT_EQ(shown.size(), 9u);
    for (int k = 0; k < c.shown; ++k)
        EXPECT_EQ(shown[static_cast<std::size_t>(k + 1)],
                  padded(c.deck_end[c.deck_end.size() - static_cast<std::size_t>(c.shown - k)], 60));
}

const std::string MESH_HEAD = "1\nMESH TITLE\n";
const std::string CONTOUR_HEAD = "2\nCONTOUR TITLE\n";
const std::string GROUP_11_END = "0\n";

INSTANTIATE_TEST_SUITE_P(
    Codes, PlotStopTest,
    ::testing::Values(
        // 1101: card 11.1
        StopCase{"nptype_3", "3\n", 1101,
                 {"    3     1     2", HEADER, "  ERROR IN CARD GROUP 11.1 ", " NPTYPE =     3 is not available "}, 3},
        StopCase{"nptype_negative", "-1 4\n", 1101,
                 {"   -1     4     2", HEADER, "  ERROR IN CARD GROUP 11.1 ", " NPTYPE =    -1 is not available "}, 3},
        // 1121: card 11.2.2
        StopCase{"mesh_iunit_0", MESH_HEAD + "0\n", 1121,
                 {"MESH TITLE", "    0", HEADER, "  ERROR IN CARD GROUP 11.2.2 ", " IUNIT =     0 is not available "},
                 3},
        StopCase{"mesh_iunit_5", MESH_HEAD + "5\n", 1121,
                 {"    5", HEADER, "  ERROR IN CARD GROUP 11.2.2 ", " IUNIT =     5 is not available "}, 3},
        // 1124: card 11.2.4
        StopCase{"imode_5", MESH_HEAD + "1\n5\n", 1124,
                 {"    5", HEADER, "  ERROR IN CARD GROUP 11.2.4  ", " IMODE =     5 is not available "}, 3},
        // 1172: card 11.3.2
        StopCase{"contour_iunit_0", CONTOUR_HEAD + "0\n", 1172,
                 {"    6     1     2", "CONTOUR TITLE", "    0", HEADER, "  ERROR IN CARD GROUP 11.3.2 ",
                  " IUNIT =     0 is not available "},
                 3},
        StopCase{"contour_iunit_5", CONTOUR_HEAD + "5\n", 1172,
                 {"    5", HEADER, "  ERROR IN CARD GROUP 11.3.2 ", " IUNIT =     5 is not available "}, 3},
        // 1174: card 11.3.4
        StopCase{"nlstep_0", CONTOUR_HEAD + "1\n0 2.5\n", 1174,
                 {"    0  0.25000E+01", HEADER, "  ERROR IN CARD GROUP 11.3.4 ", "  NLSTEP is less than 1 "}, 3},
        // 1201: card 12.1; the class record of the previous request comes first
        StopCase{"iptype_13_first", GROUP_11_END + "13\n", 1201,
                 {"    0     1     2", "    0", HEADER, "  ERROR IN CARD GROUP 12.1 ",
                  " IPTYPE =    13 is not available "},
                 3},
        StopCase{"iptype_13_after_a_class_2_request",
                 GROUP_11_END + "7\n8\n0\n1.0 1.0\nNODE 8\nTIME\nTEMPERATURE\n13\n", 1201,
                 {"TEMPERATURE", "    2", HEADER, "  ERROR IN CARD GROUP 12.1 ", " IPTYPE =    13 is not available "},
                 3},
        StopCase{"iptype_negative", GROUP_11_END + "-2\n", 1201,
                 {"    0", HEADER, "  ERROR IN CARD GROUP 12.1 ", " IPTYPE =    -2 is not available "}, 3},
        // 300 from the list check: the refused number already stands in the deck
        StopCase{"element_not_listed", GROUP_11_END + "5\n18\n", 300,
                 {"    1", "    0", "    1     0  0.00000E+00  0.10000E+31  0.00000E+00", "   18", HEADER,
                  " Card Group No: 12.6.1     ", " Element:    18 is not listed in Card Group 10.2", ""},
                 4},
        StopCase{"node_not_listed", GROUP_11_END + "2\n0\n2\n1 9\n", 300,
                 {"    1     9", HEADER, " Card Group No: 12.3.3     ",
                  " Node:     9 is not listed in Card Group 10.3", ""},
                 4},
        StopCase{"time_not_listed", GROUP_11_END + "9\n1.5001\n", 300,
                 {" 0.15001E+01", HEADER, " Card Group No: 12.10.1    ",
                  " Time:  1.50010E+00 is not listed in Card Group 10.4", ""},
                 4}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(PlotTest, ListedItemsPassTheCheck) {
    open_requests("");
    rzolt::CK_CARD12(rzolt::ListedItem::Element, "12.6.1", 17, 0.0f);
    rzolt::CK_CARD12(rzolt::ListedItem::Node, "12.3.3", 8, 0.0f);
    rzolt::CK_CARD12(rzolt::ListedItem::Time, "12.10.1", 0, 1.50f);
    EXPECT_TRUE(deck().empty());
}

TEST_F(PlotTest, AnyElementIsRefusedWhenItsListIsEmpty) {
    rzolt::OUTLST.NLELEM = 0;
    open_requests("");
    const platform::ProgramExit end =
        run_to_end([] { rzolt::CK_CARD12(rzolt::ListedItem::Element, "12.2.3", 5, 0.0f); });
    EXPECT_EQ(end.code, 300);
}

TEST_F(PlotTest, AnIplotOtherThan0Or1IsACardError) {
    open_requests(GROUP_11_END + "1\n2\n");
    const platform::ProgramExit end = run_to_end([] { rzolt::READ_PLOT_REQUESTS(rzolt::EDITION_T3); });
    EXPECT_EQ(end.code, 100);
    const std::vector<std::string> lines = deck();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "    2");
    EXPECT_EQ(lines.back(), "  CARD GROUP 12.2.1: IPLOT 2 NOT IN 0 TO 1");
}

TEST_F(PlotTest, AUnitTextLongerThanTheCardIsACardError) {
    open_requests(MESH_HEAD + "3\n133\nLABEL\n");
    const platform::ProgramExit end = run_to_end([] { rzolt::READ_PLOT_REQUESTS(rzolt::EDITION_T3); });
    EXPECT_EQ(end.code, 100);
    EXPECT_EQ(deck().back(), "  CARD GROUP 11.2.3: A UNIT TEXT HOLDS AT MOST 132 COLUMNS");
}

// ---- Free lists into segments --------------------------------------------------

struct SegmentCase {
    const char* name;
    std::vector<float> list;
    std::vector<std::string> records;
};

class SortLtypeTest : public PlotTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SortLtypeTest, WritesTheSegments) {
    const SegmentCase& c = GetParam();
    open_requests("");
    const platform::View1<float> VALUES = rzolt::VALUES_VIEW();
    int k = static_cast<int>(c.list.size());
    for (int i = 1; i <= k; ++i) VALUES(i) = c.list[static_cast<std::size_t>(i - 1)];
    rzolt::SORT_LTYPE(VALUES, k, "12.10.5-1");
    EXPECT_EQ(deck(), c.records);
}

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
