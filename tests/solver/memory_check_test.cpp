// The memory check with the machine's memory status and the probe replaced:
// the byte-count texts, the memory classes and status codes, the read-back
// of the report, and the stops.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "solver/memory_check.h"
#include "solver/run_data.h"
#include "solver/status_files.h"
#include "solver/work_arrays.h"
#include "tests/solver/deck_builder.h"
#include "tests/solver/solver_run.h"

namespace {

using namespace zolt;
using namespace zolt::edition3d;
using testsupport::lines_of;
using testsupport::read_file;

// Binary gigabyte (2^30 bytes), so 3 * kGB is 3221225472, the byte count that the texts below
// render as "3.00".
constexpr std::uint64_t kGB = 1ULL << 30;

TEST(MemoryReport, ByteCountTexts) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {-1, "(unrepresentable)"}, {500, "500 bytes"}, {1023, "1023 bytes"}, {1024, "1KB"},
        {10000, "9KB"},            {1048575, "1023KB"}, {1048576, "0.00"},    {3221225472, "3.00"},
    };
    // Each text is compared padded to 30 columns, and a failure names the byte count that produced
    // it.
    for (const auto& c : cases) EXPECT_EQ(GV_DWW(c.bytes), fixed_width(c.text, 30)) << c.bytes;
}

// One machine: its memory status and the largest block the probe obtains.
struct Machine {
    std::uint64_t available_physical = 16 * kGB;
    std::uint64_t available_pageable = 20 * kGB;
    std::uint64_t available_virtual = 8 * kGB;
    // Counted in elements, not bytes: a probe request succeeds only while it is at most this
    // number.
    std::int64_t obtainable = 2'000'000'000;  // elements
};

class MemoryCheckTest : public ::testing::Test {
protected:
    // Exits must throw so that check() can catch ProgramExit and the test process survives a stop.
    void SetUp() override {
        platform::set_exit_throws(true);
        reset_run_data();
        install_error_hook();
    }
    // Clearing both sources keeps the replaced memory status and probe from leaking into later
    // tests.
    void TearDown() override {
        platform::set_memory_status_source({});
        set_probe_source({});
        platform::close_all_channels();
    }
    void use(const Machine& machine) {
        // Load and totals are fixed; only the three available figures vary per machine. The
        // machine is captured by value, so the lambda outlives the argument.
        platform::set_memory_status_source([machine](platform::MemoryStatus& status, std::uint32_t& error) {
            status.memory_load_percent = 40;
            status.total_physical = 32 * kGB;
            status.available_physical = machine.available_physical;
            status.total_pageable = 40 * kGB;
            status.available_pageable = machine.available_pageable;
            status.total_virtual = 8 * kGB;
            status.available_virtual = machine.available_virtual;
            error = 0;
            return true;
        });
        // Records every element count asked for, so tests can inspect the first request and check
        // that none is zero or negative.
        set_probe_source([this, machine](std::int64_t elements) {
            requests.push_back(elements);
            return elements <= machine.obtainable;
        });
    }
    // Runs the check; true when it ended the run.
    bool check(std::int64_t& n_tot) {
        try {
            GET_MEMORY_INFO(n_tot, 0, 1);
        } catch (const platform::ProgramExit&) {
            return true;
        }
        return false;
    }
    // Not cleared between the cases of one test; the tests that read it run the check only once.
    std::vector<std::int64_t> requests;
    testsupport::TempRun run;
};

TEST_F(MemoryCheckTest, ClassAndStatusCode) {
    struct Case {
        const char* memory_check;  // nullptr: no MemoryCheck.inp
        Machine machine;
        std::int64_t n_tot;
        std::int32_t masp;
    };
    // Class 1001 is a plain fit and 1101 is a fit that relies on paging; the status code is also
    // written to TITLE.DAT.
    const Case cases[] = {
        {nullptr, {}, 3'000'000'000, 1001},                                  // probe off: no class test
        {"0\n", {.obtainable = 0}, 1'000'000'000, 1001},                     // switch 0 is off too
        {"1\n", {}, 1'000'000'000, 1001},                                    // fits
        {"-1\n", {}, 1'000'000'000, 1001},                                   // any non-zero switch probes
        {"1\n", {.available_physical = 2 * kGB}, 1'000'000'000, 1101},       // fits with paging
        {"1\n", {.available_physical = 9 * kGB, .available_pageable = 20 * kGB, .available_virtual = 8 * kGB,
                 .obtainable = 1'500'000'000},
         1'500'000'000, 1001},  // more free physical than virtual memory: never class 1
    };
    for (const Case& c : cases) {
        // Each case starts from fresh run data and removes the switch file, so a previous case's
        // switch cannot carry over.
        reset_run_data();
        std::filesystem::remove(run.data_dir() / "MemoryCheck.inp");
        if (c.memory_check != nullptr) run.write(run.data_dir() / "MemoryCheck.inp", c.memory_check);
        use(c.machine);
        std::int64_t n_tot = c.n_tot;
        EXPECT_FALSE(check(n_tot));
        EXPECT_EQ(LABELS.MASP, c.masp) << c.n_tot;
        // The third line of TITLE.DAT holds the status code right-aligned in 12 columns.
        EXPECT_EQ(lines_of(read_file(run.data_dir() / "TITLE.DAT")).at(2), "        " + std::to_string(c.masp));
        // Seven label/value pairs, whether or not the probe ran.
        EXPECT_EQ(lines_of(read_file(run.data_dir() / "Memory.Dat")).size(), 14U);
    }
}

// With 3e9 requested, the probe and the returned count use the clamped 2123456789, while the
// printed figures and the class use the original 3e9.
TEST_F(MemoryCheckTest, CountAboveTheLimitIsProbedClampedAndScaledUnclamped) {
    run.write(run.data_dir() / "MemoryCheck.inp", "1\n");
    use({.obtainable = 1'500'000'000});
    std::int64_t n_tot = 3'000'000'000;
    // Capture starts before the check, so the INI./AFT. lines it prints are collected.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(check(n_tot));
    const std::string out = testing::internal::GetCapturedStdout();
    // n_tot comes back clamped; the first request already exceeds the 1.5e9 obtainable, so the
    // probe fails.
    EXPECT_EQ(n_tot, 2123456789);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), 2123456789);
    // R_TOT figures are element counts in units of 1e9: 3000000000 prints as 0.300000E+01.
    EXPECT_NE(out.find(" INI. N_TOT   =   3000000000\n INI. R_TOTi  = 0.300000E+01"), std::string::npos);
    EXPECT_NE(out.find(" AFT. R_TOT   = 0.212346E+01"), std::string::npos);
    // 8 GB obtainable for about 1.47e9 elements; 3e9 elements need about 16.3 GB.
    EXPECT_EQ(LABELS.MASP, 6501);
    EXPECT_EQ(lines_of(read_file(run.data_dir() / "TITLE.DAT")).at(2), "        6501");
    // The end-status file records 1 in a 12-column field.
    EXPECT_EQ(decktest::end_status(run), "           1\n");
    const auto message = decktest::message_lines(run);
    // Seven lines; only the heading, the cause and the stop line are checked.
    ASSERT_EQ(message.size(), 7U);
    EXPECT_EQ(message[1], fixed_width("  Currently Required  Memory (GB) ", 60));
    EXPECT_EQ(message[5], fixed_width("  NOT ENOUGH RAM / VIRTUAL MEMORY ", 60));
    EXPECT_EQ(message[6], fixed_width("  PROGRAM IS STOPED ", 60));
}

TEST_F(MemoryCheckTest, ProbeThatFindsNothingStopsTheRunOrderly) {
    run.write(run.data_dir() / "MemoryCheck.inp", "1\n");
    use({.obtainable = 0});
    std::int64_t n_tot = 120'000'000;
    EXPECT_TRUE(check(n_tot));
    EXPECT_EQ(LABELS.MASP, 6501);
    EXPECT_EQ(decktest::end_status(run), "           1\n");
    EXPECT_EQ(decktest::message_lines(run).at(5), fixed_width("  NOT ENOUGH RAM / VIRTUAL MEMORY ", 60));
    // With nothing obtainable, every request fails; the search still never asks for zero or fewer
    // elements.
    for (const std::int64_t request : requests) EXPECT_GT(request, 0);
}

// No probe switch file is written, so only the status figures and their read-back are exercised.
TEST_F(MemoryCheckTest, SmallFiguresReadBackWithTheirUnits) {
    platform::set_memory_status_source([](platform::MemoryStatus& status, std::uint32_t& error) {
        status = {};
        status.memory_load_percent = 7;
        status.total_physical = 3221225472;
        status.available_physical = 500;
        status.available_pageable = 10000;
        status.total_virtual = 1048576;
        // All ones reads as -1 when taken as signed 64-bit, which the report shows as
        // "(unrepresentable)" and stores as 0.
        status.available_virtual = ~0ULL;
        error = 0;
        return true;
    });
    std::int64_t n_tot = 1000;
    EXPECT_FALSE(check(n_tot));
    const auto report = lines_of(read_file(run.data_dir() / "Memory.Dat"));
    ASSERT_EQ(report.size(), 14U);
    EXPECT_EQ(report[0], "  Memory In Use (%) ");
    EXPECT_EQ(report[1], "7");
    EXPECT_EQ(report[3], "3.00");
    EXPECT_EQ(report[5], "500 bytes");
    EXPECT_EQ(report[9], "9KB");
    EXPECT_EQ(report[11], "0.00");
    EXPECT_EQ(report[13], "(unrepresentable)");
    EXPECT_FLOAT_EQ(LABELS.GMEMORY(1), 7.0F);
    EXPECT_FLOAT_EQ(LABELS.GMEMORY(2), 3.0F);
    EXPECT_FLOAT_EQ(LABELS.GMEMORY(3), 500.0F / 1073741824.0F);
    // The stored figure follows the truncated text: 10000 bytes becomes 9 KB, then 9 / 1048576 GB,
    // not 10000 / 2^30.
    EXPECT_FLOAT_EQ(LABELS.GMEMORY(5), 9.0F / 1048576.0F);
    EXPECT_FLOAT_EQ(LABELS.GMEMORY(7), 0.0F);
    EXPECT_EQ(LABELS.MASP, 1001);
}

TEST_F(MemoryCheckTest, FailingMemoryStatusStopsWithoutTouchingTheReport) {
    // Old contents are written first, so any rewrite of either file by the failed check would
    // show.
    run.write(run.data_dir() / "Memory.Dat", "old report\n");
    run.write(run.data_dir() / "TITLE.DAT", "old title\n");
    // The source reports failure with a non-zero error code; the check must stop before writing
    // any figure.
    platform::set_memory_status_source([](platform::MemoryStatus&, std::uint32_t& error) {
        error = 87;
        return false;
    });
    std::int64_t n_tot = 1000;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(check(n_tot));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" GlobalMemoryStatusEx call failed, Error Code = "), std::string::npos);
    EXPECT_EQ(read_file(run.data_dir() / "Memory.Dat"), "old report\n");
    EXPECT_EQ(read_file(run.data_dir() / "TITLE.DAT"), "old title\n");
    EXPECT_EQ(decktest::end_status(run), "           1\n");
    const auto message = decktest::message_lines(run);
    ASSERT_EQ(message.size(), 2U);
    EXPECT_EQ(message[1].substr(0, 48), " GlobalMemoryStatusEx call failed, Error Code = ");
}

// Whatever the probe says, a band storage that the machine refuses ends the
// run with status 1 and a message.
TEST(MemoryCheck, RefusedBandStorageIsAnErrorStop) {
    testsupport::TempRun run;
    decktest::small_model().write("ZOT3IP.DAT");
    // IA4 (83) and RA8 (297) fit; RC8 (A of 11 x 16, B by its 78 couplings,
    // 3 x 16 + 1) does not.
    set_work_array_limit(300);
    const auto end = decktest::run_solver();
    // Restored right after the run, before any expectation, so the limit is not left in force even
    // if an assertion fails.
    set_work_array_limit(0);
    // The solver returns 0 while the end-status file records the error stop.
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(decktest::end_status(run), "           1\n");
    EXPECT_EQ(decktest::message_lines(run).at(1), fixed_width(" NOT ENOUGH MEMORY FOR RC8: 303 ELEMENTS", 60));
    // The memory report is still complete even though the run stopped later, on band storage.
    EXPECT_EQ(lines_of(read_file(run.data_dir() / "Memory.Dat")).size(), 14U);
}

// A model table the machine refuses: the stop names the array and, on a
// line of its own, the table that takes most of it, with both sizes.
TEST(MemoryCheck, RefusedModelTableIsNamedWithItsSize) {
    testsupport::TempRun run;
    decktest::TestDeck deck = decktest::small_model();
    decktest::add_pipe(deck, {1, 2});
    // NODEP alone then needs 300 elements, so IA4 exceeds the 300 limit, and the stop names NODEP
    // as its largest table.
    deck.pipe_ctl.MAXNODP = 300;  // 300 wall-node slots for a pipe of two
    deck.write("ZOT3IP.DAT");
    set_work_array_limit(300);
    const auto end = decktest::run_solver();
    set_work_array_limit(0);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(decktest::end_status(run), "           1\n");
    const auto message = decktest::message_lines(run);
    ASSERT_EQ(message.size(), 3U);
    EXPECT_EQ(message[1].substr(0, 28), " NOT ENOUGH MEMORY FOR IA4: ");
    EXPECT_EQ(message[2], fixed_width(" ITS TABLE NODEP: 300 ELEMENTS", 60));
}

}  // namespace
