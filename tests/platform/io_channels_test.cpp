// Record files by channel: how reads, writes, backspace and rewind move
// through a file, checked on the file's bytes afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "tests/support/temp_run.h"

namespace {

using platform::IoStatus;
using platform::OpenMode;

// One case: a file as it stands before the open (absent when null), the open
// mode, the operations in order and what they must give.  Operations, blank
// separated: "r" reads a record (logged), "w:T" writes record T, "b"
// backspaces, "R" rewinds, "e" expects the end of the file.
struct ChannelCase {
    const char* name;
    const char* before;  // nullptr: no file
    OpenMode mode;
    const char* operations;
    const char* reads;   // the records read, joined by '|'
    const char* after;   // the file's bytes after closing
};

// Each case runs in a fresh TempRun on channel 12. For example, "r w:X" on "a\nb\nc\n" reads "a",
// and the write then cuts the file after the record it writes, leaving "a\nX\n".
const ChannelCase kChannelCases[] = {
    {"unknown_keeps_content_without_writes", "a\nb\nc\n", OpenMode::Unknown, "r r", "a|b", "a\nb\nc\n"},
    {"unknown_first_write_truncates_after_record", "a\nb\nc\n", OpenMode::Unknown, "r w:X", "a", "a\nX\n"},
    {"unknown_write_at_start_replaces_all", "a\nb\n", OpenMode::Unknown, "w:1", "", "1\n"},
    {"unknown_creates_absent_file", nullptr, OpenMode::Unknown, "w:1 w:2", "", "1\n2\n"},
    {"new_replaces_existing", "old\nold\n", OpenMode::New, "w:1", "", "1\n"},
    {"append_writes_after_existing", "a\n", OpenMode::Append, "w:b e", "", "a\nb\n"},
    // A last record without its line end stays a record of its own.
    {"append_to_unterminated_last_line", "a", OpenMode::Append, "w:b", "", "a\nb\n"},
    {"write_after_unterminated_last_line", "a\nb", OpenMode::Unknown, "r r w:c", "a|b", "a\nb\nc\n"},
    {"rewrite_before_unterminated_last_line", "a\nb", OpenMode::Unknown, "r w:c", "a", "a\nc\n"},
    {"written_file_read_back_after_backspaces", nullptr, OpenMode::New, "w:1 w:2 w:3 b b r r e", "2|3",
     "1\n2\n3\n"},
    {"backspace_then_write_replaces_last_record", nullptr, OpenMode::New, "w:1 w:2 b w:9", "", "1\n9\n"},
    {"rewind_then_write_after_one_read", nullptr, OpenMode::New, "w:1 w:2 w:3 R r w:X", "1", "1\nX\n"},
    {"reread_after_backspace", "a\nb\n", OpenMode::Old, "r b r r", "a|a|b", "a\nb\n"},
    {"backspace_at_start_stays", "a\n", OpenMode::Old, "b r", "a", "a\n"},
    // After the end of the file one backspace returns to the end, a second to the last record.
    {"end_then_backspace", "a\nb\n", OpenMode::Old, "r r e b e b b r", "a|b|b", "a\nb\n"},
    {"reading_past_end_stays_at_end", "a\n", OpenMode::Old, "r e e", "a", "a\n"},
    {"crlf_line_ends", "a\r\nb\r\n", OpenMode::Old, "r r e", "a|b", "a\r\nb\r\n"},
    {"unterminated_last_line", "a\nb", OpenMode::Old, "r r e b b r", "a|b|b", "a\nb"},
    {"empty_records", "\n\nx\n", OpenMode::Old, "r r r b b r", "||x|", "\n\nx\n"},
    {"write_after_end_of_file", "a\n", OpenMode::Old, "r e w:b", "a", "a\nb\n"},
};

// Lets gtest show a failing case by its name instead of printing its raw fields.
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class ChannelCases : public testing::TestWithParam<ChannelCase> {};

// The operations run in order; a failed ASSERT returns from the test at once, so the remaining
// operations, the close and both final checks are skipped for that case.
TEST_P(ChannelCases, ReadsAndFileMatch) {
    const ChannelCase& c = GetParam();
    // DATA.DAT is a relative name that resolves inside run.work(), which is where the last check
    // reads it back.
    testsupport::TempRun run;
    // With no before text the file is absent when the channel opens, which the Unknown and New
    // cases that create files rely on.
    if (c.before != nullptr) run.write("DATA.DAT", c.before);
    platform::open_channel(12, "DATA.DAT", c.mode);
    std::istringstream ops(c.operations);
    std::string op, reads;
    bool first = true;
    // Tokens are split on whitespace, so a record written by "w:" can hold no blank.
    while (ops >> op) {
        // Tags every failure raised in this pass of the loop with the operation being run.
        SCOPED_TRACE(op);
        std::string record;
        if (op == "r") {
            ASSERT_EQ(platform::try_read_record(12, record), IoStatus::Ok);
            // A '|' goes only between reads, so the four reads of "", "", "x" and "" in
            // empty_records give "||x|".
            reads += (first ? "" : "|") + record;
            first = false;
        } else if (op == "e") {
            ASSERT_EQ(platform::try_read_record(12, record), IoStatus::End);
        } else if (op == "b") {
            platform::backspace_channel(12);
        } else if (op == "R") {
            platform::rewind_channel(12);
        } else {
            // Any other token must begin with "w:"; what follows, possibly empty, is written as
            // the record.
            ASSERT_EQ(op.substr(0, 2), "w:");
            platform::write_record(12, op.substr(2));
        }
    }
    // The file's bytes are compared only after the channel is closed.
    platform::close_channel(12);
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(testsupport::read_file(run.work() / "DATA.DAT"), c.after);
}

// Each instance is named after its case, so every name in kChannelCases must be unique and usable
// as a gtest name.
INSTANTIATE_TEST_SUITE_P(Io, ChannelCases, testing::ValuesIn(kChannelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Passing true to close_channel removes the file as well as closing the channel; channel_name
// gives back the name exactly as it was opened.
TEST(IoChannels, CloseWithDeleteRemovesFile) {
    testsupport::TempRun run;
    platform::open_channel(3, "SCRATCH.TMP", OpenMode::New);
    platform::write_record(3, "x");
    EXPECT_TRUE(platform::channel_open(3));
    EXPECT_EQ(platform::channel_name(3), "SCRATCH.TMP");
    platform::close_channel(3, true);
    EXPECT_FALSE(platform::channel_open(3));
    EXPECT_FALSE(std::filesystem::exists(run.work() / "SCRATCH.TMP"));
}

// Opening channel 7 again closes FIRST.DAT with its record kept, and close_all_channels then
// closes SECOND.DAT.
TEST(IoChannels, ReopeningAChannelClosesTheFirstFile) {
    testsupport::TempRun run;
    platform::open_channel(7, "FIRST.DAT", OpenMode::New);
    platform::write_record(7, "first");
    platform::open_channel(7, "SECOND.DAT", OpenMode::New);
    platform::write_record(7, "second");
    platform::close_all_channels();
    EXPECT_EQ(testsupport::read_file(run.work() / "FIRST.DAT"), "first\n");
    EXPECT_EQ(testsupport::read_file(run.work() / "SECOND.DAT"), "second\n");
}

// "..\\" resolves to run.project(), the folder above the working one, and the fixed absolute path
// resolves to run.data_dir(); only the existence of ZOLTMS.DAT is checked.
TEST(IoChannels, ParentAndHomePathsOpenWhereTheyPoint) {
    testsupport::TempRun run;
    platform::open_channel(8, "..\\ELTEMP.DAT", OpenMode::New);
    platform::write_record(8, "result");
    platform::open_channel(9, "C:\\ZOLT\\QV\\QVDATA\\ZOLTMS.DAT", OpenMode::New);
    platform::write_list(9, 0);
    platform::close_all_channels();
    EXPECT_EQ(testsupport::read_file(run.project() / "ELTEMP.DAT"), "result\n");
    EXPECT_TRUE(std::filesystem::exists(run.data_dir() / "ZOLTMS.DAT"));
}

// An Old open of a missing file through try_open_channel returns false and leaves the channel
// closed.
TEST(IoChannels, TryOpenOfMissingFileReportsFailure) {
    testsupport::TempRun run;
    EXPECT_FALSE(platform::try_open_channel(4, "ABSENT.DAT", OpenMode::Old));
    EXPECT_FALSE(platform::channel_open(4));
}

TEST(IoChannels, LongRecordsAndManyRecordsBackspaceAcrossBuffers) {
    testsupport::TempRun run;
    const std::string long_record(200000, 'L');
    // Starts from the long record plus its '\n' and "last\n" (4 + 1); the loop then adds each
    // short record plus one byte for its line end.
    std::uintmax_t bytes = long_record.size() + 1 + 5;
    platform::open_channel(20, "BIG.DAT", OpenMode::New);
    for (int i = 0; i < 50000; ++i) {
        const std::string record = "record " + std::to_string(i);
        platform::write_record(20, record);
        bytes += record.size() + 1;
    }
    platform::write_record(20, long_record);
    platform::write_record(20, "last");
    // Three backspaces from after "last" step back over "last", the 200000-byte record and "record
    // 49999", so the next read gives "record 49999".
    platform::backspace_channel(20);
    platform::backspace_channel(20);
    platform::backspace_channel(20);
    std::string record;
    ASSERT_EQ(platform::try_read_record(20, record), IoStatus::Ok);
    EXPECT_EQ(record, "record 49999");
    ASSERT_EQ(platform::try_read_record(20, record), IoStatus::Ok);
    EXPECT_EQ(record, long_record);
    // A backspace over the long record followed by a read must recover all of its 200000 bytes.
    platform::backspace_channel(20);
    ASSERT_EQ(platform::try_read_record(20, record), IoStatus::Ok);
    EXPECT_EQ(record.size(), long_record.size());
    // Rewinding goes back to the very first record written.
    platform::rewind_channel(20);
    ASSERT_EQ(platform::try_read_record(20, record), IoStatus::Ok);
    EXPECT_EQ(record, "record 0");
    platform::close_channel(20);
    // None of the reads, backspaces or the rewind change the file, so its size must equal the sum
    // built up in bytes.
    EXPECT_EQ(std::filesystem::file_size(run.work() / "BIG.DAT"), bytes);
}

TEST(IoChannels, FreeFormatReadsSpanRecordsAndDropTheRest) {
    testsupport::TempRun run;
    run.write("DECK.DAT", "1 2\n3 4 5\n6\n\n7\n");
    platform::open_channel(5, "DECK.DAT", OpenMode::Old);
    int a = 0, b = 0, c = 0, d = 0;
    // A list read draws values from as many records as it needs and then drops what is left of the
    // last record it touched.
    platform::read_list(5, a, b, c);  // takes 3 from the second record, drops 4 5
    platform::read_list(5, d);
    // The weighted sum 1 + 2*10 + 3*100 = 321 checks that each value landed in its own item, in
    // order.
    EXPECT_EQ(a + b * 10 + c * 100, 321);
    EXPECT_EQ(d, 6);
    platform::read_list(5);  // a read of nothing passes over one record (the empty one)
    platform::read_list(5, d);
    EXPECT_EQ(d, 7);
    // With 7 taken from the last record, nothing remains, so the next read reports End.
    EXPECT_EQ(platform::try_read_list(5, d), IoStatus::End);
}

// Both records written on channel 992 must be readable through channel 66 while 992 is still open;
// channel numbers above 99 are accepted.
TEST(IoChannels, FileWrittenOnOneChannelReadsCompleteOnAnother) {
    testsupport::TempRun run;
    platform::open_channel(992, "ERROR.TMP", OpenMode::New);
    platform::write_record(992, "first line");
    platform::write_record(992, "second line");
    platform::open_channel(66, "ERROR.TMP", OpenMode::Old);
    std::string record;
    ASSERT_EQ(platform::try_read_record(66, record), IoStatus::Ok);
    ASSERT_EQ(platform::try_read_record(66, record), IoStatus::Ok);
    EXPECT_EQ(record, "second line");
    platform::close_all_channels();
}

}  // namespace
