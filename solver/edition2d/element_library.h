// Element library of the 2D solver: the 4-node quadrilateral and the 3-node
// triangle, plane or axisymmetric (x the radius), their shape functions,
// Jacobian and x/y derivatives, the element capacity and conduction matrices
// for unit properties, the derivatives at the element centre, and the
// derivatives at the element's own nodes.
//
// Node slots and local coordinates (r, s): quadrilateral 1 (1,1), 2 (-1,1),
// 3 (-1,-1), 4 (1,-1); triangle 1 (1,0), 2 (0,1), 3 (0,0), slot 4 empty.
// Every four-slot vector keeps a triangle's fourth entry at 0, so one loop
// over four slots serves both shapes.
#pragma once

#include "platform/view.h"
#include "solver/core/fixed_array.h"
#include "solver/core/model_tables.h"

namespace zolt::edition2d {

// Values of one element record: the capacity and conduction matrices and
// the centre derivatives.
inline constexpr int ELMAT_LENGTH = 40;

// The 2D element layout of the model tables: four node slots and the
// material, the 40-value record kept for every element, two gradient
// components (x, y), boundary node chains.
inline constexpr ElementLayout ELEMENT_LAYOUT{.IX_ROWS = 4 + 1,
                                              .DAAA_RECORD = ELMAT_LENGTH,
                                              .AGRAD_COMPONENTS = 2,
                                              .DAAA_EVERY_ELEMENT = true,
                                              .BOUNDARY = BoundaryTables::Chains};

// The element block ELMAT, valid for the element of the last ELEMT4 or
// ELEMT3 call, in record order:
//   1-16 RC(4,4) capacity for unit volumetric capacity, column by column,
//   17-32 RK(4,4) conduction for unit isotropic conductivity, same order,
//   33-36 HX, 37-40 HY the x and y derivatives at the element centre.
// A triangle's row and column 4 and HX(4), HY(4) are 0.
struct ElementMatrixBlock {
    FixedArray<double, ELMAT_LENGTH> values;

    double& RC(int i, int j) { return values(4 * (j - 1) + i); }
    double& RK(int i, int j) { return values(16 + 4 * (j - 1) + i); }
    double& HX(int i) { return values(32 + i); }
    double& HY(int i) { return values(36 + i); }
    double RC(int i, int j) const { return values(4 * (j - 1) + i); }
    double RK(int i, int j) const { return values(16 + 4 * (j - 1) + i); }
    double HX(int i) const { return values(32 + i); }
    double HY(int i) const { return values(36 + i); }
};

extern ElementMatrixBlock ELMAT;

// P(1, i) = dH(i)/dr, P(2, i) = dH(i)/ds.
using LocalDerivatives = FixedArray<double, 2, 4>;
// EN(m, i): shape function m at node position i.
using NodeShapes = FixedArray<double, 4, 4>;
// B(c, m, i): derivative in direction c (1 x, 2 y) of shape function m at node position i.
using NodeDerivatives = FixedArray<double, 2, 4, 4>;

// Shape functions H and local derivatives P at (R, S); NNODE = 3 the
// triangle, any other value the quadrilateral.
void SHAPE(double R, double S, PlaneSlotValues& H, LocalDerivatives& P, int NNODE);

// Shape functions H, x and y derivatives HX, HY and Jacobian determinant DET
// of the quadrilateral with slot coordinates X, Y at (R, S).  A determinant
// that is 0 or not finite leaves HX and HY at 0: the caller stops the run.
void HXHY_4(double R, double S, const PlaneSlotValues& X, const PlaneSlotValues& Y, PlaneSlotValues& H,
            PlaneSlotValues& HX, PlaneSlotValues& HY, double& DET);
// The same for the triangle; X(4) and Y(4) are not read.
void HXHY_3(double R, double S, const PlaneSlotValues& X, const PlaneSlotValues& Y, PlaneSlotValues& H,
            PlaneSlotValues& HX, PlaneSlotValues& HY, double& DET);

// Fills ELMAT for element N from its slot coordinates X, Y.  NFIRST = 0
// integrates (quadrilateral: the 2 x 2 Gauss rule; triangle: the 4-point
// rule), with the radius at the point as a factor when IPLANE = 0, and
// stores the record in DAAA(1..40, N); any other NFIRST restores it from
// there.  A Jacobian determinant that is 0 or not finite at a point ends
// the run with the element's error lines.
void ELEMT4(const PlaneSlotValues& X, const PlaneSlotValues& Y, int IPLANE, int NFIRST, int N,
            platform::View2<double> DAAA);
void ELEMT3(const PlaneSlotValues& X, const PlaneSlotValues& Y, int IPLANE, int NFIRST, int N,
            platform::View2<double> DAAA);

// Shape functions EN, determinants EJ and x/y derivatives B at the element's
// own nodes, visited through NR x NS positions (the caller passes 2 and 2;
// a triangle skips position 4 and leaves it untouched).  N names the
// element only.  Never ends the run: at a node where the determinant is
// not above the Jacobian floor the element centre is taken instead, and
// when the centre fails too the node's derivatives are 0.
void TWODN(const PlaneSlotValues& XX, const PlaneSlotValues& YY, int NR, int NS, int N, NodeDerivatives& B,
           NodeShapes& EN, PlaneSlotValues& EJ, int NNODE);

}  // namespace zolt::edition2d
