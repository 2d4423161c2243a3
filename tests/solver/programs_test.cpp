// The three solver builds as programs: sized work arrays with and without
// subscript checks, and fixed capacities with their dimension report.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/solver/deck_builder.h"
#include "tests/support/temp_run.h"

namespace {

using testsupport::lines_of;
using testsupport::read_file;
using testsupport::run_program;

// Each of the three 3D builds runs in its own TempRun on the same small deck. Success shows as
// exit status 0, a 0 in ZOLTMS.DAT and the running banner on stdout.
TEST(SolverPrograms, EveryBuildReadsTheDeckAndEndsWithStatusZero) {
    for (const char* program : {"ZoltT3x", "ZoltT3i", "ZoltT3L"}) {
        testsupport::TempRun run;
        decktest::small_model().write("ZOT3IP.DAT");
        const auto result = run_program(program, run.work(), run.home());
        EXPECT_EQ(result.exit_status, 0) << program << result.err;
        EXPECT_EQ(read_file(run.data_dir() / "ZOLTMS.DAT"), "           0\n") << program;
        EXPECT_NE(result.out.find(" Z O L T - T3 (7.05)  Program is running - - - "), std::string::npos);
        // The fixed-capacity build prints no bandwidth lines.
        const bool bandwidth = result.out.find(" MBAND        =           11") != std::string::npos;
        // The MBAND record of 11 is expected from the two sized builds and not from ZoltT3L, so a
        // change on either side fails here.
        EXPECT_EQ(bandwidth, std::string(program) != "ZoltT3L") << program;
    }
}

// With no deck written, the run takes its error path, yet the process still exits with status 0.
// The failure shows only in the banner, the 1 in ZOLTMS.DAT and the message file.
TEST(SolverPrograms, ErrorStopEndsWithExitStatusZeroAndTheMessage) {
    testsupport::TempRun run;
    const auto result = run_program("ZoltT3x", run.work(), run.home());  // no deck
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.out.find(" PROGRAM IS TERMINATED DUE TO ERROR "), std::string::npos);
    EXPECT_EQ(read_file(run.data_dir() / "ZOLTMS.DAT"), "           1\n");
    EXPECT_EQ(lines_of(read_file(run.work() / "MESSAGE.INP"))[1],
              "ZOT3IP.DAT: FILE NOT FOUND                                  ");
}

TEST(SolverPrograms, EveryTwoDBuildReadsTheDeckAndEndsWithStatusZero) {
    for (const char* program : {"ZoltT2x", "ZoltT2i", "ZoltT2L"}) {
        testsupport::TempRun run;
        // Trace control for the 2D edition: level 1 and stop value 100, so Zolt_T2.deb is written
        // during the run.
        run.write(run.data_dir() / "DEBUG" / "Zolt_T2.dat", "1 100\n");
        decktest::small_model_2d().write("ZOT2IP.DAT");
        const auto result = run_program(program, run.work(), run.home());
        EXPECT_EQ(result.exit_status, 0) << program << result.err;
        EXPECT_EQ(read_file(run.data_dir() / "ZOLTMS.DAT"), "           0\n") << program;
        EXPECT_NE(result.out.find(" Z O L T - T2 (7.05)  Program is running - - - "), std::string::npos);
        const bool sized = std::string(program) != "ZoltT2L";
        EXPECT_EQ(result.out.find(" MBAND        =            5") != std::string::npos, sized) << program;
        // The trace of the 2D edition, with its size block in the sized builds.
        const std::string trace = read_file(run.work() / "Zolt_T2.deb");
        EXPECT_NE(trace.find("Start Debugging"), std::string::npos) << program;
        // The ZOLTT2W size block with N_IA4 and the MBAND record of 5 appear in the trace only for
        // the sized builds, matching the stdout check above.
        EXPECT_EQ(trace.find(" ZOLTT2W:   \n N_IA4     =") != std::string::npos, sized) << program << trace;
        EXPECT_EQ(trace.find(" MBAND     =            5") != std::string::npos, sized) << program;
    }
}

TEST(SolverPrograms, TwoDErrorStopNamesTheTwoDDeck) {
    testsupport::TempRun run;
    const auto result = run_program("ZoltT2x", run.work(), run.home());  // no deck
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.out.find(" PROGRAM IS TERMINATED DUE TO ERROR "), std::string::npos);
    EXPECT_EQ(read_file(run.data_dir() / "ZOLTMS.DAT"), "           1\n");
    EXPECT_EQ(lines_of(read_file(run.work() / "MESSAGE.INP"))[1],
              "ZOT2IP.DAT: FILE NOT FOUND                                  ");
}

// A model beyond the fixed capacity of IA4: one pipe of 3100 wall nodes
// beside 3099 of one, so that every pipe has 3100 slots.  The dimension
// lines reach the front end whole, every digit within its 60 characters.
TEST(SolverPrograms, FixedCapacityBuildReportsItsDimensionsInSixtyCharacters) {
    testsupport::TempRun run;
    decktest::TestDeck deck = decktest::small_model();
    deck.fluids.push_back({.J = 1, .FVOL = 1, .SPHL = 1, .ROL = 1, .HCL = 1, .DOL = 1, .PRL = 1});
    constexpr int kPipes = 3100;
    std::vector<std::int32_t> long_wall;
    for (int k = 0; k < kPipes; ++k) long_wall.push_back(1 + k % 16);
    // Pipe 1 alone carries kPipes wall nodes, cycling over node numbers 1 to 16, so the largest
    // pipe length and the pipe count are both 3100.
    deck.pipes.push_back({.rec = {.IDP = 1, .MATP = 1, .IDFNP = 0, .NODP = kPipes, .FMP = 1.0}, .wall = long_wall});
    // Pipes 2 to 3100 have one wall node each; their number, not their size, multiplies the slot
    // count.
    for (int p = 2; p <= kPipes; ++p)
        deck.pipes.push_back({.rec = {.IDP = p, .MATP = 1, .IDFNP = 0, .NODP = 1, .FMP = 1.0}, .wall = {1}});
    deck.complete();
    deck.write("ZOT3IP.DAT");
    // Only the fixed-capacity build runs. The model overflows its IA4, so the run prints the
    // dimension report and then ends on the error path: exit status 0 with a 1 in ZOLTMS.DAT.
    const auto result = run_program("ZoltT3L", run.work(), run.home());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.out.find("Information on array dimensions"), std::string::npos);
    EXPECT_NE(result.out.find(" Maximum integer dimension set for IA ---------- =    9400000"), std::string::npos);
    EXPECT_EQ(read_file(run.data_dir() / "ZOLTMS.DAT"), "           1\n");
    const auto lines = lines_of(read_file(run.work() / "MESSAGE.INP"));
    // Eleven lines: the count, then ten message lines of exactly 60 characters each, so no digit
    // is cut off at the edge.
    ASSERT_EQ(lines.size(), 11U);
    EXPECT_EQ(std::stoi(lines[0]), 10);
    for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), 60U);
    // IA4 needs 3100 x 3100 wall-node slots besides its node, element and
    // pipe tables.
    const std::string required_ia = " Required integer dimension ------- = ";
    ASSERT_EQ(lines[2].substr(0, required_ia.size()), required_ia);
    // The terms follow the IA4 order checked in the work-plan tests. 3100 x 3100 = 9,610,000
    // slots, plus 16 x 3 = 48, 3 x 11 = 33, 1, 4 x 3100 = 12,400 and a final 1, gives 9,622,483,
    // above the 9400000 reported.
    EXPECT_EQ(std::stoll(lines[2].substr(required_ia.size())), kPipes * kPipes + 16 * 3 + 3 * 11 + 1 + 4 * kPipes + 1);
    EXPECT_NE(lines[1].find("9400000"), std::string::npos);
    EXPECT_NE(lines[8].find("199970000"), std::string::npos);
}

// The fixed-capacity build writes its ARRAY ALLOCATION INFO block with N_TOT to the trace only at
// level 11, not at level 1. It writes the MBAND record at neither level.
TEST(SolverPrograms, FixedCapacitySizeBlockOnlyAtTraceLevelEleven) {
    for (const auto& [level, shown] : {std::pair{11, true}, std::pair{1, false}}) {
        testsupport::TempRun run;
        run.write(run.data_dir() / "DEBUG" / "Zolt_T3.dat", std::to_string(level) + " 100\n");
        decktest::small_model().write("ZOT3IP.DAT");
        ASSERT_EQ(run_program("ZoltT3L", run.work(), run.home()).exit_status, 0);
        const std::string trace = read_file(run.work() / "Zolt_T3.deb");
        EXPECT_EQ(trace.find(" ARRAY ALLOCATION INFO ") != std::string::npos, shown) << level;
        EXPECT_EQ(trace.find(" N_TOT  = ") != std::string::npos, shown) << level;
        EXPECT_EQ(trace.find(" MBAND     ="), std::string::npos);
    }
}

}  // namespace
