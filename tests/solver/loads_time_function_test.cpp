// The time-function lookup: row times, a jump, the ends of the table, a
// single row, a jump at the first row, and a time that is not a number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/host.h"
#include "platform/io.h"
#include "solver/core/time_functions.h"
#include "solver/run_data.h"
#include "tests/solver/loads_tables.h"
#include "tests/support/temp_run.h"

namespace zolt {

using namespace edition3d;
namespace {

using loads_test::Table2;

// Rows (time, function 1, function 2): a ramp with a jump at time 10.
Table2<double> jump_table() {
    return Table2<double>(3, {0.0, 0.0, 5.0,  //
                              10.0, 100.0, 5.0,  //
                              10.0, 200.0, 7.0,  //
                              20.0, 300.0, 9.0},
                          "TIF");
}

struct LookupCase {
    double TNOW;
    int function;
    double value;
    int J;
    double TFRAC;
};

TEST(TimeFunctionLookup, TableOfCases) {
    const LookupCase cases[] = {
        {0.0, 1, 0.0, 1, 0.0},        // the first row: interval 1-2, fraction 0
        {5.0, 1, 50.0, 1, 0.5},       // inside the first interval
        {10.0, 1, 100.0, 1, 1.0},     // at the jump: the value before it
        {10.0, 2, 5.0, 1, 1.0},
        {15.0, 1, 250.0, 3, 0.5},     // after the jump: the interval that begins at row 3
        {15.0, 2, 8.0, 3, 0.5},
        {20.0, 1, 300.0, 3, 1.0},     // the last row: the interval ending there
        {5.0, 0, 5.0, 1, 0.5},        // function 0 is the time itself
        {-3.0, 1, 0.0, 1, 0.0},       // before the table: the first row held
        {-3.0, 2, 5.0, 1, 0.0},
        {25.0, 1, 300.0, 4, 0.0},     // after the table: the last row held
        {1.0e30, 2, 9.0, 4, 0.0},
        {std::numeric_limits<double>::infinity(), 1, 300.0, 4, 0.0},
    };
    auto table = jump_table();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "TNOW " << c.TNOW << " function " << c.function);
        RUNCTL.TFRAC = -1.0;
        const TimeInterval interval = TIF_VALUE(table.view(), c.TNOW);
        EXPECT_EQ(interval.J, c.J);
        EXPECT_EQ(interval.TFRAC, c.TFRAC);
        EXPECT_EQ(RUNCTL.TFRAC, c.TFRAC);
        EXPECT_EQ(interval.value(c.function), c.value);
    }
}

TEST(TimeFunctionLookup, JustAfterAJumpTakesTheValueAfterIt) {
    auto table = jump_table();
    const TimeInterval interval = TIF_VALUE(table.view(), std::nextafter(10.0, 20.0));
    EXPECT_EQ(interval.J, 3);
    EXPECT_NEAR(interval.value(1), 200.0, 1e-9);
}

TEST(TimeFunctionLookup, SingleRowIsConstant) {
    Table2<double> table(2, {4.0, 42.0}, "TIF");
    for (double TNOW : {-1.0, 4.0, 1000.0}) {
        EXPECT_EQ(TIF_VALUE(table.view(), TNOW).value(1), 42.0);
    }
}

TEST(TimeFunctionLookup, JumpAtTheFirstRowGivesTheFirstValueNotANaN) {
    Table2<double> table(2, {0.0, 1.0, 0.0, 3.0, 10.0, 5.0}, "TIF");
    const TimeInterval at_start = TIF_VALUE(table.view(), 0.0);
    EXPECT_EQ(at_start.value(1), 1.0);
    EXPECT_EQ(at_start.TFRAC, 0.0);
    EXPECT_DOUBLE_EQ(TIF_VALUE(table.view(), 5.0).value(1), 4.0);
}

TEST(TimeFunctionLookup, LongTableIsWalkedFromRowOne) {
    // 1000 rows, value = 2 x time: every time between rows interpolates exactly.
    std::vector<double> rows;
    for (int r = 0; r < 1000; ++r) {
        rows.push_back(r);
        rows.push_back(2.0 * r);
    }
    Table2<double> table(2, rows, "TIF");
    EXPECT_EQ(TIF_VALUE(table.view(), 998.25).value(1), 1996.5);
    EXPECT_EQ(TIF_VALUE(table.view(), 998.25).J, 999);
}

TEST(TimeFunctionLookup, TimeThatIsNotANumberOrATableWithoutRowsEndsTheRun) {
    struct Case {
        double TNOW;
        int rows;
        std::string line;
    };
    const Case cases[] = {
        {std::nan(""), 4, " ERROR, TIME FOR THE TIME FUNCTIONS IS NOT A NUMBER"},
        {1.0, 0, " ERROR, THE TIME FUNCTION TABLE HAS NO ROWS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        testsupport::TempRun run;
        platform::set_exit_throws(true);
        auto table = jump_table();
        table.values.resize(static_cast<std::size_t>(3 * c.rows));
        EXPECT_THROW(TIF_VALUE(table.view(), c.TNOW), platform::ProgramExit);
        platform::set_exit_throws(false);
        platform::close_all_channels();
        EXPECT_NE(testsupport::read_file(run.work() / "ERROR.TMP").find(c.line), std::string::npos);
        const auto status = testsupport::lines_of(testsupport::read_file(run.data_dir() / "ZOLTMS.DAT"));
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0].substr(status[0].find_first_not_of(' ')), "1");
    }
}

}  // namespace
}  // namespace zolt
