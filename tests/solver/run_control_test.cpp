// The run control around the deck: corrections of the control values, the
// work-array plan, the checkpoint trace, the clock, the title and progress
// files, the message lines, and the end of a run.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "solver/run_data.h"
#include "solver/status_files.h"
#include "solver/core/element_matrices.h"
#include "solver/work_arrays.h"
#include "solver/zoltt3w.h"
#include "tests/solver/deck_builder.h"
#include "tests/solver/solver_run.h"

namespace {

using namespace zolt;
using namespace zolt::edition3d;
using testsupport::lines_of;
using testsupport::read_file;

// ---- Corrections of the control values ---------------------------------------------

struct Correction {
    // Inputs as they are set before correct_control_values runs: MAXNODP and NTEMF on MainValues,
    // the rest on RUNCTL and SWITCHES.
    std::int32_t maxnodp, ntemf, ntfrows, ischeme, nreform, npipe, ipipout;
    // Expected values of the four fields checked afterwards.
    std::int32_t want_maxnodp, want_ntfrows, want_nreform, want_ipipout;
};

TEST(ControlCorrections, FollowTheirFixedOrder) {
    // From the cases: MAXNODP and NTFROWS below 1 become 1, and NTFROWS also becomes 1 when NTEMF
    // is 0. NREFORM becomes 1 when it is below 1 or when ISCHEME is 1. IPIPOUT becomes 0 when
    // NPIPE is 0.
    const Correction cases[] = {
        {0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0},     // every value raised, no pipes: no pipe-point output
        {-3, 1, -1, 0, 3, 2, 1, 1, 1, 3, 1},   // pipes keep IPIPOUT
        {5, 1, 4, 1, 5, 1, 0, 5, 4, 1, 0},     // three-level scheme: NREFORM 1
        {1, 1, 1, 1, -2, 0, 0, 1, 1, 1, 0},
        {2, 2, 7, 2, 7, 1, 1, 2, 7, 7, 1},     // scheme 2 is not the three-level one
        {1, 0, 7, 0, 1, 0, 0, 1, 1, 1, 0},     // no temperature functions: no rows for them
    };
    for (const Correction& c : cases) {
        // Clears RUNCTL and SWITCHES, so fields a case does not set start from their reset values.
        reset_run_data();
        MainValues run;
        run.MAXNODP = c.maxnodp;
        run.NTEMF = c.ntemf;
        RUNCTL.NTFROWS = c.ntfrows;
        SWITCHES.ISCHEME = c.ischeme;
        RUNCTL.NREFORM = c.nreform;
        RUNCTL.NPIPE = c.npipe;
        RUNCTL.IPIPOUT = c.ipipout;
        correct_control_values(run);
        EXPECT_EQ(run.MAXNODP, c.want_maxnodp);
        EXPECT_EQ(RUNCTL.NTFROWS, c.want_ntfrows);
        EXPECT_EQ(RUNCTL.NREFORM, c.want_nreform);
        EXPECT_EQ(RUNCTL.IPIPOUT, c.want_ipipout);
    }
}

// ---- Work-array plan ---------------------------------------------------------------

PlanCounts base_counts() {
    // Counts chosen so that each checked IA4 and RA8 length in the next test can be traced by
    // hand.
    PlanCounts c;
    c.layout = ELEMENT_LAYOUT;
    c.NUMNP = 10;
    c.NCONT = 1000;
    c.NMAT = 2;
    c.NPSET = 1;
    c.NPIPE = 2;
    c.MAXNODP = 3;
    c.NPTS = 5;
    c.NCONV = 4;
    c.NTIMF = 2;
    c.NTROWS = 3;
    c.NTEMF = 1;
    c.NTFROWS = 4;
    return c;
}

TEST(WorkPlan, PartitionsFollowEachOtherFromElementOne) {
    struct Case {
        std::int64_t irenum, incore, npc;
        std::int64_t jnp_start, daaa_length, time_fr_length;
    };
    // IRENUM gives JNT NUMNP = 10 slots and moves JNP to 11. INCORE raises DAAA from 168 to 168 x
    // NCONT = 168000. NPC gives TIME_FR NCONT = 1000 slots.
    const Case cases[] = {
        {0, 0, 0, 1, 168, 0},
        {1, 0, 0, 11, 168, 0},
        {0, 1, 0, 1, 168000, 0},
        {1, 1, 1, 11, 168000, 1000},
    };
    for (const Case& k : cases) {
        PlanCounts c = base_counts();
        c.IRENUM = k.irenum;
        c.INCORE = k.incore;
        c.NPC = k.npc;
        const WorkPlan plan = plan_work_arrays(c);
        EXPECT_EQ(plan[IA4Part::JNT].start, 1);
        EXPECT_EQ(plan[IA4Part::JNT].length, k.irenum == 1 ? 10 : 0);
        EXPECT_EQ(plan[IA4Part::JNP].start, k.jnp_start);
        EXPECT_EQ(plan[IA4Part::IX].length, 9000);
        // NODEP holds MAXNODP x NPIPE = 3 x 2 = 6, and IX holds 9 x NCONT = 9000.
        EXPECT_EQ(plan[IA4Part::NODEP].length, 6);
        // IA4: JNT, 3 x NUMNP, 9 NCONT, NCONT, NMAT, NCONT, 4 x NPIPE, MAXNODP x NPIPE.
        EXPECT_EQ(plan.N_IA4, (k.irenum == 1 ? 10 : 0) + 30 + 9000 + 1000 + 2 + 1000 + 8 + 6 + 1);
        EXPECT_EQ(plan[RA8Part::T].length, 15);
        EXPECT_EQ(plan[RA8Part::T_OLD].start, plan[RA8Part::T].start + 15);
        EXPECT_EQ(plan[RA8Part::TIF].length, 9);
        EXPECT_EQ(plan[RA8Part::TFUN].length, 12);
        EXPECT_EQ(plan[RA8Part::DAAA].length, k.daaa_length);
        EXPECT_EQ(plan[RA8Part::TIME_FR].length, k.time_fr_length);
        EXPECT_EQ(plan[RA8Part::TIME_TH].start, plan[RA8Part::TIME_FR].start + k.time_fr_length);
        // Each N_ total is one past the last used slot, where a further partition would start.
        // TIME_TH has the same length as TIME_FR.
        EXPECT_EQ(plan.N_RA8, plan[RA8Part::TIME_TH].start + k.time_fr_length);
    }
}

TEST(WorkPlan, BandStorageBeyondTwoToThe31IsPlannedIn64Bits) {
    PlanCounts c;
    c.layout = ELEMENT_LAYOUT;
    c.NUMNP = 99990;
    c.NCONT = 99990;
    c.MBAND = 30000;
    c.NTEMP = 5000;
    c.NFLOW = 7;
    c.NHEAT = 3;
    const WorkPlan plan = plan_work_arrays(c);
    // A is 30000 x 99990 = 2,999,700,000 entries, past 2^31, so starts and lengths must be carried
    // in 64 bits. B follows A, and ASTEMP follows B at 2 x A + 1.
    EXPECT_EQ(plan[RC8Part::A].length, 2'999'700'000);
    EXPECT_EQ(plan[RC8Part::B].start, 2'999'700'001);
    EXPECT_EQ(plan[RC8Part::ASTEMP].start, 5'999'400'001);
    EXPECT_EQ(plan.N_RC8, 2 * 2'999'700'000LL + 5000LL * 99990 + 3 * 99990 + 1);
    EXPECT_EQ(plan.N_IB4, 7 + 5000 + 3 + 1);
    EXPECT_EQ(plan.N_TOT, plan.N_IA4 + plan.N_RA8 + plan.N_IB4 + plan.N_RC8);
    // fits_32bit holds here even though N_RC8 passes 2^31. Adding MAXNODP x NPIPE = 4,000,000,000
    // to IA4 makes it fail.
    EXPECT_TRUE(plan.fits_32bit());
    c.MAXNODP = 2'000'000'000;
    c.NPIPE = 2;
    EXPECT_FALSE(plan_work_arrays(c).fits_32bit());
}

TEST(WorkPlan, EmptyPartitionsStartWhereTheNextStarts) {
    // With every count zero, N_IA4 and N_RC8 are 1, the start an empty array's next partition
    // would take.
    const WorkPlan plan = plan_work_arrays(PlanCounts{.layout = ELEMENT_LAYOUT});
    EXPECT_EQ(plan.N_IA4, 1);
    EXPECT_EQ(plan.N_RA8, 168 + 1 + 1 + 1);  // the shared DAAA record, one row of TFUN and GHFUN
    // Q is empty and starts right after the single GHFUN row.
    EXPECT_EQ(plan[RA8Part::Q].start, plan[RA8Part::GHFUN].start + 1);
    EXPECT_EQ(plan.N_RC8, 1);
}

// ---- Checkpoint trace ------------------------------------------------------------

struct Checkpoint {
    std::int32_t level;
    // The stop value DEBSTP, in double precision.
    double stop;
    // The checkpoint number, in single precision as WDEBUG receives it.
    float pass;
    // The trace level the checkpoint needs.
    std::int32_t depth;
    const char* written;  // "" for none
    bool closed;
};

TEST(Trace, CheckpointIsWrittenWhileDepthAndNumberAllowIt) {
    // From the cases: a checkpoint is written when iDEBUG is at least its depth and its number is
    // at most DEBSTP. It prints with no decimals at depth 1 and two at depth 2, and a checkpoint
    // equal to DEBSTP is written and then closes the trace.
    const Checkpoint cases[] = {
        {1, 100.0, 1.0F, 1, " Pass   1.", false},
        {1, 4.0, 4.0F, 1, " Pass   4.", true},
        {1, 4.0, 5.0F, 1, "", false},
        {1, 100.0, 4.5F, 2, "", false},
        {2, 4.5, 4.5F, 2, " Pass   4.50", true},
        {2, 4.0, 4.01F, 2, "", false},
        {2, 0.0, 1.0F, 1, "", false},
        {0, 100.0, 1.0F, 1, "", false},
        // The solver widens the checkpoint to its double stop value: 4.01 as a
        // single-precision number lies above 4.01 and is not written.
        {2, 4.01, 4.01F, 2, "", false},
    };
    for (const Checkpoint& c : cases) {
        testsupport::TempRun run;
        reset_run_data();
        platform::open_channel(IU_TRACE, "t.deb", platform::OpenMode::New);
        DEBUGC.trace_open = true;
        DEBUGC.iDEBUG = c.level;
        DEBUGC.DEBSTP = c.stop;
        WDEBUG(c.pass, c.depth);
        // trace_open drops only on the checkpoint that equals the stop value.
        EXPECT_EQ(DEBUGC.trace_open, !c.closed) << c.pass;
        platform::close_all_channels();
        const auto lines = lines_of(read_file(run.work() / "t.deb"));
        if (*c.written == '\0') {
            EXPECT_TRUE(lines.empty()) << c.pass;
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{c.written});
        }
    }
}

TEST(Trace, MessageLinesAre126CharactersAndFollowTheTraceState) {
    testsupport::TempRun run;
    reset_run_data();
    platform::open_channel(IU_TRACE, "t.deb", platform::OpenMode::New);
    DEBUGC.trace_open = true;
    DEBUGC.iDEBUG = 1;
    DEBUGC.TGLINE = " ITERATION NO. =     1";
    // DEB_GL(1) writes TGLINE and DEB_GL(2) writes TGG(1) and TGG(2), each padded to 126
    // characters. At iDEBUG 0 nothing is written, hence three lines.
    DEB_GL(1);
    DEBUGC.TGG(1) = "a";
    DEBUGC.TGG(2) = "b";
    DEB_GL(2);
    DEBUGC.iDEBUG = 0;
    DEB_GL(1);
    platform::close_all_channels();
    const auto lines = lines_of(read_file(run.work() / "t.deb"));
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], fixed_width(" ITERATION NO. =     1", 126));
    EXPECT_EQ(lines[2], fixed_width("b", 126));
}

// A whole run with a trace: the numbered checkpoints of the road, the
// bandwidth and size records, and the end record.
struct TracedRun {
    const char* control;
    std::vector<std::string> passes;  // checkpoint lines in order
    bool end_record;
    bool direct_records;
};

TEST(Trace, WholeRunTraceFollowsLevelAndStopValue) {
    // Stop 6 closes the trace at checkpoint 6, so neither the later records nor the end record
    // appear. Stop 0 writes no checkpoint, yet the trace stays open for the bandwidth, size and
    // end records.
    const TracedRun cases[] = {
        // Checkpoint 6 follows 4 (and 5, which opens ELTEMP.DAT) whether or
        // not the element temperatures are asked for.
        {"1 100\n",
         {" Pass   1.", " Pass   2.", " Pass   3.", " Pass   4.", " Pass   6.", " Pass   7.", " Pass   8.",
          " Pass   9.", " Pass  10.", " Pass  11.", " Pass  12."},
         true,
         true},
        {"1 6\n", {" Pass   1.", " Pass   2.", " Pass   3.", " Pass   4.", " Pass   6."}, false, false},
        {"1 4\n", {" Pass   1.", " Pass   2.", " Pass   3.", " Pass   4."}, false, false},
        {"2 0\n", {}, true, true},
    };
    for (const TracedRun& c : cases) {
        testsupport::TempRun run;
        run.write(run.data_dir() / "DEBUG" / "Zolt_T3.dat", c.control);
        decktest::small_model().write("ZOT3IP.DAT");
        ASSERT_EQ(decktest::run_solver().status, 0);
        const auto lines = lines_of(read_file(run.work() / "Zolt_T3.deb"));
        ASSERT_GE(lines.size(), 2U);
        EXPECT_EQ(lines[0], " Start Debugging ... ");
        EXPECT_EQ(lines[1].substr(0, 10), " iDEBUG = ");
        std::vector<std::string> passes;
        bool bandwidth = false, sizes = false;
        for (const auto& line : lines) {
            // A prefix test through rfind at position 0; the end record shares the prefix and is
            // excluded.
            if (line.rfind(" Pass  ", 0) == 0 && line != " Pass  End ") passes.push_back(line);
            if (line == " MBAND     =           11") bandwidth = true;
            if (line == " ZOLTT3W:   ") sizes = true;
        }
        EXPECT_EQ(passes, c.passes) << c.control;
        EXPECT_EQ(lines.back() == " Pass  End ", c.end_record) << c.control;
        EXPECT_EQ(bandwidth, c.direct_records) << c.control;
        EXPECT_EQ(sizes, c.direct_records) << c.control;
    }
}

TEST(Trace, LevelZeroCreatesNoTraceFile) {
    testsupport::TempRun run;
    run.write(run.data_dir() / "DEBUG" / "Zolt_T3.dat", "0 100\n");
    decktest::small_model().write("ZOT3IP.DAT");
    ASSERT_EQ(decktest::run_solver().status, 0);
    // Level 0 leaves Zolt_T3.deb uncreated, not merely empty.
    EXPECT_FALSE(std::filesystem::exists(run.work() / "Zolt_T3.deb"));
}

// ---- Clock -----------------------------------------------------------------------

TEST(Clock, ElapsedMinutesCountThroughMidnightByTheHourOnly) {
    struct Case {
        // WallClock fields in order: hour, minute, second, and a fourth field left 0 here.
        platform::WallClock first, second;
        double minutes;
    };
    // Midnight is assumed only when the hour decreases. 23:59:50 to 00:00:10 is 20 s and 22:00 to
    // 01:30 is 210 min, but 10:30 to 10:29 within one hour yields -1 min.
    const Case cases[] = {
        {{23, 59, 50, 0}, {0, 0, 10, 0}, 20.0 / 60.0},
        {{10, 59, 50, 0}, {11, 0, 5, 0}, 15.0 / 60.0},
        {{22, 0, 0, 0}, {1, 30, 0, 0}, 210.0},
        {{10, 30, 0, 0}, {10, 29, 0, 0}, -1.0},  // an earlier minute in the same hour is not midnight
    };
    for (const Case& c : cases) {
        std::vector<platform::WallClock> readings = {c.first, c.second};
        std::size_t next = 0;
        // The fake source hands out the readings in call order: the first to start_clock, the
        // second to ADDTIME.
        platform::set_wall_clock_source([&] { return readings[next++]; });
        reset_run_data();
        start_clock();
        ADDTIME(0);
        // Clears the injected source before the lambda's by-reference captures go out of scope.
        platform::set_wall_clock_source({});
        EXPECT_DOUBLE_EQ(CLOCK.ETMIN, c.minutes);
        EXPECT_EQ(CLOCK.IHOUR, c.second.hour);
        EXPECT_EQ(CLOCK.ISEC, c.second.second);
    }
}

// ---- Title, progress and message files ---------------------------------------------

TEST(StatusFiles, ProgressPercentageKeepsOneDecimalFromAHundredOn) {
    testsupport::TempRun run;
    reset_run_data();
    // Below 100 the percentage keeps two decimals, from 100 on only one, in the same field width.
    const struct {
        double percent;
        const char* line;
    } cases[] = {
        {100.0, "      100.0              12                1.50"},
        {99.99, "      99.99              12                1.50"},
    };
    for (const auto& c : cases) {
        LABELS.PCDONE = c.percent;
        LABELS.ISTEPP = 12;
        LABELS.ETPROG = 1.5;
        WRITE_LABEL(IU_LABEL, 2);
        // The file holds one line after each call, so mode 2 rewrites ZOLTTIME.DAT rather than
        // appending to it.
        EXPECT_EQ(read_file(run.data_dir() / "ZOLTTIME.DAT"), std::string(c.line) + "\n");
    }
    WRITE_LABEL(IU_LABEL, 3);  // any other mode does nothing
    // IU_LABEL is left closed here, which also shows that mode 2 closed it after writing.
    EXPECT_FALSE(platform::channel_open(IU_LABEL));
}

TEST(StatusFiles, MessageLinesTakeTheFirstTenLinesCutToSixty) {
    struct Case {
        int lines;
        int long_line;  // 0: none
    };
    for (const Case c : {Case{12, 3}, Case{0, 0}, Case{1, 0}}) {
        testsupport::TempRun run;
        reset_run_data();
        std::string error_tmp;
        for (int k = 1; k <= c.lines; ++k) {
            std::string line = "LINE " + std::to_string(k);
            if (k == c.long_line) line = std::string(75, 'x');
            error_tmp += line + "\n";
        }
        run.write(run.work() / "ERROR.TMP", error_tmp);
        platform::open_channel(IUERR, "ERROR.TMP", platform::OpenMode::Unknown);
        ERRORLIST(IUERR, 0);
        const auto lines = lines_of(read_file(run.work() / "MESSAGE.INP"));
        const int shown = std::min(c.lines, 10);
        ASSERT_EQ(static_cast<int>(lines.size()), shown + 1);
        EXPECT_EQ(std::stoi(lines[0]), shown);
        for (int k = 1; k <= shown; ++k) {
            EXPECT_EQ(lines[k].size(), 60U);
            const std::string want = k == c.long_line ? std::string(60, 'x') : fixed_width("LINE " + std::to_string(k), 60);
            EXPECT_EQ(lines[k], want);
        }
    }
}

// ---- End of the run --------------------------------------------------------------

TEST(EndOfRun, RunOptionMinusElevenPrintsTheTimeAndBeepsEleven) {
    // IBATCH -11 gives 11 beeps and the total elapsed time line. -500 gives 100 beeps without the
    // time line, and 0 and 3 give neither.
    for (const auto& [ibatch, beeps] : {std::pair{-11, 11}, std::pair{-500, 100}, std::pair{0, 0}, std::pair{3, 0}}) {
        testsupport::TempRun run;
        decktest::TestDeck deck = decktest::small_model();
        deck.model.IBATCH = ibatch;
        deck.write("ZOT3IP.DAT");
        int count = 0;
        // The sink stands in for the beep, so calls are counted and each is checked for 100 Hz and
        // 500 ms.
        platform::set_beep_sink([&](int hz, int ms) {
            EXPECT_EQ(hz, 100);
            EXPECT_EQ(ms, 500);
            ++count;
        });
        testing::internal::CaptureStdout();
        const auto end = decktest::run_solver();
        const std::string out = testing::internal::GetCapturedStdout();
        platform::set_beep_sink({});
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(count, beeps) << ibatch;
        EXPECT_EQ(out.find(" *****  TOTAL ELAPSED TIME = ") != std::string::npos, ibatch == -11);
    }
}

TEST(EndOfRun, ConsoleShowsTheStartLinesFirst) {
    testsupport::TempRun run;
    decktest::small_model().write("ZOT3IP.DAT");
    testing::internal::CaptureStdout();
    decktest::run_solver();
    const auto lines = lines_of(testing::internal::GetCapturedStdout());
    ASSERT_GE(lines.size(), 6U);
    EXPECT_EQ(lines[0], "    ");
    EXPECT_EQ(lines[1], "  Z O L T - T3 (7.05)  Program is running - - - ");
    EXPECT_EQ(lines[2], "TEST MODEL FOR THE SOLVER RUN CONTROL            ");
    EXPECT_EQ(lines[5], "  Masp = 3001");
}

TEST(EndOfRun, PhaseChangeWindowsSizeTheFreezeAndThawTimes) {
    testsupport::TempRun run;
    // NPC 1 with a freeze window and a thaw window; TTH2 is read back as the thaw window's end,
    // 30.
    run.write(run.project() / "Phase_Change_Info.inp", "1\n0.0 10.0\n20.0 30.0\n");
    decktest::small_model().write("ZOT3IP.DAT");
    ASSERT_EQ(decktest::run_solver().status, 0);
    // PHASE and MODEL are read after run_solver returns, so they still hold that run's state.
    EXPECT_EQ(PHASE.NPC, 1);
    EXPECT_DOUBLE_EQ(PHASE.TTH2, 30.0);
    // With NPC 1, TIME_FR gets one slot per element, as the work plan sizes it by NCONT. With NPC
    // 0 it stays empty.
    EXPECT_EQ(MODEL.TIME_FR.size(), 3);

    testsupport::TempRun second;
    second.write(second.project() / "Phase_Change_Info.inp", "0\n");
    decktest::small_model().write("ZOT3IP.DAT");
    ASSERT_EQ(decktest::run_solver().status, 0);
    EXPECT_EQ(PHASE.NPC, 0);
    EXPECT_EQ(MODEL.TIME_FR.size(), 0);
}

}  // namespace
