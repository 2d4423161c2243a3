// Shape functions of the plane 4-node quadrilateral and 3-node triangle in
// their local coordinates (r, s).  The boundary-face integral of the 3D
// solver and the element library of the 2D solver evaluate them alike.
//
// Quadrilateral corners (r, s): 1 (1,1), 2 (-1,1), 3 (-1,-1), 4 (1,-1).
// Triangle corners: 1 (1,0), 2 (0,1), 3 (0,0); its fourth function and both
// of its derivatives are 0, so that every four-corner sum serves both shapes.
#pragma once

#include <array>

namespace zolt {

// One value per corner, corner 1 at index 0.
using CornerValues = std::array<double, 4>;

// The four shape functions SH at (R, S) and their derivatives SHR = dSH/dr
// and SHS = dSH/ds.  NUMNODES = 3 selects the triangle, any other value the
// bilinear quadrilateral.
inline void plane_shape_functions(double R, double S, int NUMNODES, CornerValues& SH, CornerValues& SHR,
                                  CornerValues& SHS) {
    if (NUMNODES == 3) {
        SH = {R, S, 1.0 - R - S, 0.0};
        SHR = {1.0, 0.0, -1.0, 0.0};
        SHS = {0.0, 1.0, -1.0, 0.0};
    } else {
        SH = {0.25 * (1.0 + R) * (1.0 + S), 0.25 * (1.0 - R) * (1.0 + S), 0.25 * (1.0 - R) * (1.0 - S),
              0.25 * (1.0 + R) * (1.0 - S)};
        SHR = {0.25 * (1.0 + S), -0.25 * (1.0 + S), -0.25 * (1.0 - S), 0.25 * (1.0 - S)};
        SHS = {0.25 * (1.0 + R), 0.25 * (1.0 - R), -0.25 * (1.0 - R), -0.25 * (1.0 + R)};
    }
}

}  // namespace zolt
