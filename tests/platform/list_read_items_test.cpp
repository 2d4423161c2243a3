// Free-format reads into the item kinds the programs use, from text held in
// memory and from channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/io.h"
#include "platform/view.h"
#include "tests/support/temp_run.h"

namespace {

using platform::IoStatus;

TEST(ListReadItems, ArraysAndViewsTakeOneValuePerElement) {
    std::vector<int> nodes(4, -1);
    std::vector<double> storage(3, 0.0);
    platform::View1<double> x(storage.data(), 3, "X");
    int count = 0;
    const std::string record = "3 1,2,3,4 0.5 1.5D0 2.5E0";
    ASSERT_EQ(platform::read_list_from(record, count, nodes, x), IoStatus::Ok);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(nodes, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(storage, (std::vector<double>{0.5, 1.5, 2.5}));
}

TEST(ListReadItems, UnboundedTextTakesTheWholeValue) {
    std::string name, quoted;
    int n = 0;
    ASSERT_EQ(platform::read_list_from("  ..\\Model_File.txt 'two words' 5", name, quoted, n), IoStatus::Ok);
    EXPECT_EQ(name, "..\\Model_File.txt");
    EXPECT_EQ(quoted, "two words");
    EXPECT_EQ(n, 5);
}

TEST(ListReadItems, RepeatedValueServesItemsOfAnyKind) {
    // "r*c" is r copies of c whatever the items are (gfortran alone insists
    // that the items share one kind).
    int i = 0;
    float a = 0;
    double d = 0;
    ASSERT_EQ(platform::read_list_from("3*5", i, a, d), IoStatus::Ok);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(a, 5.0f);
    EXPECT_EQ(d, 5.0);
}

TEST(ListReadItems, StatusesFromMemory) {
    int a = -1, b = -1;
    EXPECT_EQ(platform::read_list_from("1", a, b), IoStatus::End);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(platform::read_list_from("1 2.5", a, b), IoStatus::BadValue);
    EXPECT_EQ(platform::read_list_from("8 /", a, b), IoStatus::Ok);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, -1);
    const std::vector<std::string> records{"1", "", "2 3"};
    int c = 0;
    EXPECT_EQ(platform::try_read_list_text(records, std::vector<platform::InItem>{&a, &b, &c}), IoStatus::Ok);
    EXPECT_EQ(a + b + c, 6);
}

// Reads two values and then one more from the console, and reports them.
void read_from_console(const char* input) {
    if (std::freopen(input, "rb", stdin) == nullptr) std::exit(3);
    int a = 0;
    int b = 0;
    int c = 0;
    platform::read_list(platform::kConsole, a, b);
    const IoStatus end = platform::try_read_list(platform::kConsole, c);
    std::fprintf(stderr, "%d %d %d\n", a, b, end == IoStatus::End ? 1 : 0);
    std::exit(0);
}

TEST(ListReadItems, ConsoleReadsTakeTypedLines) {
    testsupport::TempRun run;
    const auto input = run.write("typed.txt", "1\n2 3\n");
    EXPECT_EXIT(read_from_console(input.c_str()), testing::ExitedWithCode(0), "1 2 1");
}

}  // namespace

namespace {

// The bound on the values the reads of a file's format can take: none from
// its leading text records, from every other record its bytes, its end and
// the r of every "r*" on it, but no more than the format's longest read.
struct ValueBoundCase {
    const char* text;
    int text_records;
    std::int64_t longest_read;
    std::int64_t bound;
};

// Reads of `n` values one after the other, each from a record of its own, as
// far as they go: the values they take.
std::int64_t values_taken_by_reads(const std::string& file, int text_records, int n) {
    constexpr int kUnit = 41;
    platform::open_channel(kUnit, file, platform::OpenMode::Old);
    std::string record;
    for (int k = 0; k < text_records; ++k) platform::try_read_record(kUnit, record);
    std::vector<double> values(static_cast<std::size_t>(n));
    std::int64_t taken = 0;
    for (int read = 0; read < 5000; ++read) {
        const platform::InItem items[] = {std::span<double>(values)};
        if (platform::try_read_list_items(kUnit, items) != IoStatus::Ok) break;
        taken += n;
    }
    platform::close_channel(kUnit);
    return taken;
}

TEST(ListReadItems, ValueBoundCoversEveryValueTheFormatsReadsCanTake) {
    const ValueBoundCase cases[] = {
        {"1 2 3\n", 0, 100, 5 + 1},
        {"1,,3\n", 0, 100, 4 + 1},      // a null value stands on its comma
        {",,,\n", 0, 100, 3 + 1},
        {"5*7 2*\n", 0, 100, 6 + 1 + 5 + 2},  // r copies and r nulls
        {"10*1\n3*\n", 0, 100, (4 + 1 + 10) + (2 + 1 + 3)},
        {"1 2", 0, 100, 3 + 1},          // a last record without its line end
        {"", 0, 100, 0},
        // A title holds no values, whatever it reads like.
        {"TITLE 2000000000*1\n 1 2\n", 1, 99990, 4 + 1},
        {"2000000000*1\n 1 2\n", 1, 99990, 4 + 1},
        {"Title\n2000000000*1\n 1 2\n", 2, 99990, 4 + 1},
        // A repeat stands for no more values than the longest read takes,
        // beyond any repeat a read accepts included.
        {"2000000000*1\n 1 2\n", 0, 99990, 99990 + (4 + 1)},
        {"99999999999*1\n", 0, std::int64_t{1} << 40, 13 + 1 + 2147483648},
        // A record gives its values to one read: a read of four drops the rest.
        {"1 2 3 4 5 6 7 8\n 9 10\n", 0, 4, 4 + 4},
        {"1 2 5000*3\n", 0, 7, 7},
    };
    for (const ValueBoundCase& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TempRun run;
        run.write(run.work() / "VALUES.TXT", c.text);
        const std::int64_t bound = platform::free_format_value_bound("VALUES.TXT", c.text_records, c.longest_read);
        EXPECT_EQ(bound, c.bound);
        // Reads of the format, as long as the longest one or of one value,
        // take no more.
        for (const std::int64_t n : {std::int64_t{1}, std::min<std::int64_t>(c.longest_read, 50)})
            EXPECT_LE(values_taken_by_reads("VALUES.TXT", c.text_records, static_cast<int>(n)), bound) << n;
    }
    EXPECT_EQ(platform::free_format_value_bound("NO_SUCH_FILE.TXT", 1, 100), -1);
}

// Files read in several blocks: a repeat count split by a block's edge and a
// record that runs over several blocks count as in one piece.
TEST(ListReadItems, ValueBoundReadsRecordsAcrossBlocks) {
    constexpr std::int64_t kBlock = std::int64_t{1} << 16;
    constexpr std::int64_t kLong = std::int64_t{1} << 40;
    const std::string spaces(static_cast<std::size_t>(kBlock - 2), ' ');
    struct Text {
        std::string text;
        std::int64_t bound;
    };
    const Text texts[] = {
        {spaces + "12*5\n", (kBlock - 2 + 4) + 1 + 12},
        {spaces + "  12*5\n", (kBlock + 4) + 1 + 12},
        {"7" + std::string(static_cast<std::size_t>(2 * kBlock - 1), '0') + "*\n", (2 * kBlock + 1) + 1 + 2147483648},
        {std::string(static_cast<std::size_t>(3 * kBlock), '1') + "\n1 2\n", (3 * kBlock + 1) + (3 + 1)},
    };
    for (const Text& t : texts) {
        testsupport::TempRun run;
        run.write(run.work() / "VALUES.TXT", t.text);
        EXPECT_EQ(platform::free_format_value_bound("VALUES.TXT", 0, kLong), t.bound);
    }
}

}  // namespace
