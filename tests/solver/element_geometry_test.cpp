// Element geometry: shape functions, the Gauss points of THREED and the nodal
// derivatives of THREEDN, on the unit cube and wedge and on random distorted
// elements.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "solver/core/constants.h"
#include "solver/core/element_geometry.h"
#include "tests/solver/element_test_support.h"

namespace {

using namespace zolt;
using namespace zolt::edition3d;
using elemtest::Element;

PointGeometry evaluate(const Element& e, int order) {
    PointGeometry g;
    THREED(e.X, e.Y, e.Z, e.SHAPE(), order, order, order, 1, g);
    return g;
}

GlobalDerivatives nodal(const Element& e) {
    GlobalDerivatives B;
    THREEDN(e.X, e.Y, e.Z, e.SHAPE(), 2, 2, 2, B);
    return B;
}

// Shape functions sum to 1 and their local derivatives to 0 anywhere; each
// is 1 at its own corner and 0 at the others.
TEST(ShapeFunctions, PartitionOfUnityAndKroneckerAtCorners) {
    const double hex_corner[8][3] = {{1, 1, 1},   {-1, 1, 1},   {-1, -1, 1}, {1, -1, 1},
                                     {1, 1, -1},  {-1, 1, -1},  {-1, -1, -1}, {1, -1, -1}};
    for (int corner = 1; corner <= 8; ++corner) {
        ShapeValues EN;
        LocalDerivatives P;
        HEXA_SF(hex_corner[corner - 1][0], hex_corner[corner - 1][1], hex_corner[corner - 1][2], EN, P);
        for (int m = 1; m <= 8; ++m) EXPECT_EQ(EN(m), m == corner ? 1.0 : 0.0) << corner << " " << m;
    }
    const double wedge_corner[8][3] = {{1, 0, 1}, {0, 1, 1}, {0, 0, 1}, {0, 0, 0}, {1, 0, -1}, {0, 1, -1}, {0, 0, -1}, {0, 0, 0}};
    for (int corner : {1, 2, 3, 5, 6, 7}) {
        ShapeValues EN;
        LocalDerivatives P;
        WEDGE_SF(wedge_corner[corner - 1][0], wedge_corner[corner - 1][1], wedge_corner[corner - 1][2], EN, P);
        for (int m = 1; m <= 8; ++m) EXPECT_EQ(EN(m), m == corner ? 1.0 : 0.0) << corner << " " << m;
    }
    for (double r : {-0.7, 0.1, 0.3}) {
        ShapeValues EN, ENW;
        LocalDerivatives P, PW;
        HEXA_SF(r, 0.2, -0.4, EN, P);
        WEDGE_SF(0.25, r * r, -0.4, ENW, PW);
        double sum = 0, sumw = 0, dsum[3] = {0, 0, 0}, dsumw[3] = {0, 0, 0};
        for (int m = 1; m <= 8; ++m) {
            sum += EN(m);
            sumw += ENW(m);
            for (int n = 1; n <= 3; ++n) {
                dsum[n - 1] += P(n, m);
                dsumw[n - 1] += PW(n, m);
            }
        }
        EXPECT_NEAR(sum, 1.0, 1e-15);
        EXPECT_NEAR(sumw, 1.0, 1e-15);
        for (int n = 0; n < 3; ++n) {
            EXPECT_NEAR(dsum[n], 0.0, 1e-15);
            EXPECT_NEAR(dsumw[n], 0.0, 1e-15);
        }
        EXPECT_EQ(ENW(4), 0.0);
        EXPECT_EQ(ENW(8), 0.0);
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(PW(n, 4) + PW(n, 8), 0.0);
    }
}

// Local derivatives against central differences of the shape functions.
TEST(ShapeFunctions, DerivativesMatchDifferenceQuotients) {
    const double h = 1e-6;
    for (int wedge = 0; wedge <= 1; ++wedge) {
        auto eval = [&](double r, double s, double t, ShapeValues& EN, LocalDerivatives& P) {
            if (wedge) WEDGE_SF(r, s, t, EN, P);
            else HEXA_SF(r, s, t, EN, P);
        };
        const double at[3] = {0.21, 0.33, -0.45};
        ShapeValues EN;
        LocalDerivatives P;
        eval(at[0], at[1], at[2], EN, P);
        for (int n = 1; n <= 3; ++n) {
            double up[3] = {at[0], at[1], at[2]}, down[3] = {at[0], at[1], at[2]};
            up[n - 1] += h;
            down[n - 1] -= h;
            ShapeValues ENu, ENd;
            LocalDerivatives Pu;
            eval(up[0], up[1], up[2], ENu, Pu);
            eval(down[0], down[1], down[2], ENd, Pu);
            for (int m = 1; m <= 8; ++m) EXPECT_NEAR(P(n, m), (ENu(m) - ENd(m)) / (2 * h), 1e-9) << wedge << n << m;
        }
    }
}

TEST(THREED, UnitCubeWeightsAndDeterminants) {
    const PointGeometry g = evaluate(elemtest::unit_cube(), 2);
    double volume = 0.0;
    for (int p = 1; p <= 8; ++p) {
        EXPECT_DOUBLE_EQ(g.EJ(p), 0.125);
        EXPECT_DOUBLE_EQ(g.WIWJ(p), 0.125);
        volume += g.WIWJ(p);
    }
    EXPECT_DOUBLE_EQ(volume, 1.0);
    const PointGeometry centre = evaluate(elemtest::unit_cube(), 1);
    EXPECT_DOUBLE_EQ(centre.WIWJ(1), 1.0);
    // Point order: t outermost, then r, then s; point 2 is (-a, a, -a), where
    // slot 6 (-1, 1, -1) has the largest shape function, point 8 (a, a, a).
    const double a = GAUSS_ZETA[1][1];
    EXPECT_DOUBLE_EQ(g.EN(6, 2), 0.125 * (1 + a) * (1 + a) * (1 + a));
    EXPECT_DOUBLE_EQ(g.EN(1, 8), 0.125 * (1 + a) * (1 + a) * (1 + a));
}

TEST(THREED, UnitWedgeWeightsAndDeterminants) {
    const PointGeometry g = evaluate(elemtest::unit_wedge(), 2);
    double volume = 0.0;
    for (int p = 1; p <= 8; ++p) {
        EXPECT_DOUBLE_EQ(g.EJ(p), 1.0);
        volume += g.WIWJ(p);
        EXPECT_EQ(g.EN(4, p), 0.0);
        EXPECT_EQ(g.EN(8, p), 0.0);
    }
    EXPECT_EQ(volume, 0.9999999403953552);
    // Points 1..4 lie at t = -a, 5..8 at t = +a, in triangle-rule order.
    EXPECT_DOUBLE_EQ(g.EN(5, 1), TRZETA(1) * 0.5 * (1 + GAUSS_ZETA[1][1]));
    EXPECT_DOUBLE_EQ(g.EN(1, 6), TRZETA(2) * 0.5 * (1 + GAUSS_ZETA[1][1]));
    const PointGeometry centre = evaluate(elemtest::unit_wedge(), 1);
    EXPECT_DOUBLE_EQ(centre.WIWJ(1), -0.5625);
}

// Random distorted elements: the Gauss volume of an affine image is the
// reference volume times the map's determinant only for undistorted corners,
// so here the checks are those that hold for every valid element: a linear
// field's gradient is exact at every point, and the weights are positive.
TEST(THREED, LinearFieldGradientExactOnDistortedElements) {
    std::mt19937 rng(20261214);
    for (int shape : {1, 2}) {
        for (int trial = 0; trial < 40; ++trial) {
            const auto d = elemtest::random_element(rng, shape);
            const double grad[3] = {1.7, -0.6, 2.3};
            const SlotValues T = elemtest::linear_field(d.element, grad, 5.0);
            for (int order : {1, 2, 3}) {
                if (shape == 2 && order == 3) continue;  // the triangle rule has 4 points
                const PointGeometry g = evaluate(d.element, order);
                const int points = order * order * order;
                for (int p = 1; p <= points; ++p) {
                    EXPECT_GT(g.EJ(p), 0.0);
                    for (int c = 1; c <= 3; ++c) {
                        double dT = 0.0;
                        for (int m = 1; m <= 8; ++m) dT += g.B(c, m, p) * T(m);
                        EXPECT_NEAR(dT, grad[c - 1], 1e-11) << shape << " " << trial << " " << p;
                    }
                }
            }
        }
    }
}

// An undistorted affine image: the 2 x 2 x 2 volume is the map's determinant
// times the reference volume (8 for the cube's [-1,1]^3 image of side 1 is 1).
TEST(THREED, AffineImageVolume) {
    std::mt19937 rng(7);
    for (int shape : {1, 2}) {
        const auto d = elemtest::random_element(rng, shape, 0.0);
        const double (&M)[3][3] = d.affine;
        const double det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
                           M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
                           M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
        const PointGeometry g = evaluate(d.element, 2);
        double volume = 0.0;
        for (int p = 1; p <= 8; ++p) volume += g.WIWJ(p);
        const double reference = shape == 2 ? 0.9999999403953552 : 1.0;
        EXPECT_NEAR(volume, det * reference, 1e-12 * det);
    }
}

TEST(THREEDN, LinearFieldGradientExactAtNodes) {
    std::mt19937 rng(99);
    for (int shape : {1, 2}) {
        for (int trial = 0; trial < 40; ++trial) {
            const auto d = elemtest::random_element(rng, shape);
            const double grad[3] = {-3.0, 0.25, 1.5};
            const SlotValues T = elemtest::linear_field(d.element, grad, -2.0);
            const GlobalDerivatives B = nodal(d.element);
            const int nodes = shape == 2 ? 6 : 8;
            for (int p = 1; p <= nodes; ++p) {
                for (int c = 1; c <= 3; ++c) {
                    double dT = 0.0;
                    for (int m = 1; m <= 8; ++m) dT += B(c, m, p) * T(m);
                    EXPECT_NEAR(dT, grad[c - 1], 1e-10);
                }
            }
        }
    }
}

// The cube with its t = 1 and t = -1 faces exchanged has negative
// determinants; THREEDN accepts them and still gets the gradient right.
TEST(THREEDN, MirroredCubeIsEvaluated) {
    Element cube = elemtest::unit_cube();
    Element mirror = cube;
    for (int m = 1; m <= 4; ++m) {
        std::swap(mirror.Z(m), mirror.Z(m + 4));
    }
    const double grad[3] = {2, 3, -1};
    const SlotValues T = elemtest::linear_field(mirror, grad, 5);
    const GlobalDerivatives B = nodal(mirror);
    for (int p = 1; p <= 8; ++p) {
        for (int c = 1; c <= 3; ++c) {
            double dT = 0.0;
            for (int m = 1; m <= 8; ++m) dT += B(c, m, p) * T(m);
            EXPECT_NEAR(dT, grad[c - 1], 1e-12);
        }
    }
}

// Slots 3 and 4 on one node: at those two nodes the derivatives are those of
// the element centre; elsewhere the element's own.
TEST(THREEDN, CollapsedCornerTakesCentreDerivatives) {
    Element e = elemtest::unit_cube();
    e.X(4) = e.X(3);
    e.Y(4) = e.Y(3);
    e.Z(4) = e.Z(3);
    const GlobalDerivatives B = nodal(e);
    const PointGeometry centre = evaluate(e, 1);
    for (int p : {3, 4}) {
        for (int m = 1; m <= 8; ++m)
            for (int c = 1; c <= 3; ++c) EXPECT_EQ(B(c, m, p), centre.B(c, m, 1)) << p << m << c;
    }
    const double grad[3] = {0.5, -1.0, 4.0};
    const SlotValues T = elemtest::linear_field(e, grad, 1);
    for (int p = 1; p <= 8; ++p) {
        for (int c = 1; c <= 3; ++c) {
            double dT = 0.0;
            for (int m = 1; m <= 8; ++m) dT += B(c, m, p) * T(m);
            EXPECT_NEAR(dT, grad[c - 1], 1e-12) << p;
        }
    }
}

// A wedge whose slots 3 and 7 coincide: its nodes 3 and 6 (slots 3 and 7)
// take the derivatives of the wedge's own centre.
TEST(THREEDN, DegenerateWedgeNodeTakesWedgeCentre) {
    Element e = elemtest::unit_wedge();
    e.Z(3) = 0.0;
    e.Z(7) = 0.0;
    e.X(4) = e.Y(4) = e.Z(4) = 1e30;  // slots 4 and 8 must not matter
    e.X(8) = e.Y(8) = e.Z(8) = -1e30;
    const GlobalDerivatives B = nodal(e);
    const PointGeometry centre = evaluate(e, 1);
    for (int p : {3, 6}) {
        for (int m = 1; m <= 8; ++m)
            for (int c = 1; c <= 3; ++c) EXPECT_EQ(B(c, m, p), centre.B(c, m, 1)) << p << m << c;
    }
}

// A flat element degenerates at every node and at its centre: the derivatives
// are zero, and the routine returns.
TEST(THREEDN, FlatElementGivesZeroDerivatives) {
    for (Element e : {elemtest::unit_cube(), elemtest::unit_wedge()}) {
        for (int m = 1; m <= 8; ++m) e.Z(m) = 0.0;
        GlobalDerivatives B;
        B.fill(7.0);
        THREEDN(e.X, e.Y, e.Z, e.SHAPE(), 2, 2, 2, B);
        const int nodes = e.shape == 2 ? 6 : 8;
        for (int p = 1; p <= nodes; ++p)
            for (int m = 1; m <= 8; ++m)
                for (int c = 1; c <= 3; ++c) EXPECT_EQ(B(c, m, p), 0.0);
    }
}

}  // namespace
