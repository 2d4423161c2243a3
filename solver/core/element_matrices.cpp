// Element matrices of the 3D solver, integrated with the 2 x 2 x 2 rule (a
// wedge: the 4-point triangle rule times 2 points in t), and their packed
// in-core copy.
#include "solver/core/element_matrices.h"

#include <algorithm>

#include "platform/host.h"
#include "solver/core/element_geometry.h"

namespace zolt::edition3d {

ElementMatrixBlock ELMAT;

namespace {

PointGeometry geometry;  // the points of the current element

// Packed record -> full symmetric matrices and centre derivatives.
void unpack(ElementMatrixBlock& e) {
    int i = 0;
    for (int j = 1; j <= 8; ++j) {
        for (int k = 1; k <= j; ++k) {
            ++i;
            e.RCC(j, k) = e.RCC(k, j) = e.RC_C(i);
            e.RKX(j, k) = e.RKX(k, j) = e.RK_X(i);
            e.RKY(j, k) = e.RKY(k, j) = e.RK_Y(i);
            e.RKZ(j, k) = e.RKZ(k, j) = e.RK_Z(i);
        }
        e.HX(j) = e.H_X(j);
        e.HY(j) = e.H_Y(j);
        e.HZ(j) = e.H_Z(j);
    }
}

// Lower triangles -> packed record, and the upper triangles mirrored.
void pack(ElementMatrixBlock& e) {
    int i = 0;
    for (int j = 1; j <= 8; ++j) {
        for (int k = 1; k <= j; ++k) {
            ++i;
            e.RC_C(i) = e.RCC(k, j) = e.RCC(j, k);
            e.RK_X(i) = e.RKX(k, j) = e.RKX(j, k);
            e.RK_Y(i) = e.RKY(k, j) = e.RKY(j, k);
            e.RK_Z(i) = e.RKZ(k, j) = e.RKZ(j, k);
        }
    }
}

std::span<double> record_of(platform::View2<double> DAAA, int N) { return DAAA.column(N); }

}  // namespace

void ELEMT_3D(const SlotValues& X, const SlotValues& Y, const SlotValues& Z, ElementShape SHAPE, int INCORE,
              int NFIRST, int N, platform::View2<double> DAAA, platform::View1<double> VOL) {
    ElementMatrixBlock& e = ELMAT;
    if (INCORE == 1 && NFIRST != 0) {
        WREAD(record_of(DAAA, N), DAAA_RECORD, e.packed.values, 0);
        unpack(e);
        return;
    }

    // Capacity w N^T N and conduction w B_c^T B_c over the eight points.
    VOL(N) = 0.0;
    e.RCC.fill(0.0);
    e.RKX.fill(0.0);
    e.RKY.fill(0.0);
    e.RKZ.fill(0.0);
    THREED(X, Y, Z, SHAPE, 2, 2, 2, N, geometry);
    for (int p = 1; p <= 8; ++p) {
        const double w = geometry.WIWJ(p);
        for (int j = 1; j <= 8; ++j) {
            for (int k = 1; k <= j; ++k) {
                e.RCC(j, k) += geometry.EN(j, p) * geometry.EN(k, p) * w;
                e.RKX(j, k) += geometry.B(1, j, p) * geometry.B(1, k, p) * w;
                e.RKY(j, k) += geometry.B(2, j, p) * geometry.B(2, k, p) * w;
                e.RKZ(j, k) += geometry.B(3, j, p) * geometry.B(3, k, p) * w;
            }
        }
        VOL(N) += w;
    }
    pack(e);

    // Derivatives at the single centre point.
    THREED(X, Y, Z, SHAPE, 1, 1, 1, N, geometry);
    for (int j = 1; j <= 8; ++j) {
        e.HX(j) = e.H_X(j) = geometry.B(1, j, 1);
        e.HY(j) = e.H_Y(j) = geometry.B(2, j, 1);
        e.HZ(j) = e.H_Z(j) = geometry.B(3, j, 1);
    }

    if (INCORE == 1) WREAD(record_of(DAAA, N), DAAA_RECORD, e.packed.values, 1);
}

}  // namespace zolt::edition3d
