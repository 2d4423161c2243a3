// The 2D examples under examples/ through the example-run test of
// example_runs_test.cpp: `zolt` takes the edition from the project file's
// mark and runs the three 2D programs.
#include <gtest/gtest.h>

#include <string>

#include "tests/frontend/zolt_run.h"

namespace {

using zoltrun::ExampleCase;
using zoltrun::ExampleRun;

INSTANTIATE_TEST_SUITE_P(
    Examples2D, ExampleRun,
    ::testing::Values(
        // The wall's heating layer may rise above the room air: its bound is
        // what its 100 W/m2 could hold against the room alone (20 C + 100 W/m2
        // x (1/8 + 0.02/1.8) m2 K/W); the sky at -20 C is the lowest.
        ExampleCase{"wall", "2d", {"ELTEMP.DAT", "CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT", "THPWD.DAT"}, -20.0, 33.7, "a plane section"},
        // The frost example's long flat elements beyond the store (2 m wide,
        // 0.1 m deep) carry the cold sideways with an overshoot of a few
        // hundredths of a degree above the ground's 5 C, as bilinear elements
        // of such proportions do.
        ExampleCase{"frost", "2d", {"CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT", "Phase_Change_Info.out"}, -15.0, 5.05, "an axisymmetric section"}),
    [](const ::testing::TestParamInfo<ExampleCase>& info) { return std::string(info.param.name); });

}  // namespace
