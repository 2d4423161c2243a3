// The debug control card and the checkpoint trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io.h"
#include "preprocessor/debug.h"
#include "tests/support/temp_run.h"

namespace {

using testsupport::lines_of;
using testsupport::read_file;

// The last two cases put the field "2.0" at columns 130 to 132 and 129 to 131: the short cards
// show the card's end acts as a separator, but a field ending at column 132 has no room left for
// one, so only the "1" counts.
TEST(CardFields, CountsFieldsFollowedByASeparatorWithin132Columns) {
    struct Case {
        std::string card;
        // last_column is the 1-based column where the last counted field ends, or 0 when none
        // counts.
        int count, last_column;
    };
    const std::vector<Case> cases = {
        {"1 9.72", 2, 6},
        {"-2, 5.0", 2, 7},
        {" 0 0 1", 3, 6},
        {"", 0, 0},
        {"   ", 0, 0},
        {"1,,2,3,4 ", 4, 8},
        {"1" + std::string(128, ' ') + "2.0", 1, 1},   // the last field ends in column 132
        {"1" + std::string(127, ' ') + "2.0", 2, 131},
    };
    for (const Case& c : cases) {
        const kurvo::CardFields fields = kurvo::count_card_fields(c.card);
        EXPECT_EQ(fields.count, c.count) << '"' << c.card << '"';
        EXPECT_EQ(fields.last_column, c.last_column) << '"' << c.card << '"';
    }
}

// Checkpoints of a run with the card `card`; returns the trace lines.
std::vector<std::string> trace_of(const std::string& card, const std::vector<std::pair<float, int>>& checkpoints) {
    testsupport::TempRun run;
    run.write(run.data_dir() / "DEBUG" / "Kurvo_T3.dat", card + "\n");
    // Reads the control card from the data directory's DEBUG folder and opens the trace named by
    // the 3D edition.
    kurvo::OPEN_DEBUG_FILE(kurvo::kEdition3D);
    for (const auto& [pass, level] : checkpoints) kurvo::WDEBUG(pass, level);
    // Closing the channels lets the trace file be read back complete.
    platform::close_all_channels();
    // DEBUGP is global state, so it is reset here or the next run would inherit its level and open
    // trace.
    kurvo::DEBUGP = kurvo::DebugState{};
    return lines_of(read_file(run.work() / "Kurvo_T3.deb"));
}

TEST(Wdebug, StopValueIsComparedInSinglePrecision) {
    // 9.72 and 4.01 are not exact binary fractions: read from the card and
    // written as checkpoints they meet only in single precision.
    EXPECT_EQ(trace_of("2 9.72", {{9.0f, 1}, {9.71f, 2}, {9.72f, 2}, {9.73f, 2}, {9.0f, 1}}),
              (std::vector<std::string>{" Start Debugging ... ", " Pass   9.", " Pass   9.71", " Pass   9.72"}));
    EXPECT_EQ(trace_of("2, 4.01", {{4.0f, 1}, {4.01f, 2}, {3.0f, 1}}),
              (std::vector<std::string>{" Start Debugging ... ", " Pass   4.", " Pass   4.01"}));
}

// Card "1 9.72": the depth-2 checkpoints 0.1 and 9.72 are not written, and 9.72 at depth 2 does
// not end the trace, so pass 2 still appears.
TEST(Wdebug, LevelOneKeepsDepthTwoOutAndDoesNotCloseEarly) {
    EXPECT_EQ(trace_of("1 9.72", {{0.0f, 1}, {0.1f, 2}, {9.0f, 1}, {9.72f, 2}, {2.0f, 1}}),
              (std::vector<std::string>{" Start Debugging ... ", " Pass   0.", " Pass   9.", " Pass   2."}));
}

TEST(Wdebug, NoControlFileMeansNoTrace) {
    testsupport::TempRun run;
    kurvo::OPEN_DEBUG_FILE(kurvo::kEdition3D);
    kurvo::WDEBUG(1.0f, 1);
    EXPECT_EQ(kurvo::DEBUGP.level, 0);
    EXPECT_FALSE(kurvo::DEBUGP.trace_open);
    EXPECT_FALSE(std::filesystem::exists(run.work() / "Kurvo_T3.deb"));
}

// With level 0 no trace opens, so DEBUGP is reset by hand at the end.
TEST(Wdebug, ThirdValueKeepsTheNumbering) {
    testsupport::TempRun run;
    run.write(run.data_dir() / "DEBUG" / "Kurvo_T3.dat", "0 0 1\n");
    kurvo::OPEN_DEBUG_FILE(kurvo::kEdition3D);
    EXPECT_EQ(kurvo::DEBUGP.keep_numbering, 1);
    EXPECT_FALSE(kurvo::DEBUGP.trace_open);
    kurvo::DEBUGP = kurvo::DebugState{};
}

}  // namespace
