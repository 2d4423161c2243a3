// A full disk at the preprocessor's last closes: whichever file of a run
// cannot be completed (the solver deck stays open to the end of pass 2, the
// mesh listing of a mesh-only run is its last file), the preprocessor of
// either edition ends through the file layer's error path with status 1 in
// KURVO.DAT and the file's fault in MESSAGE.INP, never with the status of a
// run that ended well (0, or 2 for the mesh listing only).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "preprocessor/edition.h"
#include "preprocessor/edition2d/main_program.h"
#include "preprocessor/main_program.h"
#include "tests/support/write_faults.h"

namespace {

struct FinalCloseCase {
    const char* name;
    const char* example;
    bool mesh_only;
    const char* reader;
    void (*road)();
    const char* last_closed;
};
void PrintTo(const FinalCloseCase& c, std::ostream* os) { *os << c.name; }

class PreprocessorFinalClose : public ::testing::TestWithParam<FinalCloseCase> {};

TEST_P(PreprocessorFinalClose, NoFileLeftIncompleteEndsWithItsStatus) {
    const FinalCloseCase& c = GetParam();
    testsupport::TempRun run;
    testsupport::set_up_example(run, c.example, c.mesh_only);
    testsupport::run_built_programs(run, {c.reader});
    testsupport::ProgramRun program{c.road, run.data_dir() / "KURVO.DAT"};
    if (c.mesh_only) program.exit_status = 1, program.status = 2;
    testsupport::expect_no_success_with_a_file_cut(run, program, {c.last_closed});
}

void kurvo_t3i() {
    kurvo::edition3d::KURVO_MAIN(kurvo::kBuildT3i);
    platform::stop_normally();
}
void kurvo_t2i() {
    kurvo::edition2d::KURVO_MAIN(kurvo::kBuildT2i);
    platform::stop_normally();
}

INSTANTIATE_TEST_SUITE_P(Editions, PreprocessorFinalClose,
                         ::testing::Values(FinalCloseCase{"Block", "block", false, "RzoltT3", kurvo_t3i, "ZOT3IP.DAT"},
                                           FinalCloseCase{"BlockMeshOnly", "block", true, "RzoltT3", kurvo_t3i, "PlotMesh.Mes"},
                                           FinalCloseCase{"Wall", "wall", false, "RzoltT2", kurvo_t2i, "ZOT2IP.DAT"},
                                           FinalCloseCase{"WallMeshOnly", "wall", true, "RzoltT2", kurvo_t2i, "PlotMesh.Mes"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
