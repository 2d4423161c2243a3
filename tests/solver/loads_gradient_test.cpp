// Nodal gradients: conductivity times the gradient of a linear temperature
// field is exact at every node, summed per node with its element count.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "solver/core/element_geometry.h"
#include "solver/core/nodal_gradients.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"
#include "tests/solver/loads_tables.h"

namespace zolt {

using namespace edition3d;
namespace {

using loads_test::Table1;
using loads_test::Table2;

// The linear field 2x + 3y - z + 5.
double field(double x, double y, double z) { return 2.0 * x + 3.0 * y - z + 5.0; }

// Unit-cube corners in slot order: slot 1 at (1,1,1) ... slot 7 at (0,0,0).
constexpr double kCubeX[8] = {1, 0, 0, 1, 1, 0, 0, 1};
constexpr double kCubeY[8] = {1, 1, 0, 0, 1, 1, 0, 0};
constexpr double kCubeZ[8] = {1, 1, 1, 1, 0, 0, 0, 0};

// A model of nodes at given points and elements of eight slots each.
struct GradientModel {
    std::vector<double> x, y, z;
    Table1<double> T{{}, "T"};
    Table2<std::int32_t> IX{9, 0, "IX"};
    Table2<double> AGRAD{3, 0, "AGRAD"};

    int node(double px, double py, double pz) {
        for (std::size_t n = 0; n < x.size(); ++n) {
            if (x[n] == px && y[n] == py && z[n] == pz) return static_cast<int>(n) + 1;
        }
        x.push_back(px);
        y.push_back(py);
        z.push_back(pz);
        T.values.push_back(field(px, py, pz));
        return static_cast<int>(x.size());
    }
    // A unit cube with its slot-7 corner at (ox, oy, oz).
    void cube(double ox, double oy, double oz) {
        for (int s = 0; s < 8; ++s) IX.values.push_back(node(ox + kCubeX[s], oy + kCubeY[s], oz + kCubeZ[s]));
        IX.values.push_back(1);
    }
    void run(double COND) {
        AGRAD = Table2<double>(3, static_cast<std::int64_t>(x.size()), "AGRAD");
        for (int n = 1; n <= static_cast<int>(x.size()); ++n) NGRAD(n) = 0;
        auto ix = IX.view();
        for (int e = 1; e <= ix.cols(); ++e) {
            SlotValues XX, YY, ZZ;
            for (int s = 1; s <= 8; ++s) {
                if (ix(s, e) <= 0) continue;
                XX(s) = x[ix(s, e) - 1];
                YY(s) = y[ix(s, e) - 1];
                ZZ(s) = z[ix(s, e) - 1];
            }
            TEMP_GRAD(e, XX, YY, ZZ, element_shape(ix, e), ix, T.view(), COND, AGRAD.view());
        }
    }
};

TEST(TempGrad, UnitCubeGivesConductivityTimesGradientAtEveryNode) {
    GradientModel m;
    m.cube(0, 0, 0);
    m.run(4.0);
    for (int n = 1; n <= 8; ++n) {
        EXPECT_NEAR(m.AGRAD.view()(1, n), 8.0, 1e-12);
        EXPECT_NEAR(m.AGRAD.view()(2, n), 12.0, 1e-12);
        EXPECT_NEAR(m.AGRAD.view()(3, n), -4.0, 1e-12);
        EXPECT_EQ(NGRAD(n), 1);
    }
}

TEST(TempGrad, EightCubesAroundOneNodeCountEightTimes) {
    GradientModel m;
    for (int i = -1; i <= 0; ++i)
        for (int j = -1; j <= 0; ++j)
            for (int k = -1; k <= 0; ++k) m.cube(i, j, k);
    m.run(1.0);
    const int inner = m.node(0, 0, 0);
    EXPECT_EQ(NGRAD(inner), 8);
    EXPECT_NEAR(m.AGRAD.view()(1, inner), 16.0, 1e-12);
    EXPECT_NEAR(m.AGRAD.view()(2, inner), 24.0, 1e-12);
    EXPECT_NEAR(m.AGRAD.view()(3, inner), -8.0, 1e-12);
    EXPECT_EQ(NGRAD(m.node(1, 1, 1)), 1);
}

TEST(TempGrad, WedgeAddsToItsSixNodesOnly) {
    GradientModel m;
    // Slots 1, 2, 3 at (1,0,1), (0,1,1), (0,0,1); 5, 6, 7 the same at z = -1.
    const int n1 = m.node(1, 0, 1), n2 = m.node(0, 1, 1), n3 = m.node(0, 0, 1);
    const int n5 = m.node(1, 0, -1), n6 = m.node(0, 1, -1), n7 = m.node(0, 0, -1);
    m.IX.values = {n1, n2, n3, 0, n5, n6, n7, 0, 1};
    m.run(2.0);
    for (int n : {n1, n2, n3, n5, n6, n7}) {
        EXPECT_EQ(NGRAD(n), 1);
        EXPECT_NEAR(m.AGRAD.view()(1, n), 4.0, 1e-12);
        EXPECT_NEAR(m.AGRAD.view()(2, n), 6.0, 1e-12);
        EXPECT_NEAR(m.AGRAD.view()(3, n), -2.0, 1e-12);
    }
}

TEST(TempGrad, CountsBeyondWhatAByteHolds) {
    // A fan of 200 wedges around the z axis, all sharing the two axis nodes.
    GradientModel m;
    const int fans = 200;
    const int top_axis = m.node(0, 0, 1), bottom_axis = m.node(0, 0, 0);
    for (int w = 0; w < fans; ++w) {
        const double a0 = 2.0 * PI * w / fans, a1 = 2.0 * PI * (w + 1) / fans;
        const int t1 = m.node(std::cos(a0), std::sin(a0), 1), t2 = m.node(std::cos(a1), std::sin(a1), 1);
        const int b1 = m.node(std::cos(a0), std::sin(a0), 0), b2 = m.node(std::cos(a1), std::sin(a1), 0);
        const std::vector<std::int32_t> slots = {t1, t2, top_axis, 0, b1, b2, bottom_axis, 0, 1};
        m.IX.values.insert(m.IX.values.end(), slots.begin(), slots.end());
    }
    m.run(1.0);
    EXPECT_EQ(NGRAD(top_axis), fans);
    EXPECT_EQ(NGRAD(bottom_axis), fans);
    // The mean over the fan is the gradient itself.
    EXPECT_NEAR(m.AGRAD.view()(1, top_axis) / fans, 2.0, 1e-9);
    EXPECT_NEAR(m.AGRAD.view()(2, top_axis) / fans, 3.0, 1e-9);
    EXPECT_NEAR(m.AGRAD.view()(3, top_axis) / fans, -1.0, 1e-9);
}

TEST(TempGrad, NodeInTwoSlotsCountsTwice) {
    GradientModel m;
    m.cube(0, 0, 0);
    m.IX.values[3] = m.IX.values[2];  // slots 3 and 4 on one node
    m.run(1.0);
    EXPECT_EQ(NGRAD(m.IX.values[2]), 2);
    EXPECT_EQ(NGRAD(m.node(1, 0, 1)), 0);  // the node that left slot 4
}

}  // namespace
}  // namespace zolt
