// The plot-command file: card group 11 of the card deck becomes ..\Plot2d.dat
// and PLT3DI.DAT.  Golden bytes for the block layouts, the time window of
// contour requests, and the errors that end the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/main_program.h"
#include "preprocessor/plot_commands.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::lines_of;
using testsupport::read_file;

// Group11 writes on this channel, while WPLTFL later reads the same file on channel 5. The group
// must therefore be closed by end() before wpltfl runs.
constexpr int kGroupUnit = 50;  // where the test writes card group 11

// Fills with blanks up to width, or cuts the text to width when it is longer.
std::string pad(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Card group 11 the way the input reader writes it.
class Group11 {
public:
    // The file is created anew and records follow in the order of the calls. Only end() closes the
    // channel, so each group in the tests lives in its own block and calls end() last.
    explicit Group11(const std::string& file) { platform::open_channel(kGroupUnit, file, platform::OpenMode::New); }

    void counts(std::initializer_list<int> values) {
        // One record of up to 20 I5 fields, each followed by a blank.
        platform::write_fmt(kGroupUnit, "(20(I5,1X))", std::vector<std::int32_t>(values));
    }
    void text(const std::string& line) { platform::write_record(kGroupUnit, line); }
    // A label is its length on one record and its text on the next. WPLTFL rejects a length of 81,
    // as the label test below shows.
    void label(const std::string& line) {
        counts({static_cast<int>(line.size())});
        text(line);
    }
    // After a record with the number of runs, each run is first, value, step and count on one
    // record. The expected blocks show run {101, 7, 2, 3} as the numbers 101, 103 and 105, each
    // with -7.
    void runs(const std::vector<kurvo::LabelRun>& runs) {
        counts({static_cast<int>(runs.size())});
        for (const auto& r : runs) counts({r.first, r.value, r.step, r.count});
    }
    // A mesh request starts with type 1 and two zeros. Then come the title, IUNIT, the own label
    // only for IUNIT 3, IMODE and the label runs.
    void mesh(const std::string& title, int iunit, const std::string& own_label, int imode,
              const std::vector<kurvo::LabelRun>& label_runs) {
        counts({1, 0, 0});
        text(title);
        counts({iunit});
        if (iunit == 3) label(own_label);
        counts({imode});
        runs(label_runs);
    }
    // These are the defaults of a contour request; each test changes only the fields it checks.
    struct Contour {
        std::string title = "Contours";
        int iunit = 2;
        std::string label1 = "First", label2 = "Second label";
        float v = 1.5f;
        std::vector<float> times{0.0f};
        int mode = 2;
        float r1 = 0.5f;
        int i1 = 1, i2 = 2, i3 = 0;
        float r2 = 20.0f, r3 = 80.0f;
        std::vector<kurvo::LabelRun> runs;
        std::vector<std::int32_t> ids;
    };
    // A contour request is type 6, and its two own labels are written only for IUNIT 3.
    void contour(const Contour& c) {
        counts({6, 0, 0});
        text(c.title);
        counts({c.iunit});
        if (c.iunit == 3) {
            label(c.label1);
            label(c.label2);
        }
        // The number of times and V share one record, and the times then follow ten to a record.
        platform::write_fmt(kGroupUnit, "(I5,1X,5(E12.5,1X))", static_cast<int>(c.times.size()), c.v);
        platform::write_fmt(kGroupUnit, "(10(E12.5,1X))", c.times);
        counts({c.mode});
        // R1, I1, I2, I3, R2 and R3 share one record.
        platform::write_fmt(kGroupUnit, "(E12.5,1X,3(I5,1X),2(2E12.5,1X))", c.r1, c.i1, c.i2, c.i3, c.r2, c.r3);
        runs(c.runs);
        counts({static_cast<int>(c.ids.size())});
        // The ids follow their count only when there are any, ten to a record.
        if (!c.ids.empty()) platform::write_fmt(kGroupUnit, "(10(1X,I6))", c.ids);
    }
    // The end of the group and the first record after it.
    void end() {
        // Type 0 closes the group, and the record after it lets a test check that WPLTFL reads no
        // further than the close.
        counts({0, 0, 0});
        text("after group 11");
        platform::close_channel(kGroupUnit);
    }
};

// A run of WPLTFL on a temporary setting: the text blocks, the unit file and
// the front-end mode in the data directory, a solver deck open on channel 6.
struct PlotRun {
    testsupport::TempRun run;
    // Set only when WPLTFL ends the program, which set_exit_throws turns into a thrown
    // ProgramExit.
    std::optional<platform::ProgramExit> exit;
    std::string after;  // the record of channel 5 that follows group 11

    PlotRun() {
        // Each text file starts with its line count. A count larger than the lines present ends
        // the run through the file layer, as the setting-file test shows.
        run.write(run.data_dir() / "PLTD1.TXT", "2\nfirst text line\nsecond text line\n");
        run.write(run.data_dir() / "PLTD2.TXT", "1\nclosing text\n");
        run.write(run.data_dir() / "MANUAL.DAT", "0\n");
        write_units("1 2 3 1 4");
        // MAINP is shared between tests, so resetting it keeps a build set by one test from
        // reaching the next.
        kurvo::MAINP = kurvo::MainValues{};
    }
    // UNIT.DAT gets 15 text lines, the fifth being "SI units", followed by the codes exactly as
    // given.
    void write_units(const std::string& codes) {
        std::string text;
        for (int line = 1; line <= 15; ++line) text += line == 5 ? "SI units\n" : "any text\n";
        run.write(run.data_dir() / "UNIT.DAT", text + codes + "\n");
    }

    // Channel 5 reads the group file. Channel 6 takes a solver deck that already holds one record,
    // so any error lines WPLTFL appends can be seen to follow it.
    void wpltfl(std::vector<float> output_times, int numnp = 12, int ncont = 2) {
        platform::open_channel(5, "MESSAGE.TMP", platform::OpenMode::Old);
        platform::open_channel(6, "ZOT3IP.DAT", platform::OpenMode::New);
        platform::write_record(6, "complete solver deck");
        std::vector<float> times = output_times;
        times.push_back(0.0f);  // the sorting scratch that follows in the work array
        // The view's length leaves out the scratch slot, so WPLTFL sees only the output times.
        platform::View1<float> view(times.data(), static_cast<std::int64_t>(output_times.size()), "TIMES");
        platform::set_exit_throws(true);
        try {
            kurvo::WPLTFL(6, numnp, ncont, static_cast<int>(output_times.size()), view, 1, 3);
            // On a normal return, the next record of channel 5 shows where the group's reading
            // stopped.
            platform::try_read_record(5, after);
            platform::close_all_channels();
        } catch (const platform::ProgramExit& end) {
            exit = end;
        }
        platform::set_exit_throws(false);
    }

    std::string plot_file() const { return read_file(run.project() / "Plot2d.dat"); }
    std::string work_file(const std::string& name) const { return read_file(run.work() / name); }
    std::string status() const { return read_file(run.data_dir() / "KURVO.DAT"); }
};

// ---- Golden pieces --------------------------------------------------------------

const std::string kStars(70, '*');

// Three banner records, each 70 characters wide when the number has three characters (e.g. "  1").
std::vector<std::string> banner(const std::string& number) {
    return {kStars, "*" + std::string(27, ' ') + "PLOT NO: " + number + std::string(29, ' ') + "*", kStars};
}
std::vector<std::string> text_block1() { return {pad("first text line", 132), pad("second text line", 132)}; }
std::vector<std::string> block_end(const std::string& title) {
    // The title is padded to 80 characters, followed by the fixed records, the closing text padded
    // to 132 and a final 0 record.
    return {pad(title, 80), "    6", "      0.00      0.00      7.00      7.00", pad("closing text", 132), "    0"};
}
// The closing block carries the number after the last request block's: "  1" with no requests, "
// 5" after four blocks.
std::vector<std::string> closing(const std::string& number) {
    std::vector<std::string> lines = banner(number);
    lines.push_back("       0       0      0.0      0.0      0.0      0.0");
    lines.push_back("    0    1        0.        0.    1    2");
    return lines;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

// Banner, first text block and records 3 to 7 of a mesh block: `iunit` and
// `imode` as the block shows them, 12 nodes, 2 elements, K 1, edition code 6.
std::vector<std::string> mesh_start(const std::string& number, char iunit, const std::string& imode) {
    std::vector<std::string> lines = banner(number);
    append(lines, text_block1());
    // iunit and imode are passed as the block shows them, which can differ from the request: IUNIT
    // 4 shows as 3 and IMODE 1 as 0.
    append(lines, {std::string("    2    ") + iunit + "      0.00      0.00    1    2",
                   "  FINITE ELEMENT MESH & ELEMENT NUMBER", imode + "     12      2      1      1      1      6",
                   "      0.30      1.20      0.00      0.00      4.20      5.30      0.00",
                   "      0.00    0    0    0      0.20      0.40"});
    return lines;
}

// The same for a contour block at time `t` (F10.2) with V 1.5 and MODE 2.
std::vector<std::string> contour_start(const std::string& number, char iunit, const std::string& t, int nids) {
    std::vector<std::string> lines = banner(number);
    append(lines, text_block1());
    // t is the time already in F10.2, e.g. "      9.99" for 9.995; nids is the id count shown in
    // record 7.
    append(lines, {std::string("    2    ") + iunit + t + "      1.50    1    2", "  CONTOURING TEMPERATURE DATA    ",
                   "     12     12      2      1      1      1      6",
                   "      0.30      1.10      0.00      0.00      4.20      5.50      0.00",
                   "      0.00    " + std::to_string(nids) + "    0    0      0.20      0.40"});
    return lines;
}

// Every record ends with a newline, the last one too.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// ---- Tests --------------------------------------------------------------------------

TEST(PlotCommands, GroupWithoutRequestsWritesTheClosingBlockOnly) {
    // An empty group writes no request block, so the file holds only the closing block, numbered
    // 1.
    PlotRun plot;
    {
        Group11 group("MESSAGE.TMP");
        group.end();
    }
    plot.wpltfl({});
    ASSERT_FALSE(plot.exit.has_value()) << plot.exit->message;
    EXPECT_EQ(plot.plot_file(), joined(closing("  1")));
    EXPECT_EQ(plot.work_file("PLT3DI.DAT"), "    6    12     2     0     0     3     0     0     1     1     3     2\n");
    EXPECT_EQ(plot.after, "after group 11");
}

TEST(PlotCommands, TwoMeshRequestsAndAContourRequestWithTwoKeptTimes) {
    PlotRun plot;
    {
        Group11 group("MESSAGE.TMP");
        group.mesh("Mesh one", 1, "", 1, {});
        // IMODE -5 with IUNIT 3 carries its own label, and the run with count 0 adds no line to
        // the block.
        group.mesh("Mesh two", 3, "Label", -5, {{101, 7, 2, 3}, {5, 1, 1, 0}});
        Group11::Contour c;
        // With output times 10 and 20, only 9.995 and 19.99 survive the time window. This one
        // request therefore becomes two blocks, numbers 3 and 4.
        c.times = {10.005f, 9.995f, 19.99f, 15.0f};
        c.runs = {{1, 3, 1, 2}};
        c.ids = {4, 5, 6};
        group.contour(c);
        group.end();
    }
    plot.wpltfl({10.0f, 20.0f});
    ASSERT_FALSE(plot.exit.has_value()) << plot.exit->message;

    std::vector<std::string> expected;
    // Mesh request 1: IUNIT 1, IMODE 1 (shown as 0), no label runs.
    append(expected, mesh_start("  1", '1', "      0"));
    append(expected, {"    0    0", "    1",
                      "    1    1      5.00      0.00", "    5", "       .00       .20          ", "      ",
                      "  FINITE ELEMENT MESH "});
    append(expected, block_end("Mesh one"));
    // Mesh request 2: its own label, IMODE -5, two runs (the second without lines).
    append(expected, mesh_start("  2", '3', "     -5"));
    append(expected, {"      1      3", "    101     -7",
                      "    103     -7", "    105     -7", "    1", "    1    3      5.00      0.00", "    5", "Label",
                      "    5", "       .00       .20          ", "  FINITE ELEMENT MESH ", "  NODE AND MATERIAL NUMBERS "});
    append(expected, block_end("Mesh two"));
    // The contour request: 9.995 and 19.99 match 10.0 and 20.0; 10.005 and 15.0 do not.
    const std::vector<std::pair<std::string, std::string>> kept{{"      9.99", " 0.9995E+01"},
                                                               {"     19.99", " 0.1999E+02"}};
    // Plot numbers continue from the two mesh blocks, so the closing block after the contours is
    // 5.
    int number = 3;
    for (const auto& [fixed, exponent] : kept) {
        append(expected, contour_start("  " + std::to_string(number++), '2', fixed, 3));
        // Run {1, 3, 1, 2} lists numbers 1 and 2, each with -3, and the ids 4, 5 and 6 fill one
        // record.
        append(expected, {"      1      2", "      1     -3",
                          "      2     -3", "      4      5      6",
                          "  0.500000000               1           2           0   20.0000000       80.0000000    ",
                          "    1", "    1    2      5.00      0.90", "    9", "      5.05      2.00", "    5",
                          "       .00       .20          ", "Contours of Element Temperature ",
                          " At Time = " + exponent});
        append(expected, block_end("Contours"));
    }
    append(expected, closing("  5"));
    EXPECT_EQ(plot.plot_file(), joined(expected));
    EXPECT_EQ(plot.after, "after group 11");
    EXPECT_FALSE(plot.work_file("PLT3DI.DAT").empty());
}

TEST(PlotCommands, ConfiguredUnitsLabelTheLengthTemperatureAndTime) {
    PlotRun plot;
    plot.write_units("1 2 3\n1 4");  // length " m", time "(hr) ", temperature "(K)  "
    {
        Group11 group("MESSAGE.TMP");
        // IUNIT 4 shows as 3 in the block and adds the length label " m" after its length record
        // of 2.
        group.mesh("Mesh", 4, "", 0, {});
        Group11::Contour c;
        c.iunit = 4;
        c.i3 = 1;
        group.contour(c);
        group.end();
    }
    plot.wpltfl({});
    ASSERT_FALSE(plot.exit.has_value()) << plot.exit->message;

    std::vector<std::string> expected;
    // IMODE 0: no caption records.
    append(expected, mesh_start("  1", '3', "      0"));
    append(expected, {"    0    0", "    1",
                      "    1    3      5.00      0.00", "    2", " m", "    5", "       .00       .20          "});
    append(expected, block_end("Mesh"));
    // The single time 0.0 needs no output times; I3 1 gives the wide axis.
    append(expected, contour_start("  2", '3', "      0.00", 0));
    append(expected, {"    0    0",
                      "  0.500000000               1           2           1   20.0000000       80.0000000    ",
                      "    1", "    1    3      5.00      0.90", "    2", " m", "    9", "      5.05      2.00", "    5",
                      "       .00      6.00          ", "Contours of Element Temperature (K)  ",
                      " At Time =  0.0000E+00 (hr) "});
    append(expected, block_end("Contours"));
    append(expected, closing("  3"));
    EXPECT_EQ(plot.plot_file(), joined(expected));
}

// With IUNIT 3 a contour block shows its first own label only, and the caption and the time record
// then carry no unit text.
TEST(PlotCommands, OwnLabelsOfAContourRequestShowOnlyTheFirst) {
    PlotRun plot;
    {
        Group11 group("MESSAGE.TMP");
        Group11::Contour c;
        c.iunit = 3;
        group.contour(c);
        group.end();
    }
    plot.wpltfl({});
    ASSERT_FALSE(plot.exit.has_value()) << plot.exit->message;
    const std::vector<std::string> lines = lines_of(plot.plot_file());
    const std::vector<std::string> tail{"    1", "    1    3      5.00      0.90", "    5", "First", "    9"};
    EXPECT_NE(std::search(lines.begin(), lines.end(), tail.begin(), tail.end()), lines.end());
    EXPECT_EQ(plot.plot_file().find("Second"), std::string::npos);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Contours of Element Temperature "), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), " At Time =  0.0000E+00"), lines.end());
}

// The T3 build writes the axis record as reals ("      0.00      0.20") where other builds write "
// .00       .20          ". For IMODE 2 it uses the caption with MESHES in it.
TEST(PlotCommands, EarliestBuildWritesTheAxisLinesAsReals) {
    PlotRun plot;
    kurvo::MAINP.build = kurvo::kBuildT3;
    {
        Group11 group("MESSAGE.TMP");
        group.mesh("Mesh", 1, "", 2, {});
        Group11::Contour c;
        c.i3 = 1;
        group.contour(c);
        group.end();
    }
    plot.wpltfl({});
    ASSERT_FALSE(plot.exit.has_value()) << plot.exit->message;
    const std::string file = plot.plot_file();
    EXPECT_NE(file.find("    5\n      0.00      0.20\n      \n  FINITE ELEMENT MESHES AND ELEMENT NUMBERS \n"),
              std::string::npos);
    // I3 1 widens the contour axis to 6.00 in this build as well.
    EXPECT_NE(file.find("    5\n      0.00      6.00\nContours"), std::string::npos);
    EXPECT_EQ(file.find("       .00"), std::string::npos);
}

struct CaptionCase {
    int imode;
    std::string shown_mode;             // record 5's first field
    std::vector<std::string> captions;  // the records between the axis line and the title
};
// Names each case in gtest output by its IMODE.
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << "IMODE " << c.imode; }

class MeshCaptions : public ::testing::TestWithParam<CaptionCase> {};

// IUNIT 2 shows as 2 and adds no length label, so only the captions change from case to case.
TEST_P(MeshCaptions, FollowTheMeshPlotMode) {
    const CaptionCase& c = GetParam();
    PlotRun plot;
    {
        Group11 group("MESSAGE.TMP");
        group.mesh("Mesh", 2, "", c.imode, {});
        group.end();
    }
    plot.wpltfl({});
    ASSERT_FALSE(plot.exit.has_value()) << plot.exit->message;
    std::vector<std::string> expected = mesh_start("  1", '2', c.shown_mode);
    append(expected, {"    0    0", "    1", "    1    2      5.00      0.00", "    5", "       .00       .20          "});
    append(expected, c.captions);
    append(expected, block_end("Mesh"));
    append(expected, closing("  2"));
    EXPECT_EQ(plot.plot_file(), joined(expected));
}

// IMODE 1 shows as 0, IMODE 0 and 4 write no caption records, and IMODE 3 and -5 replace the blank
// first caption with text.
INSTANTIATE_TEST_SUITE_P(
    Modes, MeshCaptions,
    ::testing::Values(CaptionCase{1, "      0", {"      ", "  FINITE ELEMENT MESH "}},
                      CaptionCase{-1, "     -1", {"      ", "  FINITE ELEMENT MESH "}},
                      CaptionCase{2, "      2", {"      ", "  FINITE ELEMENT MESHES AND ELEMENT NUMBERS "}},
                      CaptionCase{-2, "     -2", {"      ", "  FINITE ELEMENT MESHES AND NODE NUMBERS "}},
                      CaptionCase{3, "      3", {"  F.E. MESHES AND BOUNDARY CODES ", "  DEFAULT B.C. (ID=0, IDF=0) "}},
                      CaptionCase{5, "      5", {"      ", "  F.E. MESHES AND MATERIAL NUMBERS "}},
                      CaptionCase{-5, "     -5", {"  FINITE ELEMENT MESH ", "  NODE AND MATERIAL NUMBERS "}},
                      CaptionCase{0, "      0", {}}, CaptionCase{4, "      4", {}}),
    [](const auto& info) {
        // Test names cannot hold '-', so -5 becomes ModeMinus5 and 5 becomes Mode5.
        const int imode = info.param.imode;
        return (imode < 0 ? "ModeMinus" : "Mode") + std::to_string(imode < 0 ? -imode : imode);
    });

struct TimeWindowCase {
    const char* name;
    std::vector<float> output_times;
    std::vector<float> requested;
    std::vector<float> kept;
};
void PrintTo(const TimeWindowCase& c, std::ostream* os) { *os << c.name; }

class TimeWindow : public ::testing::TestWithParam<TimeWindowCase> {};

// CKSTEP filters tplot in place and lowers nlstep to the number kept. The kept times stay at the
// front, in request order.
TEST_P(TimeWindow, KeepsTheRequestedTimesWithinTheWindowOfAnOutputTime) {
    const TimeWindowCase& c = GetParam();
    std::vector<float> times = c.output_times;
    std::vector<float> tplot = c.requested;
    int nlstep = static_cast<int>(tplot.size());
    kurvo::CKSTEP(nlstep, tplot, static_cast<int>(times.size()),
                  platform::View1<float>(times.data(), static_cast<std::int64_t>(times.size()), "TIMES"));
    ASSERT_EQ(nlstep, static_cast<int>(c.kept.size()));
    EXPECT_EQ(std::vector<float>(tplot.begin(), tplot.begin() + nlstep), c.kept);
}

std::vector<float> many(int count, float value) { return std::vector<float>(static_cast<std::size_t>(count), value); }

// For output time 100, BoundsIncluded keeps 99.9 and 100.01 and drops 100.02. Duplicates stay, and
// of 1005 matching requests only 1000 are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeWindow,
    ::testing::Values(
        TimeWindowCase{"LowerFactorIsNotTheSolvers", {10.0f, 20.0f}, {10.005f, 9.995f, 19.99f, 15.0f}, {9.995f, 19.99f}},
        TimeWindowCase{"SingleTimeZeroWithoutOutputTimes", {}, {0.0f}, {0.0f}},
        TimeWindowCase{"BoundsIncluded", {100.0f}, {99.9f, 100.01f, 100.02f}, {99.9f, 100.01f}},
        TimeWindowCase{"RequestOrderKept", {1.0f, 2.0f}, {2.0f, 1.0f, 2.0f}, {2.0f, 1.0f, 2.0f}},
        TimeWindowCase{"AtMostAThousandKept", {5.0f}, many(1005, 5.0f), many(1000, 5.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    std::vector<float> output_times;
    std::vector<float> requested;  // empty: a request of type 3 instead
    std::vector<std::string> message;  // MESSAGE.INP after its count
    // The records ZOT3IP.DAT holds after its complete deck.
    std::vector<std::string> deck_tail;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class PlotErrors : public ::testing::TestWithParam<ErrorCase> {};

// A mesh request comes first so that block 1 is written before the error. The error then ends the
// run with exit 100, status 1 in KURVO.DAT and 1 in KURVO_L1.DAT.
TEST_P(PlotErrors, EndTheRunWithStatusOneAndTheLinesInTheDeck) {
    const ErrorCase& c = GetParam();
    PlotRun plot;
    {
        Group11 group("MESSAGE.TMP");
        group.mesh("Mesh", 1, "", 1, {});
        if (c.requested.empty()) {
            group.counts({3, 0, 0});
        } else {
            Group11::Contour contour;
            contour.times = c.requested;
            group.contour(contour);
        }
        group.end();
    }
    plot.wpltfl(c.output_times);
    ASSERT_TRUE(plot.exit.has_value());
    EXPECT_EQ(plot.exit->status, 100);
    EXPECT_EQ(std::stoi(plot.status()), 1);
    EXPECT_EQ(std::stoi(read_file(plot.run.data_dir() / "KURVO_L1.DAT")), 1);

    // The deck is complete and the error lines follow it.
    std::vector<std::string> deck{"complete solver deck"};
    append(deck, c.deck_tail);
    EXPECT_EQ(lines_of(plot.work_file("ZOT3IP.DAT")), deck);

    const std::vector<std::string> message = lines_of(plot.work_file("MESSAGE.INP"));
    // MESSAGE.INP holds the number of message lines, then eight records of 60 characters, blank
    // past the message.
    ASSERT_EQ(message.size(), 9u);
    EXPECT_EQ(std::stoi(message[0]), static_cast<int>(c.message.size()));
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_EQ(message[k + 1], k < c.message.size() ? pad(c.message[k], 60) : std::string(60, ' ')) << k;

    // The blocks written before stay, without a closing block; no index file.
    const std::string file = plot.plot_file();
    // Block 1 stays and block 2 never starts; no closing block and no PLT3DI.DAT follow.
    EXPECT_NE(file.find("PLOT NO:   1"), std::string::npos);
    EXPECT_EQ(file.find("PLOT NO:   2"), std::string::npos);
    EXPECT_FALSE(fs::exists(plot.run.work() / "PLT3DI.DAT"));
}

// This header opens the card-10 errors and differs from the type-3 header. For NoOutputTimes it
// goes to the deck but not to MESSAGE.INP.
const std::string kHeader52 = " ************* ERROR IN THE USER INPUT **************";

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotErrors,
    ::testing::Values(
        ErrorCase{"RequestTypeNotAvailable",
                  {1.0f},
                  {},
                  {" ************ ERROR IN THE USER INPUT *************", "  NPTYPE =           3  IS NOT AVAILABLE"},
                  {" ************ ERROR IN THE USER INPUT *************", "  NPTYPE =           3  IS NOT AVAILABLE"}},
        ErrorCase{"NoOutputTimes",
                  {},
                  {1.0f, 2.0f},
                  {"  CHECK CARD NO 10    !!! ", "  NTIME = 0 ", "  SNAPSHOT PROFILE DATA IS NOT REQUESTED "},
                  {kHeader52, "  CHECK CARD NO 10    !!! ", "  NTIME = 0 ", "  SNAPSHOT PROFILE DATA IS NOT REQUESTED "}},
        ErrorCase{"NoMatchingTime",
                  {10.0f},
                  {15.0f},
                  {kHeader52, "  CHECK CARD NO 10    !!! ", "  THERE IS NO MATCHING TIMES "},
                  {kHeader52, "  CHECK CARD NO 10    !!! ", "  THERE IS NO MATCHING TIMES "}}),
    [](const auto& info) { return std::string(info.param.name); });

// An 81-character label, one past an 80-character record, ends the run before Plot2d.dat is
// created. The second message record names the length.
TEST(PlotCommands, LabelLongerThanARecordIsADataError) {
    PlotRun plot;
    {
        Group11 group("MESSAGE.TMP");
        group.mesh("Mesh", 3, std::string(81, 'x'), 1, {});
        group.end();
    }
    plot.wpltfl({});
    ASSERT_TRUE(plot.exit.has_value());
    EXPECT_EQ(plot.exit->status, 100);
    EXPECT_EQ(std::stoi(plot.status()), 1);
    const std::vector<std::string> message = lines_of(plot.work_file("MESSAGE.INP"));
    ASSERT_EQ(message.size(), 9u);
    EXPECT_NE(message[2].find("81"), std::string::npos) << message[2];
    EXPECT_FALSE(fs::exists(plot.run.project() / "Plot2d.dat"));
}

TEST(PlotCommands, ValuesTooWideForTheirFieldsShowAsterisks) {
    // A thousand kept times at 1.0E9: the time does not fit F10.2, and plot
    // number 1000 and the closing block's 1001 do not fit I3.
    PlotRun plot;
    Group11::Contour c;
    c.times = many(1000, 1.0e9f);
    {
        Group11 group("MESSAGE.TMP");
        group.contour(c);
        group.end();
    }
    plot.wpltfl({1.0e9f});
    ASSERT_FALSE(plot.exit.has_value()) << plot.exit->message;
    const std::vector<std::string> lines = lines_of(plot.plot_file());
    const std::string wide_banner = "*" + std::string(27, ' ') + "PLOT NO: ***" + std::string(29, ' ') + "*";
    // The banner of block 1000 and the closing block's 1001 both show *** in place of the number.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), wide_banner), 2);
    // Each of the 1000 blocks shows ten asterisks for the time, while the E form in the caption
    // still fits.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "    2    2**********      1.50    1    2"), 1000);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), " At Time =  0.1000E+10"), 1000);
}

TEST(PlotCommands, MissingOrShortSettingFilesEndThroughTheFileLayer) {
    // Each pass spoils one setting file: UNIT.DAT or PLTD1.TXT is removed, or PLTD2.TXT claims
    // three lines but holds one. Every case ends with status 2 and a message naming the file.
    for (const std::string spoil : {"UNIT.DAT", "PLTD1.TXT", "PLTD2.TXT"}) {
        PlotRun plot;
        if (spoil == "PLTD2.TXT")
            plot.run.write(plot.run.data_dir() / spoil, "3\nonly one line\n");
        else
            fs::remove(plot.run.data_dir() / spoil);
        {
            Group11 group("MESSAGE.TMP");
            group.mesh("Mesh", 1, "", 1, {});
            group.end();
        }
        plot.wpltfl({});
        ASSERT_TRUE(plot.exit.has_value()) << spoil;
        EXPECT_EQ(plot.exit->status, 2) << spoil;
        EXPECT_NE(plot.exit->message.find(spoil), std::string::npos) << plot.exit->message;
        EXPECT_FALSE(fs::exists(plot.run.work() / "PLT3DI.DAT")) << spoil;
    }
}

TEST(PlotCommands, LongRequestsGrowTheirTables) {
    // More label runs and list entries than the plotter's usual capacities.
    PlotRun plot;
    Group11::Contour c;
    for (int k = 1; k <= 1200; ++k) c.runs.push_back({k, 1, 1, 1});
    for (int k = 1; k <= 1500; ++k) c.ids.push_back(k);
    {
        Group11 group("MESSAGE.TMP");
        group.contour(c);
        group.end();
    }
    plot.wpltfl({});
    ASSERT_FALSE(plot.exit.has_value()) << plot.exit->message;
    const std::vector<std::string> lines = lines_of(plot.plot_file());
    // The last of the 1200 runs and the last record of the 1500 ids, ten per record, both reach
    // the file, and channel 5 still stops right after the group.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   1200     -1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   1491   1492   1493   1494   1495   1496   1497   1498   1499   1500"),
              lines.end());
    EXPECT_EQ(plot.after, "after group 11");
}

}  // namespace
