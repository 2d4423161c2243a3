// A subscript outside its bounds stops the run through the error path with
// the array, the subscript's position and value, and the bound.
#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/view.h"

namespace {

struct SubscriptCase {
    int position;
    std::int64_t value, lower, upper;
    const char* message;
};

const SubscriptCase kSubscriptCases[] = {
    {1, 0, 1, 8, "Subscript 1 of array IX (value 0) is below its lower bound 1"},
    {2, 99991, 1, 99990, "Subscript 2 of array IX (value 99991) is above its upper bound 99990"},
};

TEST(HostSubscript, FaultNamesArrayPositionValueAndBound) {
    for (const SubscriptCase& c : kSubscriptCases) {
        int hook_runs = 0;
        platform::set_error_hook([&] { ++hook_runs; });
        platform::set_exit_throws(true);
        testing::internal::CaptureStderr();
        try {
            platform::subscript_fault("IX", c.position, c.value, c.lower, c.upper);
        } catch (const platform::ProgramExit& end) {
            EXPECT_EQ(end.status, 2);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        platform::set_exit_throws(false);
        platform::set_error_hook(nullptr);
        EXPECT_EQ(hook_runs, 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

}  // namespace
