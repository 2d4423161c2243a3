// The elements of the model as the input reader keeps them for the checks
// that look across cards, and the sides the elements share.  A side is an
// edge of a 2D element or a face of a 3D element, known by its corner
// nodes.  A side that two solid elements (active, with a material) share
// lies inside the body; one that a single element has, or one next to an
// inactive element, lies on its surface.  The boundary cards (2D chains, 3D
// convection surfaces) are checked against it.
//
// The elements at each node are listed once, when the first boundary card
// asks (two passes over the element table); a side is then looked for among
// the few elements at its first node, so that neither building nor asking
// grows faster than the model.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace rzolt {

// The sides of an element shape, numbered as the cards number them, each as
// its corner slots (0 where a side has fewer corners, all 0 for no side).
// An element takes the reduced shape (wedge, triangle) when every slot of
// `reduced_when_empty` (0: an unused entry) holds no node.
struct ElementSides {
    std::array<std::array<int, 4>, 6> full;
    std::array<std::array<int, 4>, 6> reduced;
    std::array<int, 2> reduced_when_empty;
    int least_corners;  // a side of fewer distinct corner nodes is none (a point, an edge of a face)
};

// A side as its distinct corner nodes in ascending order, then zeros; all
// zeros for no side.
using SideNodes = std::array<int, 4>;
SideNodes side_nodes(std::span<const int> corners, int least_corners);

// The element table of a model pass: `count` element numbers, none kept yet
// (the index of the sides is dropped).
void START_ELEMENT_TABLE(int count);
// Keeps the element card of element `number` (1..count): its node slots,
// whether it is active and its material.
void KEEP_ELEMENT(int number, std::span<const int> slots, bool active, int material);

// Active with a material: an element whose matrices the solver forms.
bool solid_element(int number);

// Side `side` (1..6) of element `number`, by its corner nodes.
SideNodes element_side(const ElementSides& sides, int number, int side);

// The elements that have a side: how many, active or not, and the solid
// ones by number.
struct SideUse {
    int elements = 0;
    std::vector<int> solid;
};
SideUse side_use(const ElementSides& sides, const SideNodes& nodes);

}  // namespace rzolt
