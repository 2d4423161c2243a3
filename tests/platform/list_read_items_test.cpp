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

// The bound on the values a file holds: its bytes and the r of every "r*",
// never below what free-format reads can take from it.
struct ValueBoundCase {
    const char* text;
    std::int64_t repeated;  // what the bound holds beyond the text's bytes
};

TEST(ListReadItems, ValueBoundCoversEveryValueAReadCanTake) {
    const ValueBoundCase cases[] = {
        {"1 2 3\n", 0},
        {"1,,3\n", 0},                  // a null value stands on its comma
        {",,,\n", 0},
        {"5*7 2*\n", 5 + 2},            // r copies and r nulls
        {"10*1\n3*\n", 10 + 3},
        {"TITLE 2*\n 1 2\n", 2},        // a digit run before '*' counts wherever it stands
        {"99999999999*1\n", 2147483648},  // beyond any repeat a read accepts
        {"", 0},
    };
    for (const ValueBoundCase& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TempRun run;
        run.write(run.work() / "VALUES.TXT", c.text);
        const std::int64_t bound = platform::free_format_value_bound("VALUES.TXT");
        EXPECT_EQ(bound, static_cast<std::int64_t>(std::string(c.text).size()) + c.repeated);
        // No read takes more integers than the bound from the text.
        if (bound > 1000) continue;
        const std::vector<std::string> records = testsupport::lines_of(c.text);
        std::vector<std::int32_t> values(static_cast<std::size_t>(bound) + 1);
        const platform::InItem items[] = {std::span<std::int32_t>(values)};
        EXPECT_NE(platform::try_read_list_text(records, items), IoStatus::Ok);
    }
    EXPECT_EQ(platform::free_format_value_bound("NO_SUCH_FILE.TXT"), -1);
}

// Files of several blocks, repeat counts across the blocks' edges included:
// the bound equals a plain count of the bytes and of every digit run before
// a star.
TEST(ListReadItems, ValueBoundReadsRepeatCountsAcrossBlocks) {
    constexpr std::int64_t kLimit = std::int64_t{2147483647} + 1;
    const auto plain_bound = [&](const std::string& text) {
        std::int64_t repeats = 0, digits = 0;
        bool in_digits = false;
        for (const char c : text) {
            if (c >= '0' && c <= '9') {
                digits = in_digits ? std::min(digits * 10 + (c - '0'), kLimit) : c - '0';
                in_digits = true;
                continue;
            }
            if (c == '*' && in_digits) repeats += digits;
            in_digits = false;
        }
        return static_cast<std::int64_t>(text.size()) + repeats;
    };
    const std::size_t block = std::size_t{1} << 20;
    std::vector<std::string> texts = {
        std::string(block - 2, ' ') + "12*5\n",          // a count split by the edge
        std::string(block - 2, ' ') + "12" + "*5\n",     // the star first in its block
        std::string(block, '9') + "*1\n",                 // a block of digits before the star
        "7" + std::string(2 * block - 1, '0') + "*\n",
    };
    std::string mixed;
    unsigned seed = 12345;
    for (std::size_t k = 0; k < 3 * block; ++k) {
        seed = seed * 1103515245u + 12345u;
        mixed += " 0123456789*,\n"[(seed >> 16) % 14];
    }
    texts.push_back(mixed);
    for (const std::string& text : texts) {
        testsupport::TempRun run;
        run.write(run.work() / "VALUES.TXT", text);
        EXPECT_EQ(platform::free_format_value_bound("VALUES.TXT"), plain_bound(text));
    }
}

}  // namespace
