// The 2D solver's road up to the model: the deck header with its
// corrections, the 2D model reader (x offset, elements turned
// counter-clockwise or refused, the band over elements, pipes and chains)
// and every check of a bad 2D deck.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "solver/edition2d/datin.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"
#include "solver/time_loop.h"
#include "tests/solver/bad_decks.h"
#include "tests/solver/deck_builder.h"
#include "tests/solver/solver_run.h"

namespace {

using namespace zolt;
using decktest::run_solver_2d;
using decktest::TestDeck2D;
using testsupport::lines_of;
using testsupport::read_file;

using decktest::add_pipe;
using decktest::with_time_table;

// A convection chain along `nodes` with the time table its lookups need.
void add_chain(TestDeck2D& deck, std::vector<std::int32_t> nodes) {
    with_time_table(deck);
    // NODC is taken from the node list, so the record's count always matches its group; IDFNC 1
    // names the one time function with_time_table provides, and a second one would be refused as
    // outside 0..1.
    deck.chains.push_back({.rec = {.IDC = 1, .IDFNC = 1, .IDFNT = 0, .NODC = static_cast<std::int32_t>(nodes.size()),
                                   .FMC = 10.0, .FMT = 20.0},
                           .nodes = std::move(nodes)});
    // complete() is run again so the header counts follow the new chain; in the pipes test it
    // leaves MAXNODC at 3, the longest chain.
    deck.complete();
}

// Writes the deck under the name the 2D solver opens, ZOT2IP.DAT, in the current directory, and
// runs the solver on it; with no deck written the solver stops with "ZOT2IP.DAT: FILE NOT FOUND".
platform::ProgramExit run_deck(const TestDeck2D& deck) {
    deck.write("ZOT2IP.DAT");
    return run_solver_2d();
}

// ---- A whole model -------------------------------------------------------------------

TEST(Datin2D, SmallModelReadsWholeAndEndsWithStatusZero) {
    testsupport::TempRun run;
    TestDeck2D deck = decktest::small_model_2d();
    // A trailing record with negative M is an inactive element: NELTP(4) reads -1, while the
    // active element 3 reads 1.
    deck.model.IRENUM = 1;
    deck.jnt = {1, 2, 3, 4, 5, 6, 7};
    deck.elements.push_back({.M = -4, .I = {}, .MATNO = 0, .IDH = 0});
    deck.complete();
    const auto end = run_deck(deck);
    // The status comes back twice: in the returned exit and in the end-status file, as 0
    // right-aligned in twelve columns.
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(decktest::end_status(run), "           0\n");
    EXPECT_EQ(SWITCHES.IPLANE, 1);
    EXPECT_EQ(RUNCTL.NUMNP, 7);
    EXPECT_EQ(RUNCTL.NCONT, 4);
    EXPECT_EQ(RUNCTL.MBAND, 5);
    EXPECT_EQ(NELTP(3), 1);
    EXPECT_EQ(NELTP(4), -1);
    // A triangle keeps its fourth slot empty, so IX(4,3) is 0.
    EXPECT_EQ(MODEL.IX(4, 3), 0);
    EXPECT_EQ(MODEL.IX(5, 2), 1);
    EXPECT_EQ(MODEL.JNT(7), 7);
    EXPECT_EQ(MODEL.JNP(7), 7);
    EXPECT_DOUBLE_EQ(MODEL.X(7), 3.0);
    EXPECT_DOUBLE_EQ(MODEL.Y(7), 0.5);
    EXPECT_DOUBLE_EQ(MODEL.T(4), 20.0);
    EXPECT_EQ(MODEL.Z.size(), 0);
    EXPECT_EQ(MODEL.DAAA.rows(), 40);
    EXPECT_EQ(MODEL.DAAA.cols(), 4);
    EXPECT_EQ(MODEL.A.rows(), 7);
    EXPECT_EQ(MODEL.A.cols(), 5);
    EXPECT_EQ(MODEL.AGRAD.rows(), 2);
    // A clean run leaves these two files in the project directory, a single success line in
    // ERROR.TMP and no MESSAGE.INP.
    EXPECT_TRUE(std::filesystem::exists(run.project() / "CONTSS.DAT"));
    EXPECT_TRUE(std::filesystem::exists(run.project() / "DISPLT.DAT"));
    EXPECT_EQ(lines_of(read_file(run.work() / "ERROR.TMP")),
              std::vector<std::string>{" Program is finished successfully"});
    EXPECT_FALSE(std::filesystem::exists(run.work() / "MESSAGE.INP"));
}

// ---- The corrections of the header ---------------------------------------------------

struct Correction {
    // Shown as the test's name through PrintTo and the name generator below.
    const char* name;
    // Edits the small model before it is written.
    std::function<void(TestDeck2D&)> change;
    // Checks the values the run leaves behind, after the solver has returned.
    std::function<void(const MainValues&)> expect;
};
// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const Correction& c, std::ostream* os) { *os << c.name; }

// Each case changes one header value the reader corrects or clears, and checks the value the run
// actually used.
const Correction kCorrections[] = {
    {"PipeSlotsAtLeastOne", [](TestDeck2D& d) { d.pipe_ctl.MAXNODP = 0; },
     [](const MainValues& run) { EXPECT_EQ(run.MAXNODP, 1); }},
    {"ChainSlotsAtLeastOne",
     [](TestDeck2D& d) { d.bound.MAXNODC = -3; },
     [](const MainValues& run) {
         // A MAXNODC of -3 is raised to 1, and the chain node table is sized by the corrected
         // value, so it has one row.
         EXPECT_EQ(run.MAXNODC, 1);
         EXPECT_EQ(MODEL.NODEC.rows(), 1);
     }},
    {"ThreeLevelSchemeReformsEveryPass",
     [](TestDeck2D& d) {
         // With ISCHEME 1 the deck's NREFORM of 5 is overridden to 1; the same 5 under the default
         // scheme is kept, as the case two below shows.
         d.time.ISCHEME = 1;
         d.step.NREFORM = 5;
     },
     [](const MainValues&) { EXPECT_EQ(RUNCTL.NREFORM, 1); }},
    {"ReformCountAtLeastOne", [](TestDeck2D& d) { d.step.NREFORM = -2; },
     [](const MainValues&) { EXPECT_EQ(RUNCTL.NREFORM, 1); }},
    {"TwoLevelSchemeKeepsItsReformCount", [](TestDeck2D& d) { d.step.NREFORM = 5; },
     [](const MainValues&) { EXPECT_EQ(RUNCTL.NREFORM, 5); }},
    {"NoPipePointsWithoutPipes", [](TestDeck2D& d) { d.pipe_ctl.IPIPOUT = 1; },
     [](const MainValues&) { EXPECT_EQ(RUNCTL.IPIPOUT, 0); }},
    {"PipePointsKeptWithPipes",
     [](TestDeck2D& d) {
         // With a pipe in the deck IPIPOUT survives; the case before shows it cleared to 0 when
         // there are no pipes.
         add_pipe(d, {1, 2});
         d.pipe_ctl.IPIPOUT = 1;
     },
     [](const MainValues&) { EXPECT_EQ(RUNCTL.IPIPOUT, 1); }},
    {"TemperatureRowsStayZero",
     [](TestDeck2D& d) {
         // Two temperature functions with zero rows leave the tables empty rather than raising the
         // row count to 1; tfun_rows_2d(2, 0) gives the same 0.
         d.table.NTEMF = 2;
         d.table.NTFROWS = 0;
     },
     [](const MainValues&) {
         EXPECT_EQ(RUNCTL.NTFROWS, 0);
         EXPECT_EQ(MODEL.TFUN.rows(), 0);
         EXPECT_EQ(MODEL.GHFUN.rows(), 0);
     }},
    {"TimeTableOfTwoFunctions",
     [](TestDeck2D& d) {
         d.table.NTIMF = 2;
         // Ten rows of {time, 1, 2}; the loop then sets each row's time to its index 0..9.
         d.tif_rows.assign(10, {0.0, 1.0, 2.0});
         for (int r = 0; r < 10; ++r) d.tif_rows[static_cast<std::size_t>(r)][0] = r;
         d.complete();
     },
     [](const MainValues& run) {
         EXPECT_EQ(run.NTIMF, 2);
         // TIF is stored turned: one row for the time and one per function (2 + 1 = 3), one column
         // per deck row (10); TIF(1, 10) is the tenth row's time, 9, and TIF(3, 10) the second
         // function's value, 2.
         EXPECT_EQ(MODEL.TIF.rows(), 3);
         EXPECT_EQ(MODEL.TIF.cols(), 10);
         EXPECT_DOUBLE_EQ(MODEL.TIF(1, 10), 9.0);
         EXPECT_DOUBLE_EQ(MODEL.TIF(3, 10), 2.0);
     }},
    // No rows for temperature functions the deck does not have: the row
    // count sizes nothing.
    {"NoTemperatureRowsWithoutFunctions",
     [](TestDeck2D& d) {
         d.table.NTEMF = 0;
         // A huge row count with no functions must allocate nothing, so both tables stay at zero
         // rows.
         d.table.NTFROWS = 50000000;
     },
     [](const MainValues&) {
         EXPECT_EQ(RUNCTL.NTFROWS, 0);
         EXPECT_EQ(MODEL.TFUN.rows(), 0);
         EXPECT_EQ(MODEL.GHFUN.rows(), 0);
     }},
    // The writer writes no rows without functions: the deck's row count is
    // not taken as rows, and the run starts at time 0.
    {"NoTimeRowsWithoutFunctions",
     [](TestDeck2D& d) {
         d.table.NTIMF = 0;
         d.table.NTROWS = 5;
     },
     [](const MainValues&) {
         EXPECT_EQ(RUNCTL.NTROWS, 0);
         EXPECT_EQ(MODEL.TIF.cols(), 0);
     }},
    {"RangeListWithoutRanges",
     [](TestDeck2D& d) {
         // Asking for a range list while the deck gives no ranges clears the switch to 0.
         d.iter.IRANGE = 1;
         d.complete();
     },
     [](const MainValues&) { EXPECT_EQ(ITCTL.IRANGE, 0); }},
    {"CheckListWithoutNodes",
     [](TestDeck2D& d) {
         d.iter.INODCK = 1;
         d.complete();
     },
     [](const MainValues&) { EXPECT_EQ(ITCTL.INODCK, 0); }},
    {"CheckListFlagsItsNodes",
     [](TestDeck2D& d) {
         d.iter.INODCK = 1;
         // Only the listed nodes 2 and 7 are flagged with 1 in NRLIST; node 3 stays 0.
         d.check_nodes = {2, 7};
         d.complete();
     },
     [](const MainValues&) {
         EXPECT_EQ(ITCTL.NRLIST(2), 1);
         EXPECT_EQ(ITCTL.NRLIST(7), 1);
         EXPECT_EQ(ITCTL.NRLIST(3), 0);
     }},
    {"AxisymmetricRun", [](TestDeck2D& d) { d.model.IPLANE = 0; },
     [](const MainValues&) { EXPECT_EQ(SWITCHES.IPLANE, 0); }},
};

class CorrectionTest : public ::testing::TestWithParam<Correction> {};

TEST_P(CorrectionTest, TakesEffectBeforeTheModelIsPlanned) {
    testsupport::TempRun run;
    TestDeck2D deck = decktest::small_model_2d();
    GetParam().change(deck);
    const auto end = run_deck(deck);
    // The ASSERT stops the case on a failed run and shows MESSAGE.INP, so the expectations never
    // look at the values of a run that did not finish.
    ASSERT_EQ(decktest::end_status(run), "           0\n") << read_file(run.work() / "MESSAGE.INP");
    EXPECT_EQ(end.status, 0);
    // RUNVAL is handed over as the run's MainValues, read after the solver has returned.
    GetParam().expect(RUNVAL);
}

// Names each instance after its case, so a failure shows as e.g.
// CorrectionTest/ReformCountAtLeastOne.
INSTANTIATE_TEST_SUITE_P(Datin2D, CorrectionTest, ::testing::ValuesIn(kCorrections),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Nodes: the x offset ---------------------------------------------------------------

TEST(Datin2D, OffsetIsAddedToEveryX) {
    testsupport::TempRun run;
    TestDeck2D deck = decktest::small_model_2d();
    // XOFF is added to every x as it is read; y is left as it is.
    deck.offset.XOFF = 100.0;
    // A shift in x does not change signed areas, so moving the tip to x 2.5 keeps the element
    // counter-clockwise and the run clean.
    deck.nodes[6].X = 2.5;  // node 7: the triangle's tip, still counter-clockwise
    run_deck(deck);
    ASSERT_EQ(decktest::end_status(run), "           0\n");
    // 2.5 + 100 = 102.5; node 1 at x 0 becomes 100 and node 2 at x 1 becomes 101.
    EXPECT_DOUBLE_EQ(MODEL.X(7), 102.5);
    EXPECT_DOUBLE_EQ(MODEL.X(1), 100.0);
    EXPECT_DOUBLE_EQ(MODEL.X(2), 101.0);
    EXPECT_DOUBLE_EQ(MODEL.Y(7), 0.5);
    // Element 3 keeps node 7 in its second slot: it was not turned.
    EXPECT_EQ(MODEL.IX(2, 3), 7);
}

// ---- Elements: orientation -------------------------------------------------------------

// Four nodes at (0,0), (0,1), (1,1), (1,0) and a free fifth.
TestDeck2D unit_square() {
    // Node 5 at (5, 5) belongs to no element.
    TestDeck2D deck;
    const double xy[5][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {5, 5}};
    for (int n = 1; n <= 5; ++n) {
        deck.nodes.push_back({.N = n, .ID = 0, .IDF = 0, .X = xy[n - 1][0], .Y = xy[n - 1][1], .T = 0.0, .CF = 1.0});
    }
    deck.materials.push_back({.M = 1, .MATFN = 0, .XCON = 1.0, .SPH = 1.0, .RO = 1.0, .HLAT = {}});
    deck.model.IPLANE = 1;
    return deck;
}

TEST(Datin2D, ClockwiseElementsAreTurned) {
    testsupport::TempRun run;
    TestDeck2D deck = unit_square();
    // A clockwise quadrilateral, area -1, and a clockwise triangle (0,0),
    // (0,1), (1,0), area -0.5; a counter-clockwise triangle stays.
    deck.elements.push_back({.M = 1, .I = {1, 2, 3, 4}, .MATNO = 1, .IDH = 0});
    deck.elements.push_back({.M = 2, .I = {1, 2, 4, 0}, .MATNO = 1, .IDH = 0});
    deck.elements.push_back({.M = 3, .I = {1, 4, 3, 0}, .MATNO = 1, .IDH = 0});
    deck.complete();
    run_deck(deck);
    ASSERT_EQ(decktest::end_status(run), "           0\n");
    const auto slots = [](std::int32_t e) {
        return std::array<std::int32_t, 4>{MODEL.IX(1, e), MODEL.IX(2, e), MODEL.IX(3, e), MODEL.IX(4, e)};
    };
    // A clockwise element keeps its first node and has the rest reversed: 1, 2, 3, 4 becomes 1, 4,
    // 3, 2.
    EXPECT_EQ(slots(1), (std::array<std::int32_t, 4>{1, 4, 3, 2}));
    // For a triangle only the first three slots are reversed and the empty fourth slot stays 0: 1,
    // 2, 4 becomes 1, 4, 2.
    EXPECT_EQ(slots(2), (std::array<std::int32_t, 4>{1, 4, 2, 0}));
    EXPECT_EQ(slots(3), (std::array<std::int32_t, 4>{1, 4, 3, 0}));
    // After turning the areas come out positive: (0,0), (1,0), (1,1), (0,1) gives 1, and (0,0),
    // (1,0), (0,1) gives 0.5.
    EXPECT_DOUBLE_EQ(edition2d::element_area(slots(1), MODEL.X, MODEL.Y), 1.0);
    EXPECT_DOUBLE_EQ(edition2d::element_area(slots(2), MODEL.X, MODEL.Y), 0.5);
    // Turning moves only the node slots; the fifth row of element 2 keeps the 1 it was read with,
    // the value of its MATNO.
    EXPECT_EQ(MODEL.IX(5, 2), 1);
}

// A third element whose slots enclose no area.
struct Degenerate {
    const char* name;
    std::array<std::int32_t, 4> slots;
};

TEST(Datin2D, ElementOfNoAreaStopsTheRun) {
    // Each case is a zero area, not a clockwise one, yet all three are refused with the negative
    // volume message: {1, 2, 6, 7} and {1, 6, 7, 0} lie on x = 0, and {1, 3, 3, 0} repeats node 3.
    for (const Degenerate& k : {Degenerate{"QuadrilateralOnALine", {1, 2, 6, 7}},
                                Degenerate{"TriangleWithTwoEqualNodes", {1, 3, 3, 0}},
                                Degenerate{"TriangleOnALine", {1, 6, 7, 0}}}) {
        SCOPED_TRACE(k.name);
        // A fresh run directory per case, so no message file is carried over from the case before.
        testsupport::TempRun run;
        // The error-stop tests place this ZOLTMS.DAT in the data directory before the run.
        run.write(run.data_dir() / "ZOLTMS.DAT", " 0\n");
        TestDeck2D deck = unit_square();
        // Nodes 6 and 7 on the line through nodes 1 and 2.
        deck.nodes.push_back({.N = 6, .ID = 0, .IDF = 0, .X = 0.0, .Y = 2.0, .T = 0.0, .CF = 1.0});
        deck.nodes.push_back({.N = 7, .ID = 0, .IDF = 0, .X = 0.0, .Y = 3.0, .T = 0.0, .CF = 1.0});
        deck.elements.push_back({.M = 1, .I = {1, 2, 3, 4}, .MATNO = 1, .IDH = 0});
        deck.elements.push_back({.M = 2, .I = {1, 4, 3, 0}, .MATNO = 1, .IDH = 0});
        deck.elements.push_back({.M = 3, .I = k.slots, .MATNO = 1, .IDH = 0});
        deck.complete();
        decktest::expect_error_stop(run, run_deck(deck), " NEGATIVE VOLUME IN ELEMENT NO :      3");
        const auto lines = decktest::message_lines(run);
        // MESSAGE.INP holds the status 1 in twelve columns and then the message padded with 21
        // blanks, from 39 to 60 characters.
        ASSERT_EQ(lines.size(), 2U);
        EXPECT_EQ(lines[0], "           1");
        EXPECT_EQ(lines[1], std::string(" NEGATIVE VOLUME IN ELEMENT NO :      3") + std::string(21, ' '));
        // The elements before it were read and turned.
        EXPECT_EQ(MODEL.IX(2, 1), 4);
    }
}

// ---- The band --------------------------------------------------------------------------

struct BandCase {
    // Shown as the test's name.
    const char* name;
    // Adds the elements, pipes or chains of the case to the thirty nodes.
    std::function<void(TestDeck2D&)> build;
    // The band width expected both in RUNCTL and as the column count of A.
    std::int32_t MBAND;
};
// Lets gtest print a case by its name.
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

// 30 nodes; the coordinates of the nodes of an active element are set by
// the case, the others lie anywhere.
TestDeck2D thirty_nodes() {
    // All nodes start on the line y = 0, so only the nodes a case places give an element area.
    TestDeck2D deck;
    for (int n = 1; n <= 30; ++n) {
        deck.nodes.push_back({.N = n, .ID = 0, .IDF = 0, .X = 10.0 + n, .Y = 0.0, .T = 0.0, .CF = 1.0});
    }
    deck.materials.push_back({.M = 1, .MATFN = 0, .XCON = 1.0, .SPH = 1.0, .RO = 1.0, .HLAT = {}});
    deck.model.IPLANE = 1;
    return deck;
}

void place(TestDeck2D& deck, std::int32_t n, double x, double y) {
    // Node n sits at index n - 1, which holds because thirty_nodes pushes the nodes in number
    // order.
    deck.nodes[static_cast<std::size_t>(n - 1)].X = x;
    deck.nodes[static_cast<std::size_t>(n - 1)].Y = y;
}

// A quadrilateral 3, 7, 8, 4 (largest difference 5).
void quadrilateral_3784(TestDeck2D& d) {
    place(d, 3, 0, 0);
    place(d, 7, 1, 0);
    place(d, 8, 1, 1);
    place(d, 4, 0, 1);
    d.elements.push_back({.M = 1, .I = {3, 7, 8, 4}, .MATNO = 1, .IDH = 0});
    d.complete();
}

// MBAND is the largest difference between two coupled node numbers plus one: the quadrilateral
// gives 8 - 3 + 1 = 6 and the triangle 30 - 10 + 1 = 21.
const BandCase kBands[] = {
    {"Quadrilateral", quadrilateral_3784, 6},
    {"Triangle",
     [](TestDeck2D& d) {
         place(d, 10, 0, 0);
         place(d, 11, 1, 0);
         place(d, 30, 0, 1);
         d.elements.push_back({.M = 1, .I = {10, 11, 30, 0}, .MATNO = 1, .IDH = 0});
         d.complete();
     },
     21},
    {"InactiveElementDoesNotWiden",
     [](TestDeck2D& d) {
         quadrilateral_3784(d);
         // The inactive element over nodes 1 and 30 would need 30; its negative M keeps it out of
         // the band.
         d.elements.push_back({.M = -2, .I = {1, 30, 2, 0}, .MATNO = 1, .IDH = 0});
         d.complete();
     },
     6},
    {"PipeSegment",
     [](TestDeck2D& d) {
         quadrilateral_3784(d);
         // Consecutive pipe nodes 5 and 20 differ by 15, so the band becomes 16.
         add_pipe(d, {3, 5, 20});
     },
     16},
    {"ChainSegment",
     [](TestDeck2D& d) {
         quadrilateral_3784(d);
         // Chain nodes 25 and 2 differ by 23, so the band becomes 24.
         add_chain(d, {25, 2, 4});
     },
     24},
    {"PipeAndChainWithinTheElements",
     [](TestDeck2D& d) {
         quadrilateral_3784(d);
         // Pipe 3 to 7 (4) and chain 7 to 8 (1) both fit within the quadrilateral's 5, so the band
         // stays 6.
         add_pipe(d, {3, 7});
         add_chain(d, {7, 8});
     },
     6},
    {"NoElementsOneColumn", [](TestDeck2D& d) { d.complete(); }, 1},
};

class BandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandTest, CoversEveryCouplingTheSolverWrites) {
    testsupport::TempRun run;
    TestDeck2D deck = thirty_nodes();
    GetParam().build(deck);
    run_deck(deck);
    ASSERT_EQ(decktest::end_status(run), "           0\n") << read_file(run.work() / "MESSAGE.INP");
    EXPECT_EQ(RUNCTL.MBAND, GetParam().MBAND);
    // The matrix A is stored by band, so its column count is MBAND.
    EXPECT_EQ(MODEL.A.cols(), GetParam().MBAND);
}

INSTANTIATE_TEST_SUITE_P(Datin2D, BandTest, ::testing::ValuesIn(kBands),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Pipes and chains ------------------------------------------------------------------

TEST(Datin2D, PipesAndChainsFillTheirTables) {
    testsupport::TempRun run;
    TestDeck2D deck = decktest::small_model_2d();
    add_pipe(deck, {1, 2, 3});
    // A pipe with no nodes is still read and kept, with NODP 0.
    deck.pipes.push_back({.rec = {.IDP = 2, .MATP = 1, .IDFNP = 1, .NODP = 0, .FMP = 2.0}, .wall = {}});
    // Pipe 3 runs over nodes 3 and 6, so node 3 lies on pipes 1 and 3.
    deck.pipes.push_back({.rec = {.IDP = 3, .MATP = 1, .IDFNP = 1, .NODP = 2, .FMP = 3.0}, .wall = {3, 6}});
    // Node 3 starts at 55, the temperature its pipe points should take.
    deck.nodes[2].T = 55.0;
    add_chain(deck, {4, 5, 6});
    deck.chains.push_back({.rec = {.IDC = -1, .IDFNC = 0, .IDFNT = 1, .NODC = 2, .FMC = 5.0e-8, .FMT = 300.0},
                           .nodes = {3, 7}});
    deck.chains.push_back({.rec = {.IDC = 0, .IDFNC = 1, .IDFNT = 0, .NODC = 0, .FMC = 1.0, .FMT = 0.0}, .nodes = {}});
    deck.complete();
    EXPECT_EQ(deck.bound.MAXNODC, 3);
    // The fluid temperatures as the model reader leaves them, before the
    // time loop marches them.
    std::vector<double> start_points;
    // Records the temperatures of points 10 and 11 at the start of the time loop; the observer is
    // cleared right after the run so no later test calls it.
    zolt::set_loop_start_observer([&](const ModelTables& m) { start_points = {m.T(10), m.T(11)}; });
    run_deck(deck);
    zolt::set_loop_start_observer({});
    ASSERT_EQ(decktest::end_status(run), "           0\n") << read_file(run.work() / "MESSAGE.INP");
    // Pipe points behind the nodes, pipe after pipe; node 3 lies on two
    // pipes and keeps the point of the later one.
    EXPECT_EQ(RUNCTL.NPTS, 5);
    EXPECT_EQ(MODEL.JNP(1), 8);
    EXPECT_EQ(MODEL.JNP(2), 9);
    EXPECT_EQ(MODEL.JNP(3), 11);
    EXPECT_EQ(MODEL.JNP(6), 12);
    ASSERT_EQ(start_points.size(), 2u);
    // Point 10 (pipe 1) and point 11 (pipe 3) both lie at node 3 and start at its 55.
    EXPECT_DOUBLE_EQ(start_points[0], 55.0);
    EXPECT_DOUBLE_EQ(start_points[1], 55.0);
    EXPECT_EQ(MODEL.NODP(2), 0);
    EXPECT_DOUBLE_EQ(MODEL.FMP(3), 3.0);
    // NODEP is indexed by slot and then pipe: the second node of pipe 3 is 6.
    EXPECT_EQ(MODEL.NODEP(2, 3), 6);
    // The chains.
    EXPECT_EQ(RUNCTL.NCONV, 3);
    // The chain node table has one row per slot, MAXNODC 3, and one column per chain.
    EXPECT_EQ(MODEL.NODEC.rows(), 3);
    EXPECT_EQ(MODEL.IDC(2), -1);
    EXPECT_EQ(MODEL.IDFNT(2), 1);
    EXPECT_EQ(MODEL.NODC(2), 2);
    // The empty chain is read and kept with NODC 0.
    EXPECT_EQ(MODEL.NODC(3), 0);
    // The third node of chain 1 (4, 5, 6) is 6; the second of chain 2 (3, 7) is 7.
    EXPECT_EQ(MODEL.NODEC(3, 1), 6);
    EXPECT_EQ(MODEL.NODEC(2, 2), 7);
    EXPECT_DOUBLE_EQ(MODEL.FMC(2), 5.0e-8);
    EXPECT_DOUBLE_EQ(MODEL.FMT(1), 20.0);
    // The widest new coupling, chain nodes 3 and 7, needs 4 + 1 = 5, so the band stays as in the
    // whole-model test.
    EXPECT_EQ(RUNCTL.MBAND, 5);
}

TEST(Datin2D, LoadCountsFollowTheNodeCodes) {
    testsupport::TempRun run;
    TestDeck2D deck = decktest::small_model_2d();
    with_time_table(deck);
    // ID 1 with IDF 1 counts as a held temperature; IDF 1 alone, on node 2, as a heat flow.
    deck.nodes[0].ID = 1;  // held temperature
    deck.nodes[0].IDF = 1;
    deck.nodes[1].IDF = 1;  // heat flow
    deck.nodes[2].ID = 1;   // ID 1 without a function: neither
    // An element with IDH 1 is counted in NHEAT.
    deck.elements[0].IDH = 1;
    deck.elements.push_back({.M = -4, .I = {}, .MATNO = 0, .IDH = 0});
    deck.complete();
    run_deck(deck);
    ASSERT_EQ(decktest::end_status(run), "           0\n") << read_file(run.work() / "MESSAGE.INP");
    // One held temperature node gives KTEMP one entry and ASTEMP one column.
    EXPECT_EQ(RUNCTL.NTEMP, 1);
    EXPECT_EQ(RUNCTL.NFLOW, 1);
    EXPECT_EQ(RUNCTL.NHEAT, 1);
    EXPECT_EQ(MODEL.KTEMP.size(), 1);
    EXPECT_EQ(MODEL.ASTEMP.cols(), 1);
    // THPWD.DAT appears in the project directory when the deck has loads.
    EXPECT_TRUE(std::filesystem::exists(run.project() / "THPWD.DAT"));
}

// ---- Bad decks -------------------------------------------------------------------------

using BadDeck2D = decktest::BadDeckCase<TestDeck2D>;

// Fed into node and chain values that must be finite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The 2D deck's own faults; the faults of the records both decks share are
// in shared_bad_decks.
const BadDeck2D kBadDecks[] = {
    // The header.
    {"PlaneSwitchOutside", [](TestDeck2D& d) { d.model.IPLANE = 2; }, "ZOT2IP.DAT MODEL_CTL: IPLANE=2 NOT IN 0..1"},
    {"TooManyElements", [](TestDeck2D& d) { d.model.NCONT = 99991; }, "MODEL_CTL: NCONT=99991 NOT IN 0..99990"},
    {"NegativeChains", [](TestDeck2D& d) { d.bound.NCONV = -1; }, "BOUND_CTL: NCONV=-1 NOT IN"},
    {"TooManyHistoryElements", [](TestDeck2D& d) { d.history.N_HPRT = 99991; },
     "HISTORY_CTL: N_HPRT=99991 NOT IN 0..99990"},
    // Nodes.
    {"NodeCoordinateNaN", [](TestDeck2D& d) { d.nodes[3].X = kNaN; }, "NODE_REC 4: VALUE 4 NOT A FINITE NUMBER"},
    // The x offset the reader adds to every x, beyond single precision.
    {"OffsetBeyondSinglePrecision", [](TestDeck2D& d) { d.offset.XOFF = 1.0e300; },
     "ZOT2IP.DAT OFFSET_CTL: XOFF=1E+300 BEYOND SINGLE PRECISION"},
    {"NodeBelowTheAxisBeyondSinglePrecision",
     [](TestDeck2D& d) {
         d.model.IPLANE = 0;
         d.nodes[3].X = -1.0e300;
     },
     "NODE_REC 4: X=-1E+300 BEYOND SINGLE PRECISION"},
    // Elements.
    {"ElementNodeOutside", [](TestDeck2D& d) { d.elements[0].I[1] = 8; }, "ELEMENT_REC 1: I2=8 NOT IN 0..7"},
    {"FourthSlotNegative", [](TestDeck2D& d) { d.elements[1].I[3] = -5; }, "ELEMENT_REC 2: I4=-5 NOT IN 0..7"},
    {"ElementSlotEmpty", [](TestDeck2D& d) { d.elements[0].I[2] = 0; }, "ELEMENT_REC 1: EMPTY SLOTS OTHER THAN 4"},
    {"DeckEndsInTheElements", [](TestDeck2D& d) { d.model.NCONT = 4; }, "ELEMENT_REC 4:"},
    // Materials and their temperature functions.
    {"MaterialFunctionWithoutRows",
     [](TestDeck2D& d) {
         d.table.NTEMF = 1;
         d.materials[0].MATFN = 1;
     },
     "THE TEMPERATURE TABLE HAS FEWER THAN 2 ROWS"},
    {"MaterialFunctionOfOneRow",
     [](TestDeck2D& d) {
         d.table.NTEMF = 1;
         d.tfun_rows = {{0.0, 1.0, 1.0}};
         d.materials[0].MATFN = 1;
         d.complete();
     },
     "THE TEMPERATURE TABLE HAS FEWER THAN 2 ROWS"},
    {"MaterialFunctionFalling",
     [](TestDeck2D& d) {
         d.table.NTEMF = 1;
         // Rows whose temperatures fall from 10 to 0 are refused.
         d.tfun_rows = {{10.0, 1.0, 1.0}, {0.0, 1.0, 1.0}};
         d.materials[0].MATFN = 1;
         d.complete();
     },
     "THE TABLE TEMPERATURES DO NOT ASCEND"},
    // Chains.
    {"ChainFunctionOutside",
     [](TestDeck2D& d) {
         add_chain(d, {1, 2});
         // With one time function IDFNC must lie in 0..1.
         d.chains[0].rec.IDFNC = 2;
     },
     "CHAIN_REC 1: IDFNC=2 NOT IN 0..1"},
    {"ChainAmbientFunctionOutside",
     [](TestDeck2D& d) {
         add_chain(d, {1, 2});
         d.chains[0].rec.IDFNT = -1;
     },
     "CHAIN_REC 1: IDFNT=-1 NOT IN 0..1"},
    {"ChainTemperatureMultiplierBeyondSinglePrecision",
     [](TestDeck2D& d) {
         add_chain(d, {1, 2});
         d.chains[0].rec.FMT = -1.0e300;
     },
     "CHAIN_REC 1: FMT=-1E+300 BEYOND SINGLE PRECISION"},
    // Radiation of values within single precision overflows and leaves the
    // pass no finite temperature.
    {"OverflowingRadiation",
     [](TestDeck2D& d) {
         add_chain(d, {1, 2});
         d.tif_rows = {{0.0, decktest::kSingleMax}, {100.0, decktest::kSingleMax}};
         d.chains[0].rec = {.IDC = -1, .IDFNC = 1, .IDFNT = 1, .NODC = 2, .FMC = decktest::kSingleMax,
                            .FMT = decktest::kSingleMax};
         // The values are within single precision, but the first step's result is not finite, so
         // the run stops at step 1 of 5.
         d.step.NSTEP = 5;
     },
     "TEMPERATURE NOT FINITE AT STEP 1, NODE "},
    {"ChainWithoutTimeRows",
     [](TestDeck2D& d) {
         // No with_time_table here: even IDFNC 0 needs time table rows.
         d.chains.push_back({.rec = {.IDC = 1, .IDFNC = 0, .IDFNT = 0, .NODC = 2, .FMC = 1, .FMT = 1}, .nodes = {1, 2}});
         d.complete();
     },
     "CHAIN_REC 1: IDFNC=0 BUT NO TIME TABLE ROWS"},
    {"ChainLongerThanItsSlots",
     [](TestDeck2D& d) {
         add_chain(d, {1, 2, 3});
         // MAXNODC is lowered after add_chain's complete() has set it to 3, so the chain of three
         // nodes no longer fits.
         d.bound.MAXNODC = 2;
     },
     "CHAIN_REC 1: NODC=3 NOT IN 0..2"},
    {"ChainCountNegative",
     [](TestDeck2D& d) {
         add_chain(d, {1, 2});
         // The range 0..2 comes from the MAXNODC of 2 that complete() set for the two-node chain.
         d.chains[0].rec.NODC = -1;
     },
     "CHAIN_REC 1: NODC=-1 NOT IN 0..2"},
    {"ChainNodeOutside", [](TestDeck2D& d) { add_chain(d, {1, 8}); }, "CHAIN_GROUP 1: NODEC=8 NOT IN 1..7"},
    {"ChainMultiplierInfinite",
     [](TestDeck2D& d) {
         add_chain(d, {1, 2});
         d.chains[0].rec.FMC = kInf;
     },
     "CHAIN_REC 1: VALUE 5 NOT A FINITE NUMBER"},
    {"ChainSlotsBeyondTheDeck",
     [](TestDeck2D& d) {
         add_chain(d, {1, 2});
         d.bound.MAXNODC = 100000000;
     },
     "|MAXNODC=100000000 ABOVE THE "},
    // The title holds no values: a repeat count at its end lifts nothing.
    {"ChainSlotsBeyondTheDeckTitleRepeat",
     [](TestDeck2D& d) {
         add_chain(d, {1, 2});
         d.title += " 2000000000*1";
         d.bound.MAXNODC = 2000000000;
     },
     "|MAXNODC=2000000000 ABOVE THE "},
    {"ChainsBeyondTheDeck", [](TestDeck2D& d) { d.bound.NCONV = 100000000; }, "|NCONV=100000000 ABOVE THE "},
    {"DeckEndsInTheChains",
     [](TestDeck2D& d) {
         add_chain(d, {1, 2});
         // NCONV 2 with one chain record leaves the reader at the end of the deck on chain 2.
         d.bound.NCONV = 2;
     },
     "CHAIN_REC 2: DECK ENDS TOO EARLY"},
};

std::vector<BadDeck2D> bad_decks() {
    // The cases both decks share, built on the small 2D model, come first and the 2D deck's own
    // after them.
    std::vector<BadDeck2D> cases = decktest::shared_bad_decks(decktest::small_model_2d());
    cases.insert(cases.end(), std::begin(kBadDecks), std::end(kBadDecks));
    return cases;
}

class BadDeck2DTest : public ::testing::TestWithParam<BadDeck2D> {};

TEST_P(BadDeck2DTest, EndsWithStatusOneAndAMessageLine) {
    testsupport::TempRun run;
    // Each case runs in a fresh directory with ZOLTMS.DAT in place, so only the spoiled deck
    // decides the outcome.
    run.write(run.data_dir() / "ZOLTMS.DAT", " 0\n");
    TestDeck2D deck = decktest::small_model_2d();
    GetParam().spoil(deck);
    // Checks the stop with status 1 and the case's message.
    decktest::expect_error_stop(run, run_deck(deck), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Datin2D, BadDeck2DTest, ::testing::ValuesIn(bad_decks()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Datin2D, MissingDeckLeavesStatusOne) {
    testsupport::TempRun run;
    run.write(run.data_dir() / "ZOLTMS.DAT", " 0\n");
    // No deck is written, so the solver finds no ZOT2IP.DAT.
    decktest::expect_error_stop(run, run_solver_2d(), "ZOT2IP.DAT: FILE NOT FOUND");
}

}  // namespace
