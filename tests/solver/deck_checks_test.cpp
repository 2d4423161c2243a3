// Bad decks and bad option files: every one ends as an error stop with end
// status 1 and a message line naming the file, the record and the fault,
// never with a crash or an earlier run's status 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "platform/io.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"
#include "tests/solver/bad_decks.h"
#include "tests/solver/deck_builder.h"
#include "tests/solver/solver_run.h"

namespace {

using decktest::TestDeck;
using testsupport::read_file;

using BadDeck = decktest::BadDeckCase<TestDeck>;
using decktest::add_pipe;
using decktest::with_time_table;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The 3D deck's own faults; the faults of the records both decks share are
// in shared_bad_decks.
const BadDeck kBadDecks[] = {
    // Reals that are not finite numbers, in every kind of record that holds reals.
    {"ToleranceNaN", [](TestDeck& d) { d.iter.TOLER = kNaN; }, "ZOT3IP.DAT ITER_CTL: VALUE 1 NOT A FINITE NUMBER"},
    {"RelaxInfinite", [](TestDeck& d) { d.iter.RELAX = -kInf; }, "ITER_CTL: VALUE 4 NOT A FINITE NUMBER"},
    {"TimeStepInfinite", [](TestDeck& d) { d.time.DT = kInf; }, "TIME_CTL: VALUE 4 NOT A FINITE NUMBER"},
    {"NodeTemperatureNaN", [](TestDeck& d) { d.nodes[3].T = kNaN; }, "NODE_REC 4: VALUE 7 NOT A FINITE NUMBER"},
    {"ConductivityInfinite", [](TestDeck& d) { d.materials[0].XCON = kInf; },
     "MATERIAL_REC 1: VALUE 3 NOT A FINITE NUMBER"},
    {"TimeFunctionNaN",
     [](TestDeck& d) {
         with_time_table(d);
         d.tif_rows[1][1] = kNaN;
     },
     "TIF_ROW 2: VALUE 2 NOT A FINITE NUMBER"},
    {"OutputTimeInfinite",
     [](TestDeck& d) {
         d.times = {1.0, kInf};
         d.complete();
     },
     "OUTPUT_TIMES: VALUE 2 NOT A FINITE NUMBER"},
    // A capacity and a temperature beyond single precision, which would
    // overflow the capacity's term, stop at the node record.
    {"OverflowingCapacity",
     [](TestDeck& d) {
         d.nodes[0].T = 1.0e300;
         d.materials[0].RO = 1.0e300;
         d.step.NSTEP = 5;
     },
     "NODE_REC 1: T=1E+300 BEYOND SINGLE PRECISION"},
    // The last line: radiation of values within single precision (emissivity
    // and ambient temperature each the largest value times the largest
    // value) overflows and leaves the pass no finite temperature.
    {"OverflowingRadiation",
     [](TestDeck& d) {
         with_time_table(d);
         d.tif_rows = {{0.0, decktest::kSingleMax}, {100.0, decktest::kSingleMax}};
         d.cvbs.push_back({.I_NO = 1,
                           .CVBS = {1.0, 2.0, -1.0, 1.0, 1.0, decktest::kSingleMax, decktest::kSingleMax, 0.0}});
         d.step.NSTEP = 5;
         d.complete();
     },
     "TEMPERATURE NOT FINITE AT STEP 1, NODE "},
    {"NodeZBeyondSinglePrecision", [](TestDeck& d) { d.nodes[5].Z = -1.0e300; },
     "ZOT3IP.DAT NODE_REC 6: Z=-1E+300 BEYOND SINGLE PRECISION"},
    {"FaceMultiplierBeyondSinglePrecision",
     [](TestDeck& d) {
         with_time_table(d);
         d.cvbs.push_back({.I_NO = 1, .CVBS = {1.0, 2.0, 1.0, 1.0, 1.0, 5.0, 1.0e300, 0.0}});
         d.complete();
     },
     "|MULTIPLIER B=1E+300 BEYOND SINGLE PRECISION"},
    {"TooManyFaceRows", [](TestDeck& d) { d.bound.NumCVBS = 11111; }, "BOUND_CTL: NumCVBS=11111 NOT IN 0..11110"},
    {"ElementNodeOutside", [](TestDeck& d) { d.elements[0].I[6] = 17; }, "ELEMENT_REC 1: I7=17 NOT IN 0..16"},
    {"EmptySlotThree", [](TestDeck& d) { d.elements[0].I[2] = 0; }, "ELEMENT_REC 1: EMPTY SLOTS OTHER THAN 4 AND 8"},
    {"OnlySlotFourEmpty", [](TestDeck& d) { d.elements[2].I[7] = 16; }, "ELEMENT_REC 3: EMPTY SLOTS OTHER THAN 4 AND 8"},
    {"FaceRowElementOutside",
     [](TestDeck& d) {
         d.cvbs.push_back({.I_NO = 1, .CVBS = {4.0, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0}});
         d.complete();
     },
     "CVBS_ROW 1: ELEMENT=4 NOT IN 1..3"},
    {"FaceNumberOutside",
     [](TestDeck& d) {
         d.cvbs.push_back({.I_NO = 1, .CVBS = {1.0, 7.0, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0}});
         d.complete();
     },
     "CVBS_ROW 1: FACE=7 NOT IN 1..6"},
    {"FaceFunctionOutside",
     [](TestDeck& d) {
         d.cvbs.push_back({.I_NO = 1, .CVBS = {1.0, 2.0, 1.0, 0.0, 5.0, 1.0, 1.0, 0.0}});
         d.complete();
     },
     "CVBS_ROW 1: FUNCTION B=5 NOT IN 0..0"},
    {"FaceFunctionWithoutTableRows",
     [](TestDeck& d) {
         d.table.NTIMF = 1;
         d.cvbs.push_back({.I_NO = 1, .CVBS = {1.0, 2.0, 1.0, 1.0, 0.0, 1.0, 1.0, 0.0}});
         d.complete();
     },
     "CVBS_ROW 1: FUNCTION A=1 BUT NO TIME TABLE ROWS"},
};

std::vector<BadDeck> bad_decks() {
    std::vector<BadDeck> cases = decktest::shared_bad_decks(decktest::small_model());
    cases.insert(cases.end(), std::begin(kBadDecks), std::end(kBadDecks));
    return cases;
}

class BadDeckTest : public ::testing::TestWithParam<BadDeck> {};

TEST_P(BadDeckTest, EndsWithStatusOneAndAMessageLine) {
    testsupport::TempRun run;
    run.write(run.data_dir() / "ZOLTMS.DAT", " 0\n");
    TestDeck deck = decktest::small_model();
    GetParam().spoil(deck);
    deck.write("ZOT3IP.DAT");
    decktest::expect_error_stop(run, decktest::run_solver(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(DeckChecks, BadDeckTest, ::testing::ValuesIn(bad_decks()),
                         [](const auto& info) { return std::string(info.param.name); });

// Decks at the edge of the checks that are sound and run: rows the loads
// skip by design, a time table with a jump, and a set no pipe uses.
struct GoodDeck {
    const char* name;
    std::function<void(TestDeck&)> change;
};
void PrintTo(const GoodDeck& c, std::ostream* os) { *os << c.name; }

const GoodDeck kGoodDecks[] = {
    {"TimeTableWithAJump",
     [](TestDeck& d) {
         with_time_table(d);
         d.tif_rows = {{0.0, 1.0}, {10.0, 1.0}, {10.0, 5.0}, {20.0, 5.0}};
         d.complete();
     }},
    {"FaceRowsOnAnInactiveElementAndOnAWedgesFaceFour",
     [](TestDeck& d) {
         with_time_table(d);
         d.elements.push_back({.M = -4, .I = {}, .MATNO = 0, .IDH = 0, .ICVB = 0});
         d.cvbs.push_back({.I_NO = 1, .CVBS = {3.0, 4.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0}});
         d.cvbs.push_back({.I_NO = 2, .CVBS = {4.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0}});
         d.complete();
     }},
    {"RelaxationOneAndAHalf", [](TestDeck& d) { d.iter.RELAX = 1.5; }},
    {"UnusedFluidSetWithoutDensity",
     [](TestDeck& d) {
         add_pipe(d, {1, 2});
         d.fluids.push_back({.J = 2, .FVOL = 1, .SPHL = 0, .ROL = 0, .HCL = 1, .DOL = 1, .PRL = 1});
         d.complete();
     }},
};

class GoodDeckTest : public ::testing::TestWithParam<GoodDeck> {};

// A row count beside no temperature function, as card 9.5.1 can give it:
// the deck carries no rows, and the tables keep the one row they always have.
TEST(DeckChecks, TemperatureRowsWithoutFunctionsSizeNothing) {
    testsupport::TempRun run;
    TestDeck deck = decktest::small_model();
    deck.table.NTEMF = 0;
    deck.table.NTFROWS = 50000000;
    deck.write("ZOT3IP.DAT");
    const auto end = decktest::run_solver();
    EXPECT_EQ(end.status, 0) << end.message;
    EXPECT_EQ(decktest::end_status(run), "           0\n");
    EXPECT_EQ(zolt::RUNCTL.NTFROWS, 1);
    EXPECT_EQ(zolt::MODEL.TFUN.rows(), 1);
    EXPECT_EQ(zolt::MODEL.GHFUN.rows(), 1);
}

TEST_P(GoodDeckTest, RunsToStatusZero) {
    testsupport::TempRun run;
    TestDeck deck = decktest::small_model();
    deck.step.NSTEP = 3;
    GetParam().change(deck);
    deck.write("ZOT3IP.DAT");
    const auto end = decktest::run_solver();
    EXPECT_EQ(end.status, 0) << end.message;
    EXPECT_EQ(decktest::end_status(run), "           0\n");
}

INSTANTIATE_TEST_SUITE_P(DeckChecks, GoodDeckTest, ::testing::ValuesIn(kGoodDecks),
                         [](const auto& info) { return std::string(info.param.name); });

// Faults found while reading, and faults of the files around the deck.
struct BadFile {
    const char* name;
    std::function<void(const testsupport::TempRun&)> prepare;
    const char* message;
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

std::string small_deck_text() {
    decktest::small_model().write("ZOT3IP.DAT");
    return read_file("ZOT3IP.DAT");
}

const BadFile kBadFiles[] = {
    {"MissingDeck", [](const testsupport::TempRun&) {}, "ZOT3IP.DAT: FILE NOT FOUND"},
    {"UnreadableValue",
     [](const testsupport::TempRun& run) {
         std::string text = small_deck_text();
         const auto at = text.find(" 0.20000E+02");  // first node's temperature
         text.replace(at, 12, "      2O.0  ");
         run.write(run.work() / "ZOT3IP.DAT", text);
     },
     "ZOT3IP.DAT NODE_REC 1: VALUE NOT A NUMBER"},
    {"DeckEndsInsideTheModel",
     [](const testsupport::TempRun& run) {
         std::string text = small_deck_text();
         text.resize(text.rfind("\n", text.size() - 2) + 1);  // drop the material record
         run.write(run.work() / "ZOT3IP.DAT", text);
     },
     "ZOT3IP.DAT MATERIAL_REC 1: DECK ENDS TOO EARLY"},
    {"DeckEndsInTheControlRecords",
     [](const testsupport::TempRun& run) { run.write(run.work() / "ZOT3IP.DAT", "TITLE\n 0 16 3 0 0 0\n"); },
     "ZOT3IP.DAT STEP_CTL: DECK ENDS TOO EARLY"},
    {"DebugControlWithoutStopValue",
     [](const testsupport::TempRun& run) {
         small_deck_text();
         run.write(run.data_dir() / "DEBUG" / "Zolt_T3.dat", "1\n");
     },
     "Zolt_T3.dat: LEVEL OR STOP VALUE MISSING"},
    {"DebugControlNotANumber",
     [](const testsupport::TempRun& run) {
         small_deck_text();
         run.write(run.data_dir() / "DEBUG" / "Zolt_T3.dat", "one 100\n");
     },
     "Zolt_T3.dat: LEVEL OR STOP VALUE NOT A NUMBER"},
    {"PhaseChangeFileCut",
     [](const testsupport::TempRun& run) {
         small_deck_text();
         run.write(run.project() / "Phase_Change_Info.inp", "1\n0.0 10.0\n");
     },
     "Phase_Change_Info.inp: FILE ENDS TOO EARLY"},
    {"PhaseChangeFileNotANumber",
     [](const testsupport::TempRun& run) {
         small_deck_text();
         run.write(run.project() / "Phase_Change_Info.inp", "x\n");
     },
     "Phase_Change_Info.inp: VALUE NOT A NUMBER"},
};

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, EndsWithStatusOneAndAMessageLine) {
    testsupport::TempRun run;
    run.write(run.data_dir() / "ZOLTMS.DAT", " 0\n");
    GetParam().prepare(run);
    decktest::expect_error_stop(run, decktest::run_solver(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(FileChecks, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A message longer than a front-end line keeps the fault whole on a line of
// its own.
TEST(DeckChecks, LongMessageSplitsBeforeTheFault) {
    testsupport::TempRun run;
    TestDeck deck = decktest::small_model();
    deck.history_elements.assign(12, 1);
    deck.history_elements.back() = -2147483647;
    deck.complete();
    deck.write("ZOT3IP.DAT");
    decktest::expect_error_stop(run, decktest::run_solver(), "NHPRT=-2147483647 NOT IN 1..3");
    const auto lines = decktest::message_lines(run);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[1].substr(0, 31), "ZOT3IP.DAT HISTORY_ELEMENTS 12:");
}

}  // namespace

namespace {

// A fault of the file layer (here a result file that cannot be created) still
// leaves status 1 and a message line, never an earlier run's 0.
TEST(DeckChecks, FileLayerFaultLeavesStatusOne) {
    testsupport::TempRun run;
    run.write(run.data_dir() / "ZOLTMS.DAT", " 0\n");
    std::filesystem::create_directories(run.project() / "CONTSS.DAT");
    decktest::small_model().write("ZOT3IP.DAT");
    const auto end = decktest::run_solver();
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(decktest::end_status(run), "           1\n");
    // The message names the file and the fault, not only the console.
    const auto lines = decktest::message_lines(run);
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[1], " FILE ERROR: RUN STOPPED                                    ");
    std::string shown;
    for (std::size_t k = 2; k < lines.size(); ++k) shown += lines[k] + "\n";
    EXPECT_NE(shown.find("channel 21, file ..\\CONTSS.DAT"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Is a directory"), std::string::npos) << shown;
}

// No data directory: neither TITLE.DAT nor the status file can be written.
// Both faults reach the console, the first one first, each naming where the
// system's C:\ZOLT path lies on this machine.
TEST(DeckChecks, MissingDataDirectoryReportsBothFaultsWithTheirPaths) {
    testsupport::TempRun run;
    decktest::small_model().write("ZOT3IP.DAT");
    std::filesystem::remove_all(run.data_dir());
    testing::internal::CaptureStderr();
    const auto end = decktest::run_solver();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(end.status, 2);
    const auto title = err.find("file C:\\ZOLT\\QV\\QVDATA\\TITLE.DAT (" + (run.data_dir() / "TITLE.DAT").string() + ")");
    const auto status = err.find("file C:\\ZOLT\\QV\\QVDATA\\ZOLTMS.DAT (" + (run.data_dir() / "ZOLTMS.DAT").string() + ")");
    ASSERT_NE(title, std::string::npos) << err;
    ASSERT_NE(status, std::string::npos) << err;
    EXPECT_LT(title, status) << err;
}

// A full disk under the project directory: the result files cannot be
// completed, yet the status is 1 (never the earlier run's 0), the fault that
// stopped the run is reported, and the hook survives its own failing closes.
TEST(DeckChecks, FullDiskUnderTheResultsLeavesStatusOne) {
    testsupport::TempRun run;
    run.write(run.data_dir() / "ZOLTMS.DAT", " 0\n");
    TestDeck deck = decktest::small_model();
    deck.model.IELTEMP = 1;  // ELTEMP.DAT gets its header at least
    deck.write("ZOT3IP.DAT");
    const std::filesystem::path full = run.project();
    platform::set_write_fault_source([&](const std::filesystem::path& file) {
        const std::filesystem::path where = std::filesystem::absolute(file).lexically_normal();
        return where.parent_path() == full.lexically_normal() ? std::string("cannot write (No space left on device)")
                                                              : std::string();
    });
    testing::internal::CaptureStderr();
    const auto end = decktest::run_solver();
    const std::string err = testing::internal::GetCapturedStderr();
    platform::set_write_fault_source(nullptr);
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(decktest::end_status(run), "           1\n");
    const auto first = err.find("No space left on device");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_LT(first, err.find("further fault")) << err;
    std::string shown;
    for (const std::string& line : decktest::message_lines(run)) shown += line;
    EXPECT_NE(shown.find("No space left"), std::string::npos) << shown;
}

}  // namespace
