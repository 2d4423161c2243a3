// Element library of the 2D solver (see the header for the slot layout).
// ELEMT4 and ELEMT3 serve the assembly, TWODN the nodal gradients.
#include "solver/edition2d/element_library.h"

#include <cmath>

#include "platform/host.h"
#include "solver/core/constants.h"
#include "solver/core/element_errors.h"
#include "solver/core/element_matrices.h"
#include "solver/core/plane_shape.h"

namespace zolt::edition2d {

ElementMatrixBlock ELMAT;

namespace {

// Local coordinates of the nodes, where TWODN evaluates them.
constexpr double RZETAN[4] = {1, -1, -1, 1};
constexpr double SZETAN[4] = {1, 1, -1, -1};
constexpr double TRZETAN[3] = {1, 0, 0};
constexpr double TSZETAN[3] = {0, 1, 0};

// A determinant the integration cannot divide by.
bool unusable(double det) { return det == 0.0 || !std::isfinite(det); }

// H, HX, HY and DET at (R, S) from the first NNODE slots.
void point_derivatives(double R, double S, int NNODE, const PlaneSlotValues& X, const PlaneSlotValues& Y,
                       PlaneSlotValues& H, PlaneSlotValues& HX, PlaneSlotValues& HY, double& DET) {
    LocalDerivatives P;
    SHAPE(R, S, H, P, NNODE);
    double xr = 0.0, yr = 0.0, xs = 0.0, ys = 0.0;
    for (int i = 1; i <= NNODE; ++i) {
        xr += P(1, i) * X(i);
        yr += P(1, i) * Y(i);
        xs += P(2, i) * X(i);
        ys += P(2, i) * Y(i);
    }
    DET = xr * ys - yr * xs;
    HX.fill(0.0);
    HY.fill(0.0);
    if (unusable(DET)) return;
    const double rx = ys / DET, sx = -yr / DET, ry = -xs / DET, sy = xr / DET;
    for (int i = 1; i <= 4; ++i) {
        HX(i) = rx * P(1, i) + sx * P(2, i);
        HY(i) = ry * P(1, i) + sy * P(2, i);
    }
}

// One integration point of the element matrices: r, s and the rule's weight.
struct Point {
    double r, s, weight;
};

// Integrates w N^T N and w (Bx^T Bx + By^T By) over the points of the rule,
// w = F x DET x weight with F the radius at the point in axisymmetric runs,
// then takes the derivatives at the centre and stores the record.
template <int NPOINTS>
void integrate(const Point (&points)[NPOINTS], const Point& centre, int NNODE, const PlaneSlotValues& X,
               const PlaneSlotValues& Y, int IPLANE, int N, platform::View2<double> DAAA) {
    ElementMatrixBlock& e = ELMAT;
    for (int k = 1; k <= 32; ++k) e.values(k) = 0.0;
    PlaneSlotValues H, HX, HY;
    double DET = 0.0;
    for (const Point& point : points) {
        point_derivatives(point.r, point.s, NNODE, X, Y, H, HX, HY, DET);
        if (unusable(DET)) ZERO_JACOBIAN_STOP(N, DET, X, Y);
        double F = 1.0;
        if (IPLANE == 0) {
            F = 0.0;
            for (int i = 1; i <= NNODE; ++i) F += H(i) * X(i);
        }
        const double w = F * DET * point.weight;
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 4; ++j) {
                e.RC(i, j) += H(i) * H(j) * w;
                e.RK(i, j) += HX(i) * HX(j) * w + HY(i) * HY(j) * w;
            }
        }
    }
    point_derivatives(centre.r, centre.s, NNODE, X, Y, H, HX, HY, DET);
    if (unusable(DET)) ZERO_JACOBIAN_STOP(N, DET, X, Y);
    for (int i = 1; i <= 4; ++i) {
        e.HX(i) = HX(i);
        e.HY(i) = HY(i);
    }
    WREAD(DAAA.column(N), ELMAT_LENGTH, e.values.values, 1);
}

void restore(int N, platform::View2<double> DAAA) { WREAD(DAAA.column(N), ELMAT_LENGTH, ELMAT.values.values, 0); }

}  // namespace

void SHAPE(double R, double S, PlaneSlotValues& H, LocalDerivatives& P, int NNODE) {
    CornerValues h, hr, hs;
    plane_shape_functions(R, S, NNODE, h, hr, hs);
    for (int i = 1; i <= 4; ++i) {
        H(i) = h[i - 1];
        P(1, i) = hr[i - 1];
        P(2, i) = hs[i - 1];
    }
}

void HXHY_4(double R, double S, const PlaneSlotValues& X, const PlaneSlotValues& Y, PlaneSlotValues& H,
            PlaneSlotValues& HX, PlaneSlotValues& HY, double& DET) {
    point_derivatives(R, S, 4, X, Y, H, HX, HY, DET);
}

void HXHY_3(double R, double S, const PlaneSlotValues& X, const PlaneSlotValues& Y, PlaneSlotValues& H,
            PlaneSlotValues& HX, PlaneSlotValues& HY, double& DET) {
    point_derivatives(R, S, 3, X, Y, H, HX, HY, DET);
}

// Points (S(k), S(l)), k outer, l inner, weights W(k) W(l).
void ELEMT4(const PlaneSlotValues& X, const PlaneSlotValues& Y, int IPLANE, int NFIRST, int N,
            platform::View2<double> DAAA) {
    if (NFIRST != 0) return restore(N, DAAA);
    const Point points[4] = {
        {ZETA(1, 2), ZETA(1, 2), W(1, 2) * W(1, 2)},
        {ZETA(1, 2), ZETA(2, 2), W(1, 2) * W(2, 2)},
        {ZETA(2, 2), ZETA(1, 2), W(2, 2) * W(1, 2)},
        {ZETA(2, 2), ZETA(2, 2), W(2, 2) * W(2, 2)},
    };
    integrate(points, {0.0, 0.0, 0.0}, 4, X, Y, IPLANE, N, DAAA);
}

// The 4-point triangle rule; the centre is its first point.
void ELEMT3(const PlaneSlotValues& X, const PlaneSlotValues& Y, int IPLANE, int NFIRST, int N,
            platform::View2<double> DAAA) {
    if (NFIRST != 0) return restore(N, DAAA);
    const Point points[4] = {
        {TRZETA(1), TSZETA(1), TRSW(1)},
        {TRZETA(2), TSZETA(2), TRSW(2)},
        {TRZETA(3), TSZETA(3), TRSW(3)},
        {TRZETA(4), TSZETA(4), TRSW(4)},
    };
    integrate(points, {TRZETA(1), TSZETA(1), 0.0}, 3, X, Y, IPLANE, N, DAAA);
}

// Positions in the order of the two node loops; the derivatives come from
// the inverse Jacobian, formed with 1/EJ.
void TWODN(const PlaneSlotValues& XX, const PlaneSlotValues& YY, int NR, int NS, int /*N*/, NodeDerivatives& B,
           NodeShapes& EN, PlaneSlotValues& EJ, int NNODE) {
    const bool triangle = NNODE == 3;
    const int nodes = triangle ? 3 : 4;
    int i = 0;
    for (int l = 1; l <= NR; ++l) {
        for (int m = 1; m <= NS; ++m) {
            ++i;
            if (i > nodes) return;
            double r = triangle ? TRZETAN[i - 1] : RZETAN[i - 1];
            double s = triangle ? TSZETAN[i - 1] : SZETAN[i - 1];
            PlaneSlotValues H;
            LocalDerivatives P;
            FixedArray<double, 2, 2> XJ;
            for (int attempt = 1; attempt <= 2; ++attempt) {
                SHAPE(r, s, H, P, NNODE);
                for (int k = 1; k <= 2; ++k) {
                    double dx = 0.0, dy = 0.0;
                    for (int n = 1; n <= nodes; ++n) {
                        dx += P(k, n) * XX(n);
                        dy += P(k, n) * YY(n);
                    }
                    XJ(k, 1) = dx;
                    XJ(k, 2) = dy;
                }
                EJ(i) = XJ(1, 1) * XJ(2, 2) - XJ(2, 1) * XJ(1, 2);
                if (EJ(i) > JACOBIAN_FLOOR) break;
                // A corner where the mapping folds or flattens: the element
                // centre stands in for it, once.
                r = triangle ? TRZETA(1) : 0.0;
                s = triangle ? TSZETA(1) : 0.0;
            }
            for (int n = 1; n <= 4; ++n) EN(n, i) = H(n);
            if (!(EJ(i) > JACOBIAN_FLOOR)) {
                for (int n = 1; n <= nodes; ++n) B(1, n, i) = B(2, n, i) = 0.0;
                continue;
            }
            const double inverse = 1.0 / EJ(i);
            const double XJI11 = XJ(2, 2) * inverse, XJI21 = -XJ(2, 1) * inverse;
            const double XJI12 = -XJ(1, 2) * inverse, XJI22 = XJ(1, 1) * inverse;
            for (int n = 1; n <= nodes; ++n) {
                B(1, n, i) = XJI11 * P(1, n) + XJI12 * P(2, n);
                B(2, n, i) = XJI21 * P(1, n) + XJI22 * P(2, n);
            }
        }
    }
}

}  // namespace zolt::edition2d
