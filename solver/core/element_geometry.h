// Element geometry of the 3D solver: the isoparametric 8-node hexahedron and
// 6-node wedge, their shape functions, and the Gauss integration over them.
//
// Every element has eight node slots numbered as in the element table IX.
// Hexahedron corners (r, s, t): slot 1 (1,1,1), 2 (-1,1,1), 3 (-1,-1,1),
// 4 (1,-1,1), 5..8 the same with t = -1.  Wedge: slots 1, 2, 3 are the
// triangle corners (r, s) = (1,0), (0,1), (0,0) on t = 1, slots 5, 6, 7 the
// same on t = -1; slots 4 and 8 carry no node and no shape function.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/core/fixed_array.h"

namespace zolt::edition3d {

// The two shapes of the 3D element table.
enum class ElementShape { Hexahedron, Wedge };

// The shape of element e: a wedge when slots 4 and 8 both hold no node, a
// hexahedron otherwise.
ElementShape element_shape(const platform::View2<std::int32_t>& IX, std::int32_t e);

// Most points a geometry evaluation may ask for (3 x 3 x 3).
inline constexpr int MAX_POINTS = 27;

// Shape functions of the eight slots at one point and their derivatives
// P(n, m) with respect to local coordinate n (1 r, 2 s, 3 t).
using ShapeValues = FixedArray<double, 8>;
using LocalDerivatives = FixedArray<double, 3, 8>;
// Global derivatives B(c, m, p) of slot m's shape function in direction c
// (1 x, 2 y, 3 z) at point or node p.
using GlobalDerivatives = FixedArray<double, 3, 8, MAX_POINTS>;

// What THREED leaves for the points of a Gauss rule.
struct PointGeometry {
    FixedArray<double, 8, MAX_POINTS> EN;  // EN(m, p): shape function of slot m at point p
    GlobalDerivatives B;                   // B(c, m, p)
    FixedArray<double, MAX_POINTS> EJ;     // Jacobian determinant at point p
    FixedArray<double, MAX_POINTS> WIWJ;   // integration weight times EJ(p)
};

void HEXA_SF(double R, double S, double T, ShapeValues& EN, LocalDerivatives& P);
void WEDGE_SF(double R, double S, double T, ShapeValues& EN, LocalDerivatives& P);

// Geometry of element N at the points of the INTR x INTS x INTT Gauss rule
// (each order 1..4; a wedge takes the first INTR x INTS points of the
// triangle rule times INTT points in t).  A determinant at or below the
// Jacobian floor, or one that is not a number, ends the run with the
// element's error lines.
void THREED(const SlotValues& XX, const SlotValues& YY, const SlotValues& ZZ, ElementShape SHAPE, int INTR,
            int INTS, int INTT, int N, PointGeometry& geometry);

// Global derivatives at the element's own nodes: a hexahedron's slots 1..8,
// a wedge's slots 1, 2, 3, 5, 6, 7 as nodes 1..6.  Never ends the run: at a
// node where the mapping degenerates the derivatives of the element centre
// are taken instead, and when the centre degenerates too they are zero.
void THREEDN(const SlotValues& XX, const SlotValues& YY, const SlotValues& ZZ, ElementShape SHAPE, int INTR,
             int INTS, int INTT, GlobalDerivatives& B);

}  // namespace zolt::edition3d
