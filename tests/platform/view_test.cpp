/*
 * Checks that View1 and View2 index a vector's storage from 1, View2 column by column, and that
 * column() and span() follow the same layout.
 */
#include "platform/view.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(View, OneBasedAndColumnMajor) {
    std::vector<int> storage{1, 2, 3, 4, 5, 6};
    platform::View1<int> list(storage.data(), 6, "LIST");
    EXPECT_EQ(list(1), 1);
    EXPECT_EQ(list(6), 6);
    platform::View2<int> table(storage.data(), 2, 3, "IX");
    EXPECT_EQ(table(1, 1), 1);
    EXPECT_EQ(table(2, 1), 2);
    EXPECT_EQ(table(1, 3), 5);
    EXPECT_EQ(table.column(2)[1], 4);
    EXPECT_EQ(list.span(2, 4).size(), 3u);
}

}  // namespace
