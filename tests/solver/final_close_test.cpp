// A full disk at the solver's last closes: whichever file of a run cannot be
// completed (..\THPWD.DAT stays open to the program's end), the solver of
// either edition ends through the file layer's error path with status 1 in
// ZOLTMS.DAT and the file's fault in MESSAGE.INP, never with status 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "solver/edition2d/zoltt2w.h"
#include "solver/zoltt3w.h"
#include "tests/support/write_faults.h"

namespace {

struct FinalCloseCase {
    const char* example;
    std::vector<std::string> before;  // the programs that make the solver deck
    void (*road)();
};
void PrintTo(const FinalCloseCase& c, std::ostream* os) { *os << c.example; }

class SolverFinalClose : public ::testing::TestWithParam<FinalCloseCase> {};

TEST_P(SolverFinalClose, NoFileLeftIncompleteEndsWithStatusZero) {
    const FinalCloseCase& c = GetParam();
    testsupport::TempRun run;
    testsupport::set_up_example(run, c.example);
    testsupport::run_built_programs(run, c.before);
    testsupport::expect_no_success_with_a_file_cut(run, {c.road, run.data_dir() / "ZOLTMS.DAT"}, {"THPWD.DAT"});
}

INSTANTIATE_TEST_SUITE_P(
    Editions, SolverFinalClose,
    ::testing::Values(
        FinalCloseCase{"block", {"RzoltT3", "KurvoT3i"},
                       [] { zolt::edition3d::ZOLTT3W(zolt::edition3d::EDITION_3D, zolt::Capacity::Sized); }},
        FinalCloseCase{"wall", {"RzoltT2", "KurvoT2i"},
                       [] { zolt::edition2d::ZOLTT2W(zolt::edition2d::EDITION_2D, zolt::Capacity::Sized); }}),
    [](const auto& info) { return std::string(info.param.example); });

}  // namespace
