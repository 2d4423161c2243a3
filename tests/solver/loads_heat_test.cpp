// Heat generation: the material window, the per-material sums in HLAT and the
// node shares.
#include <gtest/gtest.h>

#include <vector>

#include "solver/core/heat_generation.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"
#include "tests/solver/loads_tables.h"

namespace zolt {

using namespace edition3d;
namespace {

using loads_test::Table2;

// Element 1: a hexahedron on nodes 1..8, material 1, VOL 2.  Element 2: a
// wedge on nodes 1, 2, 3, 5, 6, 7, material 2, VOL 3.  Element 3: inactive,
// material 1.  Function 1 is 10 throughout, function 2 ramps 0 -> 100.
loads_test::HeatModel hexahedron_and_wedge() {
    return {Table2<std::int32_t>{9,
                                 {1, 2, 3, 4, 5, 6, 7, 8, 1,  //
                                  1, 2, 3, 0, 5, 6, 7, 0, 2,  //
                                  1, 2, 3, 4, 5, 6, 7, 8, 1},
                                 "IX"},
            {10, 10, 10, 10, 20, 20, 20, 20}};
}

TEST(HeatGen, OpenWindowsShareThePowerAndCountTheEnergy) {
    auto m = hexahedron_and_wedge();  // both windows 0, 0: always open
    m.run();
    // Material sums: volume and the volume-weighted mean of the element means.
    EXPECT_EQ(m.hlat(4, 1), 2.0);
    EXPECT_EQ(m.hlat(5, 1), 15.0);
    EXPECT_EQ(m.hlat(4, 2), 3.0);
    EXPECT_EQ(m.hlat(5, 2), 15.0);
    // Hexahedron: 0.125 x 2 x 10 to each node; wedge: the single-precision
    // sixth of 3 x 10 to each of its six nodes.
    const double wedge_share = 0.1666666716337204 * 3.0 * 10.0;
    EXPECT_EQ(m.Q.view()(4), 2.5);
    EXPECT_EQ(m.Q.view()(8), 2.5);
    EXPECT_EQ(m.Q.view()(1), 2.5 + wedge_share);
    EXPECT_EQ(m.Q.view()(7), 2.5 + wedge_share);
    EXPECT_EQ(m.hlat(6, 1), 2.0 * 10.0 * 0.5);
    EXPECT_EQ(m.hlat(6, 2), 3.0 * 10.0 * 0.5);
    // The energy is counted on every call.
    m.run();
    EXPECT_EQ(m.hlat(6, 1), 2.0 * 2.0 * 10.0 * 0.5);
}

TEST(HeatGen, WindowOnTheMaterialMeanTemperature) {
    struct Case {
        double low, high;
        bool open;
    };
    // The material mean is 15.
    const Case cases[] = {{10.0, 20.0, true}, {15.0, 15.0, true},  {10.0, 15.0, true},
                          {15.0, 30.0, true}, {15.5, 30.0, false}, {0.0, 14.9, false},
                          {0.0, 0.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.low << ".." << c.high);
        auto m = hexahedron_and_wedge();
        m.HLAT.view()(1, 1) = c.low;
        m.HLAT.view()(2, 1) = c.high;
        m.run();
        EXPECT_EQ(m.Q.view()(4), c.open ? 2.5 : 0.0);
        EXPECT_EQ(m.hlat(6, 1), c.open ? 10.0 : 0.0);
        EXPECT_EQ(m.hlat(5, 1), 15.0);  // a closed window still counts the volume and mean
    }
}

TEST(HeatGen, PrescribedNodesGetNothingAndTheEnergyStaysWhole) {
    auto m = hexahedron_and_wedge();
    m.ID.view()(4) = 1;
    m.run();
    EXPECT_EQ(m.Q.view()(4), 0.0);
    EXPECT_EQ(m.Q.view()(8), 2.5);
    EXPECT_EQ(m.hlat(6, 1), 10.0);
}

TEST(HeatGen, RateFollowsTheTimeFunction) {
    auto m = hexahedron_and_wedge();
    m.IH.values = {2, 2, 2};
    RUNCTL.TNOW = 25.0;  // function 2 = 25
    m.run();
    EXPECT_EQ(m.Q.view()(4), 0.125 * 2.0 * 25.0);
    EXPECT_EQ(RUNCTL.TFRAC, 0.25);
}

TEST(HeatGen, NoHeatElementsLeavesTheRecordAlone) {
    auto m = hexahedron_and_wedge();
    RUNCTL.NHEAT = 0;
    m.HLAT.values.assign(16, 7.0);
    m.TIF = Table2<double>(3, 0, "TIF");
    m.run();
    for (double v : m.HLAT.values) EXPECT_EQ(v, 7.0);
    for (double q : m.Q.values) EXPECT_EQ(q, 0.0);
}

TEST(HeatGen, MaterialWithoutActiveHeatElementsHasNoVolume) {
    auto m = hexahedron_and_wedge();
    m.states = {1, -1, -1};
    RUNCTL.NHEAT = 1;
    m.HLAT.view()(5, 2) = 99.0;
    m.run();
    EXPECT_EQ(m.hlat(4, 2), 0.0);
    EXPECT_EQ(m.hlat(5, 2), 0.0);
}

}  // namespace
}  // namespace zolt
