// The neighbour file: fixed-length records of raw 32-bit integers addressed
// by record number.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/io.h"
#include "tests/support/temp_run.h"

namespace {

TEST(IoDirect, RecordsReadBackAndNeverWrittenReadAsZeros) {
    testsupport::TempRun run;
    platform::open_direct(10, "BW.TMP", 100);
    std::vector<std::int32_t> record(100, 0), back(100, -1);
    for (int i = 0; i < 100; ++i) record[i] = 1000 + i;
    platform::write_direct(10, 3, record);
    const std::int32_t short_record[2] = {7, -8};
    platform::write_direct(10, 5, short_record);

    platform::read_direct(10, 3, back);
    EXPECT_EQ(back, record);
    platform::read_direct(10, 1, back);  // a gap before a written record
    EXPECT_EQ(back, std::vector<std::int32_t>(100, 0));
    platform::read_direct(10, 5, back);  // the rest of a short write is zeros
    EXPECT_EQ(back[0], 7);
    EXPECT_EQ(back[1], -8);
    EXPECT_EQ(back[2], 0);
    EXPECT_EQ(back[99], 0);
    platform::read_direct(10, 40, back);  // beyond the end of the file
    EXPECT_EQ(back, std::vector<std::int32_t>(100, 0));
    std::int32_t first[3] = {-1, -1, -1};  // part of a record
    platform::read_direct(10, 3, first);
    EXPECT_EQ(first[2], 1002);
    platform::close_channel(10);

    // Raw integers, 400 bytes a record, record n at byte 400 (n - 1).
    const std::string bytes = testsupport::read_file(run.work() / "BW.TMP");
    ASSERT_EQ(bytes.size(), 5u * 400u);
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + 2 * 400 + 4 * 7, 4);
    EXPECT_EQ(value, 1007);
}

TEST(IoDirect, ReopenKeepsRecordsAndRewritesInPlace) {
    testsupport::TempRun run;
    const std::int32_t a[4] = {1, 2, 3, 4};
    const std::int32_t b[4] = {5, 6, 7, 8};
    platform::open_direct(10, "BW.TMP", 4);
    platform::write_direct(10, 1, a);
    platform::write_direct(10, 2, a);
    platform::close_channel(10);
    platform::open_direct(10, "BW.TMP", 4);
    platform::write_direct(10, 1, b);
    std::int32_t back[4] = {};
    platform::read_direct(10, 2, back);
    EXPECT_EQ(back[3], 4);
    platform::read_direct(10, 1, back);
    EXPECT_EQ(back[0], 5);
    platform::close_channel(10, true);
    EXPECT_FALSE(std::filesystem::exists(run.work() / "BW.TMP"));
}

}  // namespace
