// The console, the wall clock, the memory status and the beep.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/host.h"
#include "tests/support/temp_run.h"

namespace {

TEST(HostConsole, PauseReturnsAtOnceWhenInputIsClosed) {
    // In a child process stdin is reopened on /dev/null, and each pause must return at end of
    // input instead of waiting; exit 3 marks a failed reopen.
    EXPECT_EXIT(
        {
            if (std::freopen("/dev/null", "rb", stdin) == nullptr) std::exit(3);
            platform::console_pause();
            platform::console_pause();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(HostConsole, PromptReadsOneTypedLine) {
    testsupport::TempRun run;
    // The first line ends in CR LF; the prompt returns it without the carriage return, and the
    // empty string at end of input.
    const auto input = run.write("typed.txt", "Project.txt\r\nsecond\n");
    EXPECT_EXIT(
        {
            if (std::freopen(input.c_str(), "rb", stdin) == nullptr) std::exit(3);
            const std::string first = platform::console_prompt("Project file: ");
            const std::string second = platform::console_prompt("Again: ");
            const std::string third = platform::console_prompt("At end: ");
            std::fprintf(stderr, "[%s][%s][%s]\n", first.c_str(), second.c_str(), third.c_str());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "\\[Project.txt\\]\\[second\\]\\[\\]");
}

TEST(HostConsole, LinesAndPromptsOnStandardOutput) {
    testing::internal::CaptureStdout();
    platform::console_line(" Program is running ... ");
    // An empty line writes just the line end.
    platform::console_line("");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, " Program is running ... \n\n");
}

TEST(HostClock, RealClockInRangeAndSourceReplaceable) {
    const platform::WallClock now = platform::wall_clock();
    EXPECT_GE(now.hour, 0);
    EXPECT_LT(now.hour, 24);
    EXPECT_LT(now.minute, 60);
    // 61 leaves room for a leap second.
    EXPECT_LT(now.second, 61);
    EXPECT_GE(now.hundredths, 0);
    EXPECT_LT(now.hundredths, 100);
    // A replaced source is used as given; nullptr restores the real clock.
    platform::set_wall_clock_source([] { return platform::WallClock{23, 59, 59, 99}; });
    EXPECT_EQ(platform::wall_clock().hundredths, 99);
    platform::set_wall_clock_source(nullptr);
}

TEST(HostMemory, LinuxFiguresMappedOntoStatusFields) {
    platform::MemoryStatus status;
    std::uint32_t error = 99;
    // The real figures are checked only for consistency: available never above total, load at most
    // 100, pageable at least physical.
    ASSERT_TRUE(platform::memory_status(status, error));
    EXPECT_EQ(error, 0u);
    EXPECT_GT(status.total_physical, 0u);
    EXPECT_LE(status.available_physical, status.total_physical);
    EXPECT_LE(status.memory_load_percent, 100u);
    EXPECT_GE(status.total_pageable, status.total_physical);
    EXPECT_LE(status.available_pageable, status.total_pageable);
    EXPECT_GT(status.total_virtual, 0u);
    EXPECT_LE(status.available_virtual, status.total_virtual);
}

TEST(HostMemory, FailureCarriesAnErrorCode) {
    // A source that fails passes its false and error code through unchanged.
    platform::set_memory_status_source([](platform::MemoryStatus&, std::uint32_t& error) {
        error = 8;
        return false;
    });
    platform::MemoryStatus status;
    std::uint32_t error = 0;
    EXPECT_FALSE(platform::memory_status(status, error));
    EXPECT_EQ(error, 8u);
    platform::set_memory_status_source(nullptr);
}

TEST(HostBeep, SinkReceivesToneAndRealBeepIsSilentOffTerminal) {
    std::vector<int> heard;
    // The sink receives frequency and duration; nullptr restores the real beep.
    platform::set_beep_sink([&](int hz, int ms) { heard.insert(heard.end(), {hz, ms}); });
    platform::beep(100, 500);
    platform::set_beep_sink(nullptr);
    EXPECT_EQ(heard, (std::vector<int>{100, 500}));
    testing::internal::CaptureStdout();  // not a terminal: nothing written, no wait
    // With stdout captured it is not a terminal, so the real beep writes nothing and does not
    // wait.
    platform::beep(100, 500);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(HostArrays, RefusedAllocationGivesFailure) {
    std::vector<double> big;
    // 2 to the 62 doubles is 2 to the 65 bytes; the refusal gives false and an empty vector, not
    // an exception.
    EXPECT_FALSE(platform::try_allocate(big, std::size_t{1} << 62));
    EXPECT_TRUE(big.empty());
    EXPECT_TRUE(platform::try_allocate(big, 10));
    EXPECT_EQ(big.size(), 10u);
}

}  // namespace
