// The faces of the 3D elements as the boundary cards number them (card
// 9.3.2.2-1's face 1 to 6), one table for the solver's boundary faces and
// the input reader's check that a convection face lies on the surface.
#pragma once

#include <array>

namespace zolt::edition3d {

// Node slots of the six faces of a hexahedron and of a wedge, in the slot
// numbering of the element table; 0 marks a missing slot (wedge face 4 is
// no face, wedge faces 5 and 6 are triangles).
inline constexpr std::array<std::array<int, 4>, 6> NEWIX8 = {{
    {5, 6, 2, 1}, {6, 7, 3, 2}, {7, 8, 4, 3}, {8, 5, 1, 4}, {1, 2, 3, 4}, {6, 5, 8, 7},
}};
inline constexpr std::array<std::array<int, 4>, 6> NEWIX6 = {{
    {5, 6, 2, 1}, {6, 7, 3, 2}, {7, 5, 1, 3}, {0, 0, 0, 0}, {1, 2, 3, 0}, {6, 5, 7, 0},
}};

}  // namespace zolt::edition3d
