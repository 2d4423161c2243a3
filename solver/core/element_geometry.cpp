// Element geometry and Gauss integration of the 3D solver (see the header for
// the slot layout).  THREED serves the element matrices, THREEDN the nodal
// temperature gradients.
#include "solver/core/element_geometry.h"

#include <cmath>

#include "platform/host.h"

#include "solver/core/constants.h"
#include "solver/core/element_errors.h"

namespace zolt::edition3d {

namespace {

using Matrix3 = FixedArray<double, 3, 3>;

// Local coordinates of the hexahedron's slots, where THREEDN evaluates its nodes.
constexpr double RZETAN3D[8] = {1, -1, -1, 1, 1, -1, -1, 1};
constexpr double SZETAN3D[8] = {1, 1, -1, -1, 1, 1, -1, -1};
constexpr double TZETAN3D[8] = {1, 1, 1, 1, -1, -1, -1, -1};
// Triangle coordinates of the wedge's corners 1..3.
constexpr double TRZETAN[3] = {1, 0, 0};
constexpr double TSZETAN[3] = {0, 1, 0};

// Jacobian XJ(n, c) = d(global c)/d(local n) of the slot coordinates and its
// determinant by the rule of Sarrus.  All eight slots take part; a wedge's
// columns 4 and 8 of P are zero.
double jacobian(const LocalDerivatives& P, const SlotValues& XX, const SlotValues& YY, const SlotValues& ZZ,
                Matrix3& XJ) {
    for (int n = 1; n <= 3; ++n) {
        double dx = 0.0, dy = 0.0, dz = 0.0;
        for (int m = 1; m <= 8; ++m) {
            dx += P(n, m) * XX(m);
            dy += P(n, m) * YY(m);
            dz += P(n, m) * ZZ(m);
        }
        XJ(n, 1) = dx;
        XJ(n, 2) = dy;
        XJ(n, 3) = dz;
    }
    return XJ(1, 1) * XJ(2, 2) * XJ(3, 3) + XJ(1, 2) * XJ(2, 3) * XJ(3, 1) + XJ(1, 3) * XJ(2, 1) * XJ(3, 2) -
           XJ(1, 3) * XJ(2, 2) * XJ(3, 1) - XJ(1, 2) * XJ(2, 1) * XJ(3, 3) - XJ(1, 1) * XJ(2, 3) * XJ(3, 2);
}

// B(c, m, p) = sum over n of XJI(c, n) P(n, m), with XJI the inverse of XJ
// formed as its adjugate divided by the determinant.
void global_derivatives(const Matrix3& XJ, double det, const LocalDerivatives& P, GlobalDerivatives& B, int p) {
    Matrix3 XJI;
    XJI(1, 1) = (XJ(2, 2) * XJ(3, 3) - XJ(2, 3) * XJ(3, 2)) / det;
    XJI(1, 2) = (XJ(1, 3) * XJ(3, 2) - XJ(1, 2) * XJ(3, 3)) / det;
    XJI(1, 3) = (XJ(1, 2) * XJ(2, 3) - XJ(1, 3) * XJ(2, 2)) / det;
    XJI(2, 1) = (XJ(2, 3) * XJ(3, 1) - XJ(2, 1) * XJ(3, 3)) / det;
    XJI(2, 2) = (XJ(1, 1) * XJ(3, 3) - XJ(1, 3) * XJ(3, 1)) / det;
    XJI(2, 3) = (XJ(1, 3) * XJ(2, 1) - XJ(1, 1) * XJ(2, 3)) / det;
    XJI(3, 1) = (XJ(2, 1) * XJ(3, 2) - XJ(2, 2) * XJ(3, 1)) / det;
    XJI(3, 2) = (XJ(1, 2) * XJ(3, 1) - XJ(1, 1) * XJ(3, 2)) / det;
    XJI(3, 3) = (XJ(1, 1) * XJ(2, 2) - XJ(1, 2) * XJ(2, 1)) / det;
    for (int m = 1; m <= 8; ++m) {
        for (int c = 1; c <= 3; ++c) {
            B(c, m, p) = XJI(c, 1) * P(1, m) + XJI(c, 2) * P(2, m) + XJI(c, 3) * P(3, m);
        }
    }
}

// A determinant that rejects the element: at or below the floor, or not a number.
bool degenerate(double det) { return !(det > JACOBIAN_FLOOR); }

}  // namespace

ElementShape element_shape(const platform::View2<std::int32_t>& IX, std::int32_t e) {
    return IX(4, e) > 0 || IX(8, e) > 0 ? ElementShape::Hexahedron : ElementShape::Wedge;
}

// N = (1 + ri r)(1 + si s)(1 + ti t) / 8 for the corner (ri, si, ti) of each slot.
void HEXA_SF(double R, double S, double T, ShapeValues& EN, LocalDerivatives& P) {
    const double rp = 1.0 + R, rm = 1.0 - R;
    const double sp = 1.0 + S, sm = 1.0 - S;
    const double tp = 1.0 + T, tm = 1.0 - T;

    EN(1) = 0.125 * rp * sp * tp;
    EN(2) = 0.125 * rm * sp * tp;
    EN(3) = 0.125 * rm * sm * tp;
    EN(4) = 0.125 * rp * sm * tp;
    EN(5) = 0.125 * rp * sp * tm;
    EN(6) = 0.125 * rm * sp * tm;
    EN(7) = 0.125 * rm * sm * tm;
    EN(8) = 0.125 * rp * sm * tm;

    // d/dr
    P(1, 1) = 0.125 * sp * tp;
    P(1, 2) = -0.125 * sp * tp;
    P(1, 3) = -0.125 * sm * tp;
    P(1, 4) = 0.125 * sm * tp;
    P(1, 5) = 0.125 * sp * tm;
    P(1, 6) = -0.125 * sp * tm;
    P(1, 7) = -0.125 * sm * tm;
    P(1, 8) = 0.125 * sm * tm;
    // d/ds
    P(2, 1) = 0.125 * rp * tp;
    P(2, 2) = 0.125 * rm * tp;
    P(2, 3) = -0.125 * rm * tp;
    P(2, 4) = -0.125 * rp * tp;
    P(2, 5) = 0.125 * rp * tm;
    P(2, 6) = 0.125 * rm * tm;
    P(2, 7) = -0.125 * rm * tm;
    P(2, 8) = -0.125 * rp * tm;
    // d/dt
    P(3, 1) = 0.125 * rp * sp;
    P(3, 2) = 0.125 * rm * sp;
    P(3, 3) = 0.125 * rm * sm;
    P(3, 4) = 0.125 * rp * sm;
    P(3, 5) = -0.125 * rp * sp;
    P(3, 6) = -0.125 * rm * sp;
    P(3, 7) = -0.125 * rm * sm;
    P(3, 8) = -0.125 * rp * sm;
}

// Triangle coordinates r, s (u = 1 - r - s) times the linear functions of t.
void WEDGE_SF(double R, double S, double T, ShapeValues& EN, LocalDerivatives& P) {
    const double U = 1.0 - R - S;
    const double tp = 0.5 * (1.0 + T), tm = 0.5 * (1.0 - T);

    EN(1) = tp * R;
    EN(2) = tp * S;
    EN(3) = tp * U;
    EN(4) = 0.0;
    EN(5) = tm * R;
    EN(6) = tm * S;
    EN(7) = tm * U;
    EN(8) = 0.0;

    // d/dr
    P(1, 1) = tp;
    P(1, 2) = 0.0;
    P(1, 3) = -tp;
    P(1, 5) = tm;
    P(1, 6) = 0.0;
    P(1, 7) = -tm;
    // d/ds
    P(2, 1) = 0.0;
    P(2, 2) = tp;
    P(2, 3) = -tp;
    P(2, 5) = 0.0;
    P(2, 6) = tm;
    P(2, 7) = -tm;
    // d/dt
    P(3, 1) = 0.5 * R;
    P(3, 2) = 0.5 * S;
    P(3, 3) = 0.5 * U;
    P(3, 5) = -0.5 * R;
    P(3, 6) = -0.5 * S;
    P(3, 7) = -0.5 * U;
    // slots 4 and 8 carry no shape function
    for (int n = 1; n <= 3; ++n) {
        P(n, 4) = 0.0;
        P(n, 8) = 0.0;
    }
}

// Points in the order t outermost, then r, then s; a wedge counts its
// triangle points k = 1.. afresh for every t.
void THREED(const SlotValues& XX, const SlotValues& YY, const SlotValues& ZZ, ElementShape SHAPE, int INTR,
            int INTS, int INTT, int N, PointGeometry& geometry) {
    const bool wedge = SHAPE == ElementShape::Wedge;
    const bool orders_valid = INTR >= 1 && INTR <= 4 && INTS >= 1 && INTS <= 4 && INTT >= 1 && INTT <= 4 &&
                              INTR * INTS * INTT <= MAX_POINTS && (!wedge || INTR * INTS <= 4);
    if (!orders_valid) platform::fatal_error("THREED: integration orders outside the rules it holds");
    int p = 0;
    for (int j = 1; j <= INTT; ++j) {
        int k = 0;
        for (int l = 1; l <= INTR; ++l) {
            for (int m = 1; m <= INTS; ++m) {
                ++p;
                ShapeValues EN;
                LocalDerivatives P;
                double weight = 0.0;
                if (wedge) {
                    ++k;
                    WEDGE_SF(TRZETA(k), TSZETA(k), ZETA(j, INTT), EN, P);
                    weight = TRSW(k) * W(j, INTT);
                } else {
                    HEXA_SF(ZETA(l, INTR), ZETA(m, INTS), ZETA(j, INTT), EN, P);
                    weight = W(l, INTR) * W(m, INTS) * W(j, INTT);
                }
                for (int slot = 1; slot <= 8; ++slot) geometry.EN(slot, p) = EN(slot);

                Matrix3 XJ;
                const double det = jacobian(P, XX, YY, ZZ, XJ);
                geometry.EJ(p) = det;
                if (degenerate(det)) ZERO_JACOBIAN_STOP(N, det, XX, YY, ZZ);
                global_derivatives(XJ, det, P, geometry.B, p);
                geometry.WIWJ(p) = weight * det;
            }
        }
    }
}

// Nodes in the visiting order of THREED; a wedge skips the fourth (r, s) pair
// of each t and evaluates its corners at t = 1 (j = 1) and t = -1 (j = 2).
void THREEDN(const SlotValues& XX, const SlotValues& YY, const SlotValues& ZZ, ElementShape SHAPE, int INTR,
             int INTS, int INTT, GlobalDerivatives& B) {
    const bool wedge = SHAPE == ElementShape::Wedge;
    int p = 0;
    for (int j = 1; j <= INTT; ++j) {
        int k = 0;
        for (int l = 1; l <= INTR; ++l) {
            for (int m = 1; m <= INTS; ++m) {
                ShapeValues EN;
                LocalDerivatives P;
                if (wedge) {
                    ++k;
                    if (k > 3) continue;
                    if (p + 1 > 6) return;
                    ++p;
                    WEDGE_SF(TRZETAN[k - 1], TSZETAN[k - 1], 3.0 - 2.0 * j, EN, P);
                } else {
                    if (p + 1 > 8) return;
                    ++p;
                    HEXA_SF(RZETAN3D[p - 1], SZETAN3D[p - 1], TZETAN3D[p - 1], EN, P);
                }

                Matrix3 XJ;
                double det = jacobian(P, XX, YY, ZZ, XJ);
                if (!(std::abs(det) > JACOBIAN_FLOOR)) {
                    // A collapsed or flattened corner: take the derivatives of
                    // the element's centre, once.
                    if (wedge) {
                        WEDGE_SF(TRZETA(1), TSZETA(1), 0.0, EN, P);
                    } else {
                        HEXA_SF(0.0, 0.0, 0.0, EN, P);
                    }
                    det = jacobian(P, XX, YY, ZZ, XJ);
                    if (!(std::abs(det) > JACOBIAN_FLOOR)) {
                        for (int slot = 1; slot <= 8; ++slot) {
                            for (int c = 1; c <= 3; ++c) B(c, slot, p) = 0.0;
                        }
                        continue;
                    }
                }
                global_derivatives(XJ, det, P, B, p);
            }
        }
    }
}

}  // namespace zolt::edition3d
