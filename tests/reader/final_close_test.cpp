// A full disk at the input reader's last closes: whichever file of a run
// cannot be completed, the reader of either edition ends through the file
// layer's error path with status 1 in RZOLT.DAT and the file's fault in
// MESSAGE.INP, never with status 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/edition2d/rzolt_t2.h"
#include "reader/reader_state.h"
#include "reader/rzolt_t3.h"
#include "tests/support/write_faults.h"

namespace {

struct FinalCloseCase {
    const char* example;
    void (*road)();
};
void PrintTo(const FinalCloseCase& c, std::ostream* os) { *os << c.example; }

class ReaderFinalClose : public ::testing::TestWithParam<FinalCloseCase> {};

TEST_P(ReaderFinalClose, NoFileLeftIncompleteEndsWithStatusZero) {
    const FinalCloseCase& c = GetParam();
    testsupport::TempRun run;
    testsupport::set_up_example(run, c.example);
    testsupport::expect_no_success_with_a_file_cut(run, {c.road, run.data_dir() / "RZOLT.DAT"}, {"PLOTI.DAT"});
}

INSTANTIATE_TEST_SUITE_P(
    Editions, ReaderFinalClose,
    ::testing::Values(FinalCloseCase{"block", [] { rzolt::edition3d::RZOLT_T3(rzolt::edition3d::EDITION_T3); }},
                      FinalCloseCase{"wall", [] { rzolt::edition2d::RZOLT_T2(rzolt::edition2d::EDITION_T2); }}),
    [](const auto& info) { return std::string(info.param.example); });

}  // namespace
