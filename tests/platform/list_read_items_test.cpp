// Free-format reads into the item kinds the programs use, from text held in
// memory and from channels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
