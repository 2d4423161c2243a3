// Solver decks written through the shared record table and read back by the
// solver's main road and model reader.
#include <gtest/gtest.h>

#include <cmath>

#include "solver/run_data.h"
#include "solver/work_arrays.h"
#include "tests/solver/deck_builder.h"
#include "tests/solver/solver_run.h"

namespace {

using namespace zolt;
using namespace zolt::edition3d;
using decktest::run_solver;
using decktest::TestDeck;
using testsupport::lines_of;
using testsupport::read_file;

TEST(DeckRoundTrip, MinimalModelReadsWholeAndEndsWithStatusZero) {
    testsupport::TempRun run;
    TestDeck deck = decktest::small_model();
    deck.write("ZOT3IP.DAT");
    const auto end = run_solver();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(decktest::end_status(run), "           0\n");
    EXPECT_EQ(TITLE, "TEST MODEL FOR THE SOLVER RUN CONTROL            ");
    EXPECT_EQ(RUNCTL.NUMNP, 16);
    EXPECT_EQ(RUNCTL.NCONT, 3);
    // Element 1 spans nodes 1..11: D = 10, so the band is 11 wide.
    EXPECT_EQ(RUNCTL.MBAND, 11);
    EXPECT_EQ(NELTP(1), 1);
    EXPECT_EQ(NELTP(3), 1);
    EXPECT_EQ(NELTP(4), 0);
    EXPECT_EQ(MODEL.IX(4, 3), 0);
    EXPECT_EQ(MODEL.IX(9, 2), 1);
    EXPECT_DOUBLE_EQ(MODEL.X(3), 2.0);
    EXPECT_DOUBLE_EQ(MODEL.Z(16), 2.0);
    EXPECT_DOUBLE_EQ(MODEL.XCON(1), 2.5);
    EXPECT_DOUBLE_EQ(MODEL.HLAT(4, 1), 0.0);
    EXPECT_EQ(MODEL.JNP(16), 16);
    EXPECT_EQ(MODEL.JNT.size(), 0);
    EXPECT_EQ(MODEL.A.rows(), 16);
    EXPECT_EQ(MODEL.A.cols(), 11);
    // CONTSS.DAT and DISPLT.DAT always exist; no ELTEMP, histories or THPWD.
    EXPECT_TRUE(std::filesystem::exists(run.project() / "CONTSS.DAT"));
    EXPECT_TRUE(std::filesystem::exists(run.project() / "DISPLT.DAT"));
    EXPECT_FALSE(std::filesystem::exists(run.project() / "ELTEMP.DAT"));
    EXPECT_FALSE(std::filesystem::exists(run.project() / "THSTR.DAT"));
    EXPECT_FALSE(std::filesystem::exists(run.project() / "THDIS.DAT"));
    EXPECT_FALSE(std::filesystem::exists(run.project() / "THPWD.DAT"));
    EXPECT_EQ(lines_of(read_file(run.work() / "ERROR.TMP")),
              std::vector<std::string>{" Program is finished successfully"});
    EXPECT_FALSE(std::filesystem::exists(run.work() / "MESSAGE.INP"));
    const auto title = lines_of(read_file(run.data_dir() / "TITLE.DAT"));
    ASSERT_EQ(title.size(), 3U);
    EXPECT_EQ(title[0].size(), 80U);
    EXPECT_EQ(title[1], std::string("  IN-CORE SOLUTION ") + std::string(61, ' '));
    EXPECT_EQ(title[2], "        1001");
}

TEST(DeckRoundTrip, EveryOptionalGroupReadsBackIntoItsTable) {
    testsupport::TempRun run;
    TestDeck deck = decktest::small_model();
    deck.model.IELTEMP = 1;
    deck.model.INCORE = 1;
    deck.iter.IRANGE = 1;
    deck.ranges = {{.FROM = 1.0, .TO = 2.0}, {.FROM = 5.0, .TO = 9.0}};
    deck.iter.INODCK = 1;
    deck.check_nodes = {3, 16};
    deck.nodes[1].ID = 1;  // node 2: prescribed temperature
    deck.nodes[1].IDF = 1;
    deck.nodes[2].IDF = 2;  // node 3: prescribed heat flow
    deck.nodes[3].ID = 1;   // node 4: ID 1 without a function counts as neither
    deck.jnt = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    deck.elements[1].IDH = 2;
    deck.elements.push_back({.M = -4, .I = {}, .MATNO = 0, .IDH = 0, .ICVB = 0});
    deck.materials.push_back({.M = 2, .MATFN = 2, .XCON = 1.0, .SPH = 2.0, .RO = 3.0, .HLAT = {4.0, 5.0, 6.0}});
    deck.fluids.push_back({.J = 1, .FVOL = 0.1, .SPHL = 4180.0, .ROL = 1000.0, .HCL = 300.0, .DOL = 0.025,
                           .PRL = 0.0785});
    deck.table.NTIMF = 7;
    deck.tif_rows = {{0.0, 1, 2, 3, 4, 5, 6, 7}, {10.0, 11, 12, 13, 14, 15, 16, 17}};
    deck.table.NTEMF = 2;
    deck.tfun_rows = {{0.0, 1, 2, 3, 4}, {50.0, 5, 6, 7, 8}, {100.0, 9, 10, 11, 12}};
    // Two pipes through node 6; the second listing wins.  One pipe has no wall node.
    deck.pipes.push_back({.rec = {.IDP = 7, .MATP = 1, .IDFNP = 1, .NODP = 3, .FMP = 1.5}, .wall = {5, 6, 9}});
    deck.pipes.push_back({.rec = {.IDP = 8, .MATP = 1, .IDFNP = 0, .NODP = 0, .FMP = 1.0}, .wall = {}});
    deck.pipes.push_back({.rec = {.IDP = 9, .MATP = 1, .IDFNP = 0, .NODP = 1, .FMP = 1.0}, .wall = {6}});
    deck.nodes[5].T = 42.0;
    deck.cvbs.push_back({.I_NO = 1, .CVBS = {2.0, 3.0, 1.0, 1.0, 0.0, 25.0, 10.0, 0.0}});
    deck.times = {0.5, 1.0, 1.5, 2.0, 2.5, 3.0};
    deck.history_elements = {1, 3};
    deck.history_nodes = {2};
    deck.complete();
    deck.pipe_ctl.IPIPOUT = 1;
    deck.write("ZOT3IP.DAT");

    const auto end = run_solver();
    ASSERT_EQ(end.status, 0) << end.message << read_file(run.work() / "MESSAGE.INP");
    EXPECT_EQ(ITCTL.IRANGE, 1);
    EXPECT_EQ(ITCTL.NRANGE, 2);
    EXPECT_DOUBLE_EQ(ITCTL.SRANGE(2, 2), 9.0);
    EXPECT_EQ(ITCTL.INODCK, 1);
    EXPECT_EQ(ITCTL.NRLIST(3), 1);
    EXPECT_EQ(ITCTL.NRLIST(16), 1);
    EXPECT_EQ(ITCTL.NRLIST(4), 0);
    EXPECT_EQ(RUNCTL.NFLOW, 1);
    EXPECT_EQ(RUNCTL.NTEMP, 1);
    EXPECT_EQ(RUNCTL.NHEAT, 1);
    EXPECT_EQ(RUNCTL.IPIPOUT, 1);
    EXPECT_EQ(NELTP(4), -1);
    EXPECT_EQ(MODEL.JNT(1), 16);
    EXPECT_EQ(MODEL.JNT(16), 1);
    EXPECT_DOUBLE_EQ(MODEL.HLAT(3, 2), 6.0);
    EXPECT_EQ(MODEL.MATFN(2), 2);
    EXPECT_DOUBLE_EQ(MODEL.PRL(1), 0.0785);
    // TIF: one row after the other; TFUN: one column after the other.
    EXPECT_DOUBLE_EQ(MODEL.TIF(1, 2), 10.0);
    EXPECT_DOUBLE_EQ(MODEL.TIF(8, 2), 17.0);
    EXPECT_DOUBLE_EQ(MODEL.TFUN(3, 1), 100.0);
    EXPECT_DOUBLE_EQ(MODEL.TFUN(2, 5), 8.0);
    // Pipe points: 5 -> 17, 6 -> 18 then 20 (second listing), 9 -> 19.
    EXPECT_EQ(MODEL.JNP(5), 17);
    EXPECT_EQ(MODEL.JNP(6), 20);
    EXPECT_EQ(MODEL.JNP(9), 19);
    // The pipe points sit after the 16 nodes in T; the step the run makes
    // has marched their fluid temperatures from the inlet, so only their
    // being there and finite is checked here.
    ASSERT_GE(MODEL.T.size(), 20);
    for (int point = 17; point <= 20; ++point) EXPECT_TRUE(std::isfinite(MODEL.T(point))) << point;
    EXPECT_EQ(MODEL.NODEP(3, 1), 9);
    EXPECT_EQ(MODEL.NODP(2), 0);
    EXPECT_EQ(MODEL.IDP(3), 9);
    EXPECT_DOUBLE_EQ(MODEL.FMP(1), 1.5);
    EXPECT_DOUBLE_EQ(MODEL.CVBS(6, 1), 25.0);
    EXPECT_EQ(OUTLST.NTIME, 6);
    EXPECT_DOUBLE_EQ(OUTLST.TIME(6), 3.0);
    EXPECT_EQ(OUTLST.NHPRT(2), 3);
    EXPECT_EQ(OUTLST.NHPM(1), 2);
    EXPECT_EQ(MODEL.DAAA.cols(), 4);
    EXPECT_EQ(MODEL.KFLOW.size(), 1);
    EXPECT_EQ(MODEL.ASTEMP.cols(), 1);
    for (const char* file : {"ELTEMP.DAT", "THSTR.DAT", "THDIS.DAT", "THPWD.DAT"}) {
        EXPECT_TRUE(std::filesystem::exists(run.project() / file)) << file;
    }
    const auto eltemp = lines_of(read_file(run.project() / "ELTEMP.DAT"));
    ASSERT_GE(eltemp.size(), 22U);
    EXPECT_EQ(eltemp[0], "TEST MODEL FOR THE SOLVER RUN CONTROL            ");
    EXPECT_EQ(eltemp[21], "              0.0         0.0         0.0         0.0        ");
}

TEST(DeckRoundTrip, EmptyCountsTurnTheirSwitchesOff) {
    testsupport::TempRun run;
    TestDeck deck = decktest::small_model();
    deck.iter.IRANGE = 2;   // count 0: no pair follows
    deck.iter.INODCK = 1;   // count 0: no list follows
    deck.time.ISCHEME = 1;  // three-level scheme: NREFORM 1
    deck.step.NREFORM = 5;
    deck.table.NTEMF = 1;   // NTFROWS 0 reads one row
    deck.tfun_rows = {{0.0, 1.0, 2.0}};
    deck.complete();
    deck.table.NTFROWS = 0;
    deck.pipe_ctl.IPIPOUT = 1;  // no pipes: off
    deck.write("ZOT3IP.DAT");
    ASSERT_EQ(run_solver().status, 0) << read_file(run.work() / "MESSAGE.INP");
    EXPECT_EQ(ITCTL.IRANGE, 0);
    EXPECT_EQ(ITCTL.INODCK, 0);
    EXPECT_EQ(RUNCTL.NREFORM, 1);
    EXPECT_EQ(RUNCTL.NTFROWS, 1);
    EXPECT_EQ(RUNCTL.IPIPOUT, 0);
    EXPECT_EQ(RUNVAL.MAXNODP, 1);
    EXPECT_DOUBLE_EQ(MODEL.TFUN(1, 3), 2.0);
}

// The writer's layout of the edge cases: widened element numbers, table rows
// of five values per line, the empty wall-node record.
TEST(DeckRoundTrip, WriterLayoutOfTheEdgeCases) {
    testsupport::TempRun run;
    using namespace solverdeck;
    platform::open_channel(62, "layout.dat", platform::OpenMode::New);
    write_deck_record(62, ElementRec{.M = -12345, .I = {}, .MATNO = 0, .IDH = 0, .ICVB = 0});
    std::vector<double> tfun_row = {0.0, 1.0, 2.0, 3.0, 4.0};
    write_deck_record(62, TfunRow{tfun_row});
    std::vector<double> tif_row = {0.0, 1, 2, 3, 4, 5, 6, 7};
    write_deck_record(62, TifRow{tif_row});
    std::vector<std::int32_t> none;
    write_deck_record(62, PipeNodes{none});
    write_deck_record(62, DtRec{0.5});
    platform::close_channel(62);
    const auto lines = lines_of(read_file(run.work() / "layout.dat"));
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines[0].substr(0, 19), " -12345     0     0");
    EXPECT_EQ(lines[1], " 0.00000E+00  0.10000E+01  0.20000E+01  0.30000E+01  0.40000E+01");
    EXPECT_EQ(lines[2], " 0.00000E+00  0.10000E+01  0.20000E+01  0.30000E+01  0.40000E+01");
    EXPECT_EQ(lines[3], " 0.50000E+01  0.60000E+01  0.70000E+01");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], " 0.50000E+00");
    // And the values read back in order.
    platform::open_channel(62, "layout.dat", platform::OpenMode::Old);
    ElementRec element;
    ASSERT_EQ(read_deck_record(62, element), platform::IoStatus::Ok);
    EXPECT_EQ(element.M, -12345);
    EXPECT_EQ(element.ICVB, 0);
    std::vector<double> row(5);
    TfunRow back{row};
    ASSERT_EQ(read_deck_record(62, back), platform::IoStatus::Ok);
    EXPECT_DOUBLE_EQ(row[4], 4.0);
    platform::close_channel(62);
}

// An active element without a material is skipped: no matrices, so its
// volume stays 0, and the run goes on with the other elements.
TEST(DeckRoundTrip, AnActiveElementWithoutMaterialIsSkipped) {
    testsupport::TempRun run;
    decktest::TestDeck deck = decktest::small_model();
    deck.elements[0].MATNO = 0;
    deck.write("ZOT3IP.DAT");
    ASSERT_EQ(decktest::run_solver().status, 0) << read_file(run.work() / "MESSAGE.INP");
    EXPECT_EQ(zolt::NELTP(1), 1);
    EXPECT_EQ(zolt::MODEL.VOL(1), 0.0);
    EXPECT_GT(zolt::MODEL.VOL(2), 0.0);
}

}  // namespace

namespace {

// Inactive elements add nothing to the band; a model without an active
// element still gets one band column for its equations.
TEST(DeckRoundTrip, BandwidthCountsActiveElementsOnly) {
    testsupport::TempRun run;
    decktest::TestDeck deck = decktest::small_model();
    for (auto& element : deck.elements) element.M = -element.M;
    deck.elements[0].I = {1, 0, 0, 0, 0, 0, 0, 16};
    deck.elements[0].MATNO = 0;
    deck.write("ZOT3IP.DAT");
    ASSERT_EQ(decktest::run_solver().status, 0) << read_file(run.work() / "MESSAGE.INP");
    EXPECT_EQ(zolt::RUNCTL.MBAND, 1);
    EXPECT_EQ(zolt::MODEL.A.cols(), 1);
    EXPECT_EQ(zolt::NELTP(1), -1);
    EXPECT_EQ(zolt::RUNCTL.NHEAT, 0);
}

}  // namespace
