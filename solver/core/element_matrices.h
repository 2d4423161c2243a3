// Element matrices of the 3D solver: the capacity matrix (integral of
// N^T N), the three conduction matrices (integrals of the products of the
// shape-function derivatives in x, in y and in z), the derivatives at the
// element centre and the element volume.  They carry no material property;
// the assembly applies density times specific heat and the conductivity.
//
// In in-core mode every element's matrices are integrated once, on the run's
// first pass, kept packed in DAAA, and restored from there on every later pass.
#pragma once

#include <span>

#include "platform/view.h"
#include "solver/core/element_geometry.h"
#include "solver/core/fixed_array.h"
#include "solver/core/record_copy.h"
#include "solver/core/model_tables.h"

namespace zolt::edition3d {

// Entries of a packed symmetric 8 x 8 matrix.
inline constexpr int PACKED_MATRIX_LENGTH = 36;
// Values of one element-matrix record: four packed matrices and the three
// centre derivatives of the eight slots.
inline constexpr int DAAA_RECORD = 4 * PACKED_MATRIX_LENGTH + 3 * 8;
static_assert(DAAA_RECORD == 168);

// The 3D element layout of the model tables: eight node slots and the
// material, the record above, three gradient components.
inline constexpr ElementLayout ELEMENT_LAYOUT{.IX_ROWS = 8 + 1,
                                              .DAAA_RECORD = DAAA_RECORD,
                                              .AGRAD_COMPONENTS = 3,
                                              .DAAA_EVERY_ELEMENT = false,
                                              .BOUNDARY = BoundaryTables::Faces};

using SlotMatrix = FixedArray<double, 8, 8>;

// The element-matrix block, valid for the element of the last ELEMT_3D call.
// The packed record lists each symmetric matrix as the couplings (k, j) for
// j = 1..8 and k = 1..j, entry j(j-1)/2 + k:
//   1-36 RC_C, 37-72 RK_X, 73-108 RK_Y, 109-144 RK_Z,
//   145-152 H_X, 153-160 H_Y, 161-168 H_Z (centre derivatives).
struct ElementMatrixBlock {
    FixedArray<double, DAAA_RECORD> packed;
    SlotMatrix RCC, RKX, RKY, RKZ;  // unpacked, full and symmetric, by slot
    SlotValues HX, HY, HZ;          // shape-function derivatives at the element centre

    double& RC_C(int i) { return packed(i); }
    double& RK_X(int i) { return packed(PACKED_MATRIX_LENGTH + i); }
    double& RK_Y(int i) { return packed(2 * PACKED_MATRIX_LENGTH + i); }
    double& RK_Z(int i) { return packed(3 * PACKED_MATRIX_LENGTH + i); }
    double& H_X(int j) { return packed(4 * PACKED_MATRIX_LENGTH + j); }
    double& H_Y(int j) { return packed(4 * PACKED_MATRIX_LENGTH + 8 + j); }
    double& H_Z(int j) { return packed(4 * PACKED_MATRIX_LENGTH + 16 + j); }
};

extern ElementMatrixBlock ELMAT;

// Fills ELMAT for element N of shape SHAPE from its slot coordinates X, Y, Z.  With INCORE = 1 and NFIRST not 0 it restores the element's
// DAAA record; otherwise it integrates, sets VOL(N) and, with INCORE = 1,
// stores the record.  DAAA is (168, NCONT) in in-core mode, else (168, 1).
void ELEMT_3D(const SlotValues& X, const SlotValues& Y, const SlotValues& Z, ElementShape SHAPE, int INCORE,
              int NFIRST, int N, platform::View2<double> DAAA, platform::View1<double> VOL);

}  // namespace zolt::edition3d
