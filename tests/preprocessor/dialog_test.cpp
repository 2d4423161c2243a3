// The error dialog: the last lines of an output deck, cut to 60 characters,
// in MESSAGE.INP (front-end mode) or on the console (manual mode).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/io.h"
#include "preprocessor/dialog.h"
#include "tests/support/temp_run.h"

namespace {

using testsupport::lines_of;
using testsupport::read_file;

constexpr int kDeck = 6;

// Writes ten numbered lines, 70 characters long, to the output deck.
void write_deck_lines() {
    platform::open_channel(kDeck, "ZOT3IP.DAT", platform::OpenMode::New);
    for (int i = 1; i <= 10; ++i) platform::write_record(kDeck, "line " + std::to_string(i) + std::string(62, '='));
}

std::string shown_line(int i) {  // line i as the dialog shows it
    return ("line " + std::to_string(i) + std::string(62, '=')).substr(0, 60);
}

class DialogTest : public ::testing::TestWithParam<int> {};

TEST_P(DialogTest, FrontEndModeWritesCountAndEightLinesToMessageFile) {
    const int n = GetParam();
    testsupport::TempRun run;
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    write_deck_lines();
    kurvo::DODIALOG2(kDeck, n);
    // The deck stands after its last record again.
    platform::write_record(kDeck, "after");
    platform::close_channel(kDeck);

    const std::vector<std::string> message = lines_of(read_file(run.work() / "MESSAGE.INP"));
    ASSERT_EQ(message.size(), 9u);
    EXPECT_EQ(std::stoi(message[0]), n);
    for (int line = 1; line <= 8; ++line)
        EXPECT_EQ(message[line], line <= n ? shown_line(10 - n + line) : std::string(60, ' ')) << line;

    const std::vector<std::string> deck = lines_of(read_file(run.work() / "ZOT3IP.DAT"));
    ASSERT_EQ(deck.size(), 11u);
    EXPECT_EQ(deck[9].substr(0, 7), "line 10");
    EXPECT_EQ(deck[10], "after");
}

TEST_P(DialogTest, ManualModeShowsTheLinesAndReturnsWithoutInput) {
    const int n = GetParam();
    testsupport::TempRun run;
    run.write(run.data_dir() / "MANUAL.DAT", "1\n");
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    write_deck_lines();
    ::testing::internal::CaptureStdout();
    kurvo::DODIALOG2(kDeck, n);
    platform::close_all_channels();
    std::fflush(stdout);
    const std::string out = ::testing::internal::GetCapturedStdout();
    for (int line = 1; line <= n; ++line)
        EXPECT_NE(out.find(shown_line(10 - n + line)), std::string::npos) << out;
    EXPECT_EQ(out.find(shown_line(10 - n)), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(run.work() / "MESSAGE.INP"));
}

INSTANTIATE_TEST_SUITE_P(LineCounts, DialogTest, ::testing::Values(0, 2, 8),
                         [](const auto& info) { return std::to_string(info.param) + "Lines"; });

}  // namespace
