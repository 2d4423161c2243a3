// The 2D element library and assembly: the element matrices against their
// closed forms (unit square, right triangle, axisymmetric square), their
// properties on random distorted elements (conduction rows summing to 0,
// capacity summing to the area or to the integral of the radius, a linear
// field's gradient exact), the element-record cache, the derivatives at the
// nodes, the zero-Jacobian stop, and one assembly pass with latent heat and
// the element block of ELTEMP.DAT.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "solver/core/assembly.h"
#include "solver/edition2d/assembly.h"
#include "solver/edition2d/element_library.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"
#include "tests/support/temp_run.h"

namespace {

namespace e2d = zolt::edition2d;
using zolt::PlaneSlotValues;
using testsupport::lines_of;
using testsupport::read_file;

struct Point {
    double x, y;
};

// A plane element: slot coordinates and node count (3 triangle, 4 quadrilateral).
struct Element {
    PlaneSlotValues X, Y;
    int nodes = 4;
};

Element make_element(std::initializer_list<Point> corners) {
    Element e;
    int m = 0;
    for (const Point& p : corners) {
        ++m;
        e.X(m) = p.x;
        e.Y(m) = p.y;
    }
    e.nodes = m;
    return e;
}

// Element matrices of e in ELMAT (and in record N of daaa).
void integrate(const Element& e, int IPLANE, std::vector<double>& daaa, int N = 1) {
    const platform::View2<double> DAAA(daaa.data(), e2d::ELMAT_LENGTH,
                                       static_cast<std::int64_t>(daaa.size()) / e2d::ELMAT_LENGTH, "DAAA");
    if (e.nodes == 4) {
        e2d::ELEMT4(e.X, e.Y, IPLANE, 0, N, DAAA);
    } else {
        e2d::ELEMT3(e.X, e.Y, IPLANE, 0, N, DAAA);
    }
}

// Polygon area and integral of x over it, by the corners in order.
double area(const Element& e) {
    double a = 0.0;
    for (int i = 1; i <= e.nodes; ++i) {
        const int j = i % e.nodes + 1;
        a += e.X(i) * e.Y(j) - e.X(j) * e.Y(i);
    }
    return 0.5 * a;
}
double radius_integral(const Element& e) {
    double s = 0.0;
    for (int i = 1; i <= e.nodes; ++i) {
        const int j = i % e.nodes + 1;
        s += (e.X(i) + e.X(j)) * (e.X(i) * e.Y(j) - e.X(j) * e.Y(i));
    }
    return s / 6.0;
}

double capacity_sum() {
    double s = 0.0;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) s += e2d::ELMAT.RC(i, j);
    return s;
}

// Unit square: slot 1 (1,1), 2 (0,1), 3 (0,0), 4 (1,0).
Element unit_square() { return make_element({{1, 1}, {0, 1}, {0, 0}, {1, 0}}); }
// Right triangle: slot 1 (1,0), 2 (0,1), 3 (0,0).
Element right_triangle() { return make_element({{1, 0}, {0, 1}, {0, 0}}); }

// A random valid element: the reference corners moved by up to 0.15, mapped
// by x -> M x + c with det M > 0, shifted to x >= 1 so x can be a radius.
Element random_element(std::mt19937& rng, int nodes) {
    std::uniform_real_distribution<double> move(-0.15, 0.15), entry(-0.4, 0.4), scale(0.5, 3.0), shift(1.0, 10.0);
    Element e = nodes == 4 ? unit_square() : right_triangle();
    double M[2][2];
    do {
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b) M[a][b] = (a == b ? scale(rng) : 0.0) + entry(rng);
    } while (M[0][0] * M[1][1] - M[0][1] * M[1][0] < 0.2);
    const double cy = shift(rng) - 5.0, cx = shift(rng);
    for (int m = 1; m <= nodes; ++m) {
        const double px = e.X(m) + move(rng), py = e.Y(m) + move(rng);
        e.X(m) = M[0][0] * px + M[0][1] * py;
        e.Y(m) = M[1][0] * px + M[1][1] * py + cy;
    }
    double xmin = e.X(1);
    for (int m = 2; m <= nodes; ++m) xmin = std::min(xmin, e.X(m));
    for (int m = 1; m <= nodes; ++m) e.X(m) += cx - xmin;
    return e;
}

// ---- Closed forms ----------------------------------------------------------------------

// Unit square, plane: DET 0.25 at every point; capacity 1/9, 1/18, 1/36 for
// a node with itself, a neighbour and the opposite node; conduction 2/3,
// -1/6, -1/3; centre derivatives +-0.5.
TEST(Elements2D, UnitSquareMatrices) {
    std::vector<double> daaa(e2d::ELMAT_LENGTH);
    integrate(unit_square(), 1, daaa);
    const auto& e = e2d::ELMAT;
    for (int i = 1; i <= 4; ++i) {
        const int next = i % 4 + 1, opposite = (i + 1) % 4 + 1;
        EXPECT_NEAR(e.RC(i, i), 1.0 / 9.0, 1e-7);
        EXPECT_NEAR(e.RC(i, next), 1.0 / 18.0, 1e-7);
        EXPECT_NEAR(e.RC(i, opposite), 1.0 / 36.0, 1e-7);
        EXPECT_NEAR(e.RK(i, i), 2.0 / 3.0, 1e-7);
        EXPECT_NEAR(e.RK(i, next), -1.0 / 6.0, 1e-7);
        EXPECT_NEAR(e.RK(i, opposite), -1.0 / 3.0, 1e-7);
    }
    const double HX[4] = {0.5, -0.5, -0.5, 0.5}, HY[4] = {0.5, 0.5, -0.5, -0.5};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_DOUBLE_EQ(e.HX(i), HX[i - 1]);
        EXPECT_DOUBLE_EQ(e.HY(i), HY[i - 1]);
    }
    PlaneSlotValues H, HXp, HYp;
    double det = 0.0;
    e2d::HXHY_4(0.3, -0.7, unit_square().X, unit_square().Y, H, HXp, HYp, det);
    EXPECT_DOUBLE_EQ(det, 0.25);
}

// Right triangle: DET 1; capacity 1/12 and 1/24; conduction from the sum of
// the four single-precision weights, 0.49999997; row and column 4 are 0.
TEST(Elements2D, RightTriangleMatrices) {
    std::vector<double> daaa(e2d::ELMAT_LENGTH);
    integrate(right_triangle(), 1, daaa);
    const auto& e = e2d::ELMAT;
    const double weight_sum = -0.28125 + 3 * 0.2604166567325592;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) EXPECT_NEAR(e.RC(i, j), i == j ? 1.0 / 12.0 : 1.0 / 24.0, 1e-7);
    }
    EXPECT_DOUBLE_EQ(e.RK(1, 1), weight_sum);
    EXPECT_DOUBLE_EQ(e.RK(2, 2), weight_sum);
    EXPECT_DOUBLE_EQ(e.RK(3, 3), 2 * weight_sum);
    EXPECT_DOUBLE_EQ(e.RK(1, 3), -weight_sum);
    EXPECT_DOUBLE_EQ(e.RK(2, 3), -weight_sum);
    EXPECT_EQ(e.RK(1, 2), 0.0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(e.RC(i, 4), 0.0);
        EXPECT_EQ(e.RC(4, i), 0.0);
        EXPECT_EQ(e.RK(i, 4), 0.0);
        EXPECT_EQ(e.RK(4, i), 0.0);
    }
    EXPECT_EQ(e.HX(4), 0.0);
    EXPECT_EQ(e.HY(4), 0.0);
    EXPECT_DOUBLE_EQ(e.HX(1), 1.0);
    EXPECT_DOUBLE_EQ(e.HY(2), 1.0);
    EXPECT_DOUBLE_EQ(e.HX(3), -1.0);
}

// Axisymmetric unit square between radii 1 and 2: the capacity adds up to
// the integral of the radius, 1.5 (no factor 2 pi).  Any IPLANE other than 0
// is plane.
TEST(Elements2D, AxisymmetricSquareCapacity) {
    const Element ring = make_element({{2, 1}, {1, 1}, {1, 0}, {2, 0}});
    std::vector<double> daaa(e2d::ELMAT_LENGTH);
    integrate(ring, 0, daaa);
    EXPECT_NEAR(capacity_sum(), 1.5, 1e-7);
    integrate(ring, 2, daaa);
    EXPECT_NEAR(capacity_sum(), 1.0, 1e-7);
}

// ---- Properties on random distorted elements ----------------------------------------------

TEST(Elements2D, RandomElementsConserveAndIntegrateExactly) {
    std::mt19937 rng(2305);
    std::vector<double> daaa(e2d::ELMAT_LENGTH);
    for (int nodes : {3, 4}) {
        for (int trial = 0; trial < 50; ++trial) {
            const Element e = random_element(rng, nodes);
            for (int IPLANE : {1, 0}) {
                integrate(e, IPLANE, daaa);
                const double expected = IPLANE == 1 ? area(e) : radius_integral(e);
                EXPECT_NEAR(capacity_sum(), expected, 1e-6 * expected) << nodes << " nodes, trial " << trial;
                double scale = 0.0;
                for (int i = 1; i <= 4; ++i) scale = std::max(scale, std::abs(e2d::ELMAT.RK(i, i)));
                for (int i = 1; i <= 4; ++i) {
                    double row = 0.0;
                    for (int j = 1; j <= 4; ++j) {
                        row += e2d::ELMAT.RK(i, j);
                        EXPECT_EQ(e2d::ELMAT.RK(i, j), e2d::ELMAT.RK(j, i));
                    }
                    EXPECT_NEAR(row, 0.0, 1e-12 * scale);
                }
            }
        }
    }
}

// T = 3 - 2x + 5y: its gradient (-2, 5) at the centre, at any point and at
// every node.
TEST(Elements2D, LinearFieldGradientIsExact) {
    std::mt19937 rng(77);
    std::vector<double> daaa(e2d::ELMAT_LENGTH);
    for (int nodes : {3, 4}) {
        for (int trial = 0; trial < 30; ++trial) {
            const Element e = random_element(rng, nodes);
            PlaneSlotValues T;
            for (int m = 1; m <= nodes; ++m) T(m) = 3.0 - 2.0 * e.X(m) + 5.0 * e.Y(m);
            const double tolerance = 1e-10 * (1.0 + std::abs(e.X(1)) + std::abs(e.Y(1)));

            integrate(e, 1, daaa);
            double gx = 0.0, gy = 0.0;
            for (int m = 1; m <= nodes; ++m) {
                gx += e2d::ELMAT.HX(m) * T(m);
                gy += e2d::ELMAT.HY(m) * T(m);
            }
            EXPECT_NEAR(gx, -2.0, tolerance);
            EXPECT_NEAR(gy, 5.0, tolerance);

            PlaneSlotValues H, HX, HY;
            double det = 0.0;
            if (nodes == 4) {
                e2d::HXHY_4(0.31, -0.62, e.X, e.Y, H, HX, HY, det);
            } else {
                e2d::HXHY_3(0.2, 0.5, e.X, e.Y, H, HX, HY, det);
            }
            gx = gy = 0.0;
            for (int m = 1; m <= nodes; ++m) {
                gx += HX(m) * T(m);
                gy += HY(m) * T(m);
            }
            EXPECT_NEAR(gx, -2.0, tolerance);
            EXPECT_NEAR(gy, 5.0, tolerance);
            EXPECT_GT(det, 0.0);

            e2d::NodeDerivatives B;
            e2d::NodeShapes EN;
            PlaneSlotValues EJ;
            e2d::TWODN(e.X, e.Y, 2, 2, 1, B, EN, EJ, nodes);
            for (int i = 1; i <= nodes; ++i) {
                gx = gy = 0.0;
                for (int m = 1; m <= nodes; ++m) {
                    gx += B(1, m, i) * T(m);
                    gy += B(2, m, i) * T(m);
                    EXPECT_DOUBLE_EQ(EN(m, i), m == i ? 1.0 : 0.0);
                }
                EXPECT_NEAR(gx, -2.0, tolerance) << "node " << i;
                EXPECT_NEAR(gy, 5.0, tolerance) << "node " << i;
                EXPECT_GT(EJ(i), 0.0);
            }
        }
    }
}

// ---- The element-record cache ---------------------------------------------------------------

// A restore gives ELMAT bit for bit as the integration left it, from the
// element's own record; recomputing gives the same bits again.
TEST(Elements2D, RestoreFromCacheEqualsRecompute) {
    std::mt19937 rng(11);
    std::vector<double> daaa(3 * e2d::ELMAT_LENGTH);
    const platform::View2<double> DAAA(daaa.data(), e2d::ELMAT_LENGTH, 3, "DAAA");
    const Element quad = random_element(rng, 4), triangle = random_element(rng, 3);
    for (const Element* e : {&quad, &triangle}) {
        integrate(*e, 0, daaa, 2);
        const auto computed = e2d::ELMAT.values.values;
        integrate(random_element(rng, 4), 0, daaa, 3);  // another element in between
        e2d::ELMAT.values.fill(7.0);
        if (e->nodes == 4) {
            e2d::ELEMT4(random_element(rng, 4).X, random_element(rng, 4).Y, 0, 1, 2, DAAA);
        } else {
            e2d::ELEMT3(random_element(rng, 3).X, random_element(rng, 3).Y, 0, 1, 2, DAAA);
        }
        EXPECT_EQ(std::memcmp(e2d::ELMAT.values.values.data(), computed.data(), sizeof computed), 0);
        integrate(*e, 0, daaa, 2);
        EXPECT_EQ(std::memcmp(e2d::ELMAT.values.values.data(), computed.data(), sizeof computed), 0);
        EXPECT_EQ(std::memcmp(&DAAA(1, 2), computed.data(), sizeof computed), 0);
    }
    for (int k = 1; k <= e2d::ELMAT_LENGTH; ++k) EXPECT_EQ(DAAA(k, 1), 0.0);  // record 1 untouched
}

// ---- Derivatives at the nodes -------------------------------------------------------------

// Nodes 4, 1 and 2 on one line: corner 1 has a zero determinant and takes
// the centre's shape functions, determinant and derivatives; the other
// corners keep their own.
TEST(Elements2D, NodeDerivativesOfAFlatCornerComeFromTheCentre) {
    const Element e = make_element({{1, 1}, {0, 2}, {0, 0}, {2, 0}});
    e2d::NodeDerivatives B;
    e2d::NodeShapes EN;
    PlaneSlotValues EJ;
    e2d::TWODN(e.X, e.Y, 2, 2, 5, B, EN, EJ, 4);
    PlaneSlotValues H, HX, HY;
    double centre_det = 0.0;
    e2d::HXHY_4(0.0, 0.0, e.X, e.Y, H, HX, HY, centre_det);
    EXPECT_DOUBLE_EQ(EJ(1), centre_det);
    for (int m = 1; m <= 4; ++m) {
        EXPECT_DOUBLE_EQ(EN(m, 1), 0.25);
        EXPECT_NEAR(B(1, m, 1), HX(m), 1e-15);
        EXPECT_NEAR(B(2, m, 1), HY(m), 1e-15);
    }
    PlaneSlotValues H2, HX2, HY2;
    double det2 = 0.0;
    e2d::HXHY_4(-1.0, 1.0, e.X, e.Y, H2, HX2, HY2, det2);
    EXPECT_DOUBLE_EQ(EJ(2), det2);
    EXPECT_NEAR(B(1, 3, 2), HX2(3), 1e-15);
}

// All four nodes on one line: no point has a determinant, the derivatives
// are 0 and the run goes on.  A triangle leaves position 4 untouched.
TEST(Elements2D, NodeDerivativesOfACollapsedElementAreZero) {
    const Element line = make_element({{3, 0}, {2, 0}, {1, 0}, {0, 0}});
    e2d::NodeDerivatives B;
    B.fill(9.0);
    e2d::NodeShapes EN;
    PlaneSlotValues EJ;
    e2d::TWODN(line.X, line.Y, 2, 2, 1, B, EN, EJ, 4);
    for (int i = 1; i <= 4; ++i)
        for (int m = 1; m <= 4; ++m) EXPECT_EQ(B(1, m, i) + B(2, m, i), 0.0);

    B.fill(9.0);
    EN.fill(9.0);
    EJ.fill(9.0);
    e2d::TWODN(right_triangle().X, right_triangle().Y, 2, 2, 1, B, EN, EJ, 3);
    EXPECT_EQ(EJ(4), 9.0);
    for (int m = 1; m <= 4; ++m) {
        EXPECT_EQ(EN(m, 4), 9.0);
        EXPECT_EQ(B(1, m, 4), 9.0);
        EXPECT_EQ(B(1, 4, m), 9.0);  // shape function 4 untouched
    }
}

// ---- Stops and the assembly pass, in a temporary run --------------------------------------

class Assembly2D : public ::testing::Test {
protected:
    void SetUp() override {
        zolt::reset_run_data();
        zolt::reset_work_arrays();
        platform::set_exit_throws(true);
        platform::open_channel(zolt::IUERR, "ERROR.TMP", platform::OpenMode::Unknown);
    }
    void TearDown() override {
        platform::close_all_channels();
        platform::set_exit_throws(false);
    }
    template <class F>
    void expect_error_end(F body) {
        try {
            body();
        } catch (const platform::ProgramExit& exit) {
            EXPECT_EQ(exit.status, 0);
            EXPECT_EQ(testsupport::read_status(run.data_dir() / "ZOLTMS.DAT"), 1);
            return;
        }
        ADD_FAILURE() << "the run did not end";
    }
    testsupport::TempRun run;
};

// A collapsed quadrilateral or a triangle with a coordinate that is not a
// number stops the run with the element, the determinant and its four slots.
TEST_F(Assembly2D, ZeroJacobianStopsTheRun) {
    struct Case {
        Element element;
        int N;
        std::vector<std::string> slot_lines;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {make_element({{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
         17,
         {" K =  1 X =  0.00000E+00 Y =  0.00000E+00", " K =  2 X =  1.00000E+00 Y =  0.00000E+00",
          " K =  3 X =  2.00000E+00 Y =  0.00000E+00", " K =  4 X =  3.00000E+00 Y =  0.00000E+00"}},
        {make_element({{1, 0}, {nan, 1}, {0, 0}}),
         4,
         {" K =  1 X =  1.00000E+00 Y =  0.00000E+00", " K =  2 X =          NaN Y =  1.00000E+00",
          " K =  3 X =  0.00000E+00 Y =  0.00000E+00", " K =  4 X =  0.00000E+00 Y =  0.00000E+00"}},
    };
    for (const Case& c : cases) {
        platform::open_channel(zolt::IUERR, "ERROR.TMP", platform::OpenMode::New);
        std::vector<double> daaa(e2d::ELMAT_LENGTH * 20);
        expect_error_end([&] { integrate(c.element, 1, daaa, c.N); });
        const auto lines = lines_of(read_file(run.work() / "ERROR.TMP"));
        ASSERT_EQ(lines.size(), 6u);
        char head[64];
        std::snprintf(head, sizeof head, " ERROR, ZERO JACOBIAN FOR ELEMENT = %5d", c.N);
        EXPECT_EQ(lines[0], head);
        EXPECT_EQ(lines[1].rfind("  DETERMINANT OF JACOBIAN = ", 0), 0u) << lines[1];
        for (int k = 0; k < 4; ++k) EXPECT_EQ(lines[2 + k], c.slot_lines[k]);
        const auto message = lines_of(read_file(run.work() / "MESSAGE.INP"));
        ASSERT_EQ(message.size(), 7u);
        EXPECT_EQ(message[0], "           6");
    }
}

// A small model: a unit square (nodes 1..4 in slot order) and a right
// triangle (nodes 5, 1, 4) against its side x = 1.
struct Model {
    explicit Model(int NMAT = 2) : matfn(NMAT), xcon(NMAT, 3.0), sph(NMAT, 5.0), ro(NMAT, 2.0) {
        zolt::RUNCTL.NCONT = 2;
        zolt::RUNCTL.NUMNP = 5;
        zolt::RUNCTL.MBAND = 5;
        zolt::RUNCTL.IFORM = 1;
        zolt::NELTP(1) = 1;
        zolt::NELTP(2) = 1;
        ix = {1, 2, 3, 4, 1, 5, 1, 4, 0, 2};
        rebind();
    }
    void rebind() {
        const auto NMAT = static_cast<std::int64_t>(matfn.size());
        tables.IX = {ix.data(), 5, 2, "IX"};
        tables.MATFN = {matfn.data(), NMAT, "MATFN"};
        tables.XCON = {xcon.data(), NMAT, "XCON"};
        tables.SPH = {sph.data(), NMAT, "SPH"};
        tables.RO = {ro.data(), NMAT, "RO"};
        tables.X = {x.data(), 5, "X"};
        tables.Y = {y.data(), 5, "Y"};
        tables.T_OLD = {t_old.data(), 5, "T_OLD"};
        tables.T = {t.data(), 5, "T"};
        tables.GHFUN = {ghfun.data(), 3, 3, "GHFUN"};
        tables.DAAA = {daaa.data(), e2d::ELMAT_LENGTH, 2, "DAAA"};
        tables.VOL = {vol.data(), 2, "VOL"};
        tables.A = {a.data(), 5, 5, "A"};
        tables.B = {b.data(), 5, 5, "B"};
    }
    // Sum of all entries of the symmetric matrix in band storage.
    static double full_sum(const zolt::BandView& band) {
        double s = 0.0;
        for (int i = 1; i <= 5; ++i)
            for (int k = 1; k <= 5; ++k) s += (k == 1 ? 1.0 : 2.0) * band(i, k);
        return s;
    }
    std::array<double, 5> x{1, 0, 0, 1, 2}, y{1, 1, 0, 0, 0}, t{}, t_old{};
    std::array<std::int32_t, 10> ix{};
    std::vector<std::int32_t> matfn;
    std::vector<double> xcon, sph, ro;
    std::array<double, 9> ghfun{};
    std::vector<double> daaa = std::vector<double>(2 * e2d::ELMAT_LENGTH), a = std::vector<double>(25),
                        b = std::vector<double>(25);
    std::array<double, 2> vol{};
    e2d::AssemblyTables tables;
};

// Material 1 follows temperature function 1: conductivity 2 and capacity 1e6
// on rows -2, 0, 2, with a latent heat of 3e8 at 0 built into the integral
// by COMGH.  Every node going from -2 to 2 gives the secant capacity
// 1e6 + 3e8/4 and conductivity 2; the triangle's material 2 keeps k = 3,
// c = 2 x 5.  A pass at rest on the top row takes the forward difference
// over 0.01 beyond the table, along its last interval.
TEST_F(Assembly2D, LatentHeatThroughTheTable) {
    Model model;
    model.matfn = {1, 0};
    std::vector<double> tfun = {-2, 0, 2, 2, 2, 2, 1e6, 1e6, 1e6};
    std::vector<double> hlat(16);
    hlat[1] = 0.0;  // HLAT(2, 1): phase-change temperature
    hlat[2] = 3e8;  // HLAT(3, 1): latent heat
    zolt::COMGH(2, model.tables.MATFN, {tfun.data(), 3, 3, "TFUN"}, 3, 1, model.tables.GHFUN,
                {hlat.data(), 8, 2, "HLAT"});
    model.t_old.fill(-2.0);
    model.t.fill(2.0);
    int ktime = 0;
    e2d::ADCON_2D(0, 1, 3, model.tables, ktime);

    const double c = 1e6 + 3e8 / 4;
    EXPECT_DOUBLE_EQ(model.xcon[0], 2.0);
    EXPECT_DOUBLE_EQ(model.ro[0], c);
    EXPECT_EQ(model.sph[0], 1.0);
    EXPECT_EQ(model.xcon[1], 3.0);
    EXPECT_EQ(model.ro[1], 2.0);
    EXPECT_EQ(model.sph[1], 5.0);
    EXPECT_DOUBLE_EQ(model.vol[0], 1.0);
    EXPECT_DOUBLE_EQ(model.vol[1], 0.5);
    // Node 3 lies in the square only: 2/3 k and c/9 on its diagonal; nodes
    // 2 and 4 are opposite corners: -1/3 k.  All capacity adds up to
    // c x 1 + 10 x 0.5; conduction rows add up to 0.
    EXPECT_NEAR(model.tables.A(3, 1), 2.0 * 2.0 / 3.0, 1e-6);
    EXPECT_NEAR(model.tables.B(3, 1), c / 9.0, 1e-7 * c);
    EXPECT_NEAR(model.tables.A(2, 3), -2.0 / 3.0, 1e-6);
    EXPECT_NEAR(Model::full_sum(model.tables.B), c + 5.0, 1e-7 * c);
    EXPECT_NEAR(Model::full_sum(model.tables.A), 0.0, 1e-12);

    // At rest on the top row: the last interval's capacity, 1e6.
    model.t_old.fill(2.0);
    e2d::ADCON_2D(1, 1, 3, model.tables, ktime);
    EXPECT_NEAR(model.ro[0], 1e6, 1e-3);
    EXPECT_NEAR(model.xcon[0], 2.0, 1e-9);
}

// Without re-forming the band is left alone, the volumes are set all the
// same: the plain area, or the area times the mean radius of the nodes.
TEST_F(Assembly2D, VolumesOnEveryPassBandOnlyWhenReforming) {
    struct Case {
        int IPLANE;
        double square, triangle;
    };
    for (const Case& c : {Case{1, 1.0, 0.5}, Case{0, 0.5, 0.5 * 4.0 / 3.0}}) {
        Model model;
        zolt::RUNCTL.IFORM = 0;
        int ktime = 0;
        e2d::ADCON_2D(0, c.IPLANE, 3, model.tables, ktime);
        EXPECT_DOUBLE_EQ(model.vol[0], c.square);
        EXPECT_DOUBLE_EQ(model.vol[1], c.triangle);
        for (double v : model.a) EXPECT_EQ(v, 0.0);
        for (double v : model.b) EXPECT_EQ(v, 0.0);
    }
}

// The block of each output time: the head with the time, one record per
// active element with a material (mean temperature twice, the centre
// gradient, 0 for z), the closing record; a material above 99 overflows its
// field, a gradient below 1e-11 is written as 0, an inactive element has no
// record, KTIME is cleared.
TEST_F(Assembly2D, ElementBlockOfElementTemperatureFile) {
    Model model(100);
    model.ix[4] = 100;
    zolt::RUNCTL.IELTEMP = 1;
    zolt::RUNCTL.IFORM = 0;
    zolt::RUNCTL.TNOW = 1.5;
    platform::open_channel(zolt::IU_ELTEMP, "..\\ELTEMP.DAT", platform::OpenMode::New);
    for (int n = 0; n < 5; ++n) model.t[n] = 10.0 * model.x[n] + 20.0;
    int ktime = 1;
    e2d::ADCON_2D(0, 1, 3, model.tables, ktime);
    EXPECT_EQ(ktime, 0);
    e2d::ADCON_2D(1, 1, 3, model.tables, ktime);  // no block without KTIME

    zolt::RUNCTL.TNOW = 2.0;
    zolt::NELTP(2) = -1;
    for (int n = 0; n < 5; ++n) model.t[n] = 5e-12 * model.x[n];
    ktime = 1;
    e2d::ADCON_2D(1, 1, 3, model.tables, ktime);
    platform::close_channel(zolt::IU_ELTEMP);
    EXPECT_EQ(read_file(run.project() / "ELTEMP.DAT"),
              " Time        \n"
              "  0.15000E+01\n"
              " NELNO MN  Ttop        Tbot        T,x         T,y         T,z\n"
              "     1 **  0.2500E+02  0.2500E+02  0.1000E+02  0.0000E+00  0.0000E+00\n"
              "     2  2  0.3333E+02  0.3333E+02  0.1000E+02  0.0000E+00  0.0000E+00\n"
              "    -1  0  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00\n"
              " Time        \n"
              "  0.20000E+01\n"
              " NELNO MN  Ttop        Tbot        T,x         T,y         T,z\n"
              "     1 **  0.2500E-11  0.2500E-11  0.0000E+00  0.0000E+00  0.0000E+00\n"
              "    -1  0  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00\n");
}

// A collapsed element met in the pass names its element number.
TEST_F(Assembly2D, CollapsedElementInThePassStopsTheRun) {
    Model model;
    model.y = {0, 0, 0, 0, 0};
    model.x = {0, 1, 2, 3, 4};
    model.matfn = {0, 0};
    int ktime = 0;
    expect_error_end([&] { e2d::ADCON_2D(0, 1, 3, model.tables, ktime); });
    const auto lines = lines_of(read_file(run.work() / "ERROR.TMP"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], " ERROR, ZERO JACOBIAN FOR ELEMENT =     1");
}

}  // namespace
