// Convection, radiation and heat flux on element faces: the face geometry
// (local coordinates, shape functions, the face integral) and the terms of
// FLOW_CONV on the faces of a unit cube and of a wedge.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "solver/core/boundary_faces.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"
#include "tests/solver/loads_tables.h"

namespace zolt {

using namespace edition3d;
namespace {

using loads_test::Table1;
using loads_test::Table2;

// Tolerance of integrals made with the single-precision Gauss points.
constexpr double kRule = 2e-7;

double total(const FaceMatrix& ENN) {
    double sum = 0.0;
    for (const auto& row : ENN) sum += std::accumulate(row.begin(), row.end(), 0.0);
    return sum;
}

// ENN of a face given by its corner coordinates.
bool face_integral(const std::vector<std::array<double, 3>>& corners, FaceMatrix& ENN) {
    FaceValues XX{}, YY{}, ZZ{}, XXX{}, YYY{};
    for (std::size_t k = 0; k < corners.size(); ++k) {
        XX[k] = corners[k][0];
        YY[k] = corners[k][1];
        ZZ[k] = corners[k][2];
    }
    const int NUMNODES = static_cast<int>(corners.size());
    if (!LOCALCD(XX, YY, ZZ, XXX, YYY, NUMNODES)) return false;
    ENNMX(XXX, YYY, ENN, NUMNODES);
    return true;
}

TEST(FaceGeometry, VectorHelpers) {
    Direction u{}, v{}, n{};
    SVECTOR(u, 1.0, 1.0, 1.0, 4.0, 5.0, 1.0);
    EXPECT_EQ(u, (Direction{0.6, 0.8, 0.0, 5.0}));
    SVECTOR(v, 0.0, 0.0, 0.0, 0.0, 0.0, 2.0);
    SCROSS(u, v, n);
    EXPECT_DOUBLE_EQ(n[0], 0.8);
    EXPECT_DOUBLE_EQ(n[1], -0.6);
    EXPECT_DOUBLE_EQ(n[3], 1.0);
    EXPECT_DOUBLE_EQ(SDOT(u, Direction{1.0, 1.0, 0.0, 0.0}, 2.0), 2.8);
    // Coincident points and parallel vectors give zero vectors, never NaN.
    SVECTOR(v, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0);
    EXPECT_EQ(v, (Direction{0.0, 0.0, 0.0, 0.0}));
    SCROSS(u, u, n);
    EXPECT_EQ(n, (Direction{0.0, 0.0, 0.0, 0.0}));
}

TEST(FaceGeometry, UnitSquareIntegratesTheConsistentMatrix) {
    // A unit square in a tilted plane: corners in the order of a face row.
    FaceMatrix ENN{};
    ASSERT_TRUE(face_integral({{1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}}, ENN));
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(ENN[k][k], 1.0 / 9.0, kRule);
        EXPECT_NEAR(ENN[k][(k + 1) % 4], 1.0 / 18.0, kRule);  // along an edge
        EXPECT_NEAR(ENN[k][(k + 2) % 4], 1.0 / 36.0, kRule);  // across the diagonal
    }
    EXPECT_NEAR(total(ENN), 1.0, kRule);

    // The same square standing in the plane x + z = 1, scaled: the area counts.
    ASSERT_TRUE(face_integral({{0, 2, 1}, {0, 0, 1}, {1, 0, 0}, {1, 2, 0}}, ENN));
    EXPECT_NEAR(total(ENN), 2.0 * std::sqrt(2.0), 4 * kRule);
}

TEST(FaceGeometry, TriangleIntegratesTheConsistentMatrix) {
    FaceMatrix ENN{};
    ASSERT_TRUE(face_integral({{0, 0, 0}, {3, 0, 0}, {0, 0, 4}}, ENN));  // area 6
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(ENN[k][j], k == j ? 1.0 : 0.5, 6 * kRule);
    }
    EXPECT_EQ(ENN[3], (std::array<double, 4>{0, 0, 0, 0}));
}

TEST(FaceGeometry, StraightAngleAtTheOriginCornerStillHasItsArea) {
    // Corner 3 lies on the line from corner 4 to corner 2: a triangle of area
    // 2 described by four corners.
    FaceMatrix ENN{};
    ASSERT_TRUE(face_integral({{0, 2, 0}, {-2, 0, 0}, {0, 0, 0}, {2, 0, 0}}, ENN));
    EXPECT_NEAR(total(ENN), 4.0, 4 * kRule);
}

TEST(FaceGeometry, FaceWithoutAreaIsRefused) {
    FaceMatrix ENN{};
    EXPECT_FALSE(face_integral({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, ENN));
    EXPECT_FALSE(face_integral({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, ENN));
}

// One unit cube (slot 1 at (1,1,1) ... slot 7 at (0,0,0)) and, beside it, a
// wedge; faces listed in CVBS.
struct FaceModel {
    Table1<double> X{{1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0}, "X"};
    Table1<double> Y{{1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0}, "Y"};
    Table1<double> Z{{1, 1, 1, 1, 0, 0, 0, 0, 3, 3, 3}, "Z"};
    Table1<double> T{std::vector<double>(11, 0.0), "T"};
    Table1<double> Q{std::vector<double>(11, 0.0), "Q"};
    loads_test::BandTable A{11, 8};
    // Element 1 the cube; element 2 a wedge on nodes 9, 10, 11 (t = 1) and
    // 5, 6, 7 (t = -1); element 3 inactive.
    Table2<std::int32_t> IX{9, {1, 2, 3, 4, 5, 6, 7, 8, 1,  //
                                9, 10, 11, 0, 1, 2, 3, 0, 1,  //
                                1, 2, 3, 4, 5, 6, 7, 8, 1},
                            "IX"};
    // Rows (time, f1, f2): f1 = 1 throughout, f2 = 20 throughout.
    Table2<double> TIF{3, {0.0, 1.0, 20.0, 100.0, 1.0, 20.0}, "TIF"};
    Table2<double> CVBS{8, 0, "CVBS"};
    std::array<std::int8_t, 3> states{1, 1, -1};
    platform::View1<std::int8_t> fixed_states = NELTP;  // the program's table, restored at the end

    FaceModel() {
        RUNCTL = RunControl{};
        RUNCTL.TNOW = 1.0;
        RUNCTL.IFORM = 1;
        NELTP = platform::View1<std::int8_t>(states.data(), 3, "NELTP");
    }
    ~FaceModel() { NELTP = fixed_states; }
    void rows(std::vector<std::vector<double>> r) {
        CVBS.values.clear();
        for (const auto& row : r) CVBS.values.insert(CVBS.values.end(), row.begin(), row.end());
        RUNCTL.NCONV = static_cast<std::int32_t>(r.size());
    }
    void run() {
        FLOW_CONV({A.view(), Q.view(), T.view(), CVBS.view(), TIF.view(), X.view(), Y.view(), Z.view(), IX.view()});
    }
    double q_total() const { return std::accumulate(Q.values.begin(), Q.values.end(), 0.0); }
};

TEST(FlowConv, ConvectionOnAUnitSquareFace) {
    FaceModel m;
    m.rows({{1, 5, 1, 1, 2, 1.0, 1.0, 0.0}});  // face 5: slots 1, 2, 3, 4; h 1, ambient 20
    m.run();
    for (int n = 1; n <= 4; ++n) EXPECT_NEAR(m.Q.view()(n), 5.0, 20 * kRule);
    for (int n = 5; n <= 11; ++n) EXPECT_EQ(m.Q.view()(n), 0.0);
    auto A = m.A.view();
    EXPECT_NEAR(A(1, 1), 1.0 / 9.0, kRule);
    EXPECT_NEAR(A(1, 2), 1.0 / 18.0, kRule);  // nodes 1 and 2 share an edge
    EXPECT_NEAR(A(1, 3), 1.0 / 36.0, kRule);  // nodes 1 and 3 across the diagonal
    EXPECT_NEAR(A(3, 2), 1.0 / 18.0, kRule);
    EXPECT_EQ(A(4, 2), 0.0);  // node 5 is not on the face
}

TEST(FlowConv, HeatFluxAddsOnlyToTheLoad) {
    FaceModel m;
    m.rows({{1, 1, 0, 1, 2, 7.0, 1.0, 0.0}});  // face 1: slots 5, 6, 2, 1; flux 7
    m.run();
    EXPECT_NEAR(m.q_total(), 7.0, 10 * kRule);
    for (int n : {1, 2, 5, 6}) EXPECT_NEAR(m.Q.view()(n), 1.75, 10 * kRule);
    for (double a : m.A.values) EXPECT_EQ(a, 0.0);
}

TEST(FlowConv, RadiationIsLinearisedAboutTheFaceTemperature) {
    FaceModel m;
    m.TIF.values = {0.0, 1.0, 0.0, 100.0, 1.0, 0.0};  // ambient 0
    m.rows({{1, 5, -1, 1, 2, 2.0, 1.0, 0.0}});         // coefficient 2
    m.run();
    const double H = 2.0 * (273.0 * 273.0 + 273.0 * 273.0) * 546.0;
    EXPECT_EQ(H, 81385668.0 * 2.0);
    EXPECT_EQ(m.q_total(), 0.0);
    EXPECT_NEAR(m.A.view()(1, 1), H / 9.0, H * kRule);

    // Face temperature 27 and ambient 127: H from the Kelvin values, the load
    // from the ambient temperature on the model's own scale.
    FaceModel hot;
    hot.TIF.values = {0.0, 1.0, 127.0, 100.0, 1.0, 127.0};
    for (int n = 1; n <= 4; ++n) hot.T.view()(n) = 27.0;
    hot.rows({{1, 5, -1, 1, 2, 1.0e-8, 1.0, 0.0}});
    hot.run();
    const double Hhot = 1.0e-8 * (400.0 * 400.0 + 300.0 * 300.0) * 700.0;
    EXPECT_NEAR(hot.q_total(), Hhot * 127.0, Hhot * 127.0 * 10 * kRule);
}

TEST(FlowConv, LoadFollowsTheTimeFunctions) {
    FaceModel m;
    m.TIF.values = {0.0, 0.0, 0.0, 10.0, 4.0, 50.0};
    RUNCTL.TNOW = 5.0;  // h = 2 x 2, ambient 25 x 0.5
    m.rows({{1, 5, 1, 1, 2, 2.0, 0.5, 0.0}});
    m.run();
    EXPECT_NEAR(m.q_total(), 4.0 * 12.5, 50 * kRule);
    EXPECT_EQ(RUNCTL.TFRAC, 0.5);
}

TEST(FlowConv, FunctionZeroIsTheTime) {
    FaceModel m;
    RUNCTL.TNOW = 30.0;
    m.rows({{1, 5, 0, 0, 0, 1.0, 1.0, 0.0}});  // flux = TNOW
    m.run();
    EXPECT_NEAR(m.q_total(), 30.0, 30 * kRule);
}

TEST(FlowConv, WedgeFacesAreTrianglesAndFaceFourIsNone) {
    FaceModel m;
    m.rows({{2, 5, 0, 1, 2, 6.0, 1.0, 0.0},    // slots 1, 2, 3: nodes 9, 10, 11, area 0.5
            {2, 4, 0, 1, 2, 100.0, 1.0, 0.0}}); // no face: skipped
    m.run();
    for (int n : {9, 10, 11}) EXPECT_NEAR(m.Q.view()(n), 1.0, 10 * kRule);
    EXPECT_NEAR(m.q_total(), 3.0, 10 * kRule);
}

TEST(FlowConv, RowsThatNameNoUsableFaceAreSkipped) {
    FaceModel m;
    m.rows({{3, 5, 0, 1, 2, 1.0, 1.0, 0.0},    // inactive element
            {1, 7, 0, 1, 2, 1.0, 1.0, 0.0},    // face 7
            {1, 0.5, 0, 1, 2, 1.0, 1.0, 0.0}}); // face 0.5 truncates to 0
    m.run();
    EXPECT_EQ(m.q_total(), 0.0);

    FaceModel no_material;
    no_material.IX.values[8] = 0;
    no_material.rows({{1, 5, 0, 1, 2, 1.0, 1.0, 0.0}});
    no_material.run();
    EXPECT_EQ(no_material.q_total(), 0.0);
}

TEST(FlowConv, FieldsAreTruncatedTowardZero) {
    FaceModel m;
    // Type -0.5 makes a heat-flux row, face 5.9 is face 5, element 1.7 is 1.
    m.rows({{1.7, 5.9, -0.5, 1.2, 2.0, 3.0, 1.0, 0.0}});
    m.run();
    EXPECT_NEAR(m.q_total(), 3.0, 10 * kRule);
    for (double a : m.A.values) EXPECT_EQ(a, 0.0);
}

TEST(FlowConv, ReusingPassAddsOnlyTheLoad) {
    FaceModel m;
    RUNCTL.IFORM = 0;
    m.rows({{1, 5, 1, 1, 2, 1.0, 1.0, 0.0}});
    m.run();
    EXPECT_NEAR(m.q_total(), 20.0, 100 * kRule);
    for (double a : m.A.values) EXPECT_EQ(a, 0.0);
}

TEST(FlowConv, NoRowsLeaveEverything) {
    FaceModel m;
    m.TIF = Table2<double>(3, 0, "TIF");
    RUNCTL.TFRAC = 0.25;
    m.rows({});
    m.run();
    EXPECT_EQ(m.q_total(), 0.0);
    EXPECT_EQ(RUNCTL.TFRAC, 0.25);
}

TEST(FlowConv, CollapsedFaceIsIntegratedAsItsTriangle) {
    // The cube with slots 3 and 4 on one node (node 3): face 5 (slots 1, 2,
    // 3, 4) is the triangle of nodes 1, 2, 3 with area 0.5.
    FaceModel m;
    m.IX.values[3] = 3;
    m.rows({{1, 5, 1, 1, 2, 1.0, 1.0, 0.0}});
    m.run();
    for (double q : m.Q.values) EXPECT_FALSE(std::isnan(q));
    for (double a : m.A.values) EXPECT_FALSE(std::isnan(a));
    for (int n : {1, 2, 3}) EXPECT_NEAR(m.Q.view()(n), 20.0 * 0.5 / 3.0, 20 * kRule);
    EXPECT_EQ(m.Q.view()(4), 0.0);
    // The triangle's consistent matrix: area/6 on the diagonal, area/12 off it.
    EXPECT_NEAR(m.A.view()(1, 1), 0.5 / 6.0, kRule);
    EXPECT_NEAR(m.A.view()(1, 3), 0.5 / 12.0, kRule);

    // A face collapsed to an edge has no area and adds nothing.
    FaceModel edge;
    edge.IX.values[3] = 3;
    edge.IX.values[0] = 2;
    edge.rows({{1, 5, 1, 1, 2, 1.0, 1.0, 0.0}});
    edge.run();
    EXPECT_EQ(edge.q_total(), 0.0);
    for (double a : edge.A.values) EXPECT_EQ(a, 0.0);
}

}  // namespace
}  // namespace zolt
