// The sides the reader's elements share, which the boundary cards are
// checked against: faces of hexahedra and wedges in the numbering of card
// 9.3.2.2-1, edges of quadrilaterals and triangles, sides of collapsed
// elements, and how many elements (solid or not) have each side.
#include "reader/element_sides.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "reader/edition2d/rzolt_t2.h"
#include "reader/rzolt_t3.h"

namespace {

using rzolt::SideNodes;
using rzolt::side_nodes;
using rzolt::side_use;

const rzolt::ElementSides& FACES = rzolt::edition3d::EDITION_T3.sides;
const rzolt::ElementSides& EDGES = rzolt::edition2d::EDITION_T2.sides;

void keep(int number, std::vector<int> slots, bool active = true, int material = 1) {
    rzolt::KEEP_ELEMENT(number, slots, active, material);
}

TEST(ElementSides, ASideIsItsDistinctNodesInOrder) {
    EXPECT_EQ(side_nodes(std::vector<int>{8, 3}, 2), (SideNodes{3, 8, 0, 0}));
    EXPECT_EQ(side_nodes(std::vector<int>{7, 5, 9, 6}, 3), (SideNodes{5, 6, 7, 9}));
    // A corner given twice (a collapsed face) is a triangle; fewer corners
    // than the side needs, or empty slots only, are no side.
    EXPECT_EQ(side_nodes(std::vector<int>{4, 2, 2, 9}, 3), (SideNodes{2, 4, 9, 0}));
    EXPECT_EQ(side_nodes(std::vector<int>{4, 4, 9, 9}, 3), SideNodes{});
    EXPECT_EQ(side_nodes(std::vector<int>{6, 6}, 2), SideNodes{});
    EXPECT_EQ(side_nodes(std::vector<int>{0, 0, 0, 0}, 3), SideNodes{});
}

// Two hexahedra of the bar, 1 from x = 0 to 1 (nodes 1-4 at x = 0, 5-8 at
// x = 1) and 2 on to x = 2 (nodes 9-12), slots 1-4 on the far side: face 5
// of element 1 is face 6 of element 2.
TEST(ElementSides, TwoHexahedraShareOneFace) {
    rzolt::START_ELEMENT_TABLE(3);
    keep(1, {5, 6, 7, 8, 1, 2, 3, 4});
    keep(2, {9, 10, 11, 12, 5, 6, 7, 8});
    EXPECT_EQ(rzolt::element_side(FACES, 1, 5), (SideNodes{5, 6, 7, 8}));
    EXPECT_EQ(rzolt::element_side(FACES, 2, 6), (SideNodes{5, 6, 7, 8}));
    const rzolt::SideUse inner = side_use(FACES, rzolt::element_side(FACES, 1, 5));
    EXPECT_EQ(inner.elements, 2);
    EXPECT_EQ(inner.solid, (std::vector<int>{1, 2}));
    const rzolt::SideUse outer = side_use(FACES, rzolt::element_side(FACES, 2, 5));
    EXPECT_EQ(outer.elements, 1);
    EXPECT_EQ(outer.solid, (std::vector<int>{2}));
    // Element 3 has no card; its faces are none.
    EXPECT_EQ(rzolt::element_side(FACES, 3, 1), SideNodes{});
    EXPECT_EQ(side_use(FACES, SideNodes{}).elements, 0);
}

// An inactive element, or one without a material, has its sides, but is
// not solid: a face it shares with a solid element is on the surface.
TEST(ElementSides, OnlyActiveElementsWithAMaterialAreSolid) {
    rzolt::START_ELEMENT_TABLE(3);
    keep(1, {5, 6, 7, 8, 1, 2, 3, 4});
    keep(2, {9, 10, 11, 12, 5, 6, 7, 8}, false, 1);
    keep(3, {13, 14, 15, 16, 9, 10, 11, 12}, true, 0);
    EXPECT_TRUE(rzolt::solid_element(1));
    EXPECT_FALSE(rzolt::solid_element(2));
    EXPECT_FALSE(rzolt::solid_element(3));
    EXPECT_EQ(side_use(FACES, rzolt::element_side(FACES, 1, 5)).solid, (std::vector<int>{1}));
    EXPECT_EQ(side_use(FACES, rzolt::element_side(FACES, 2, 5)).elements, 2);
}

// A wedge (slots 4 and 8 empty) has faces 1-3 of four corners, no face 4,
// and triangles 5 and 6; two wedges stacked share a triangle, and a wedge
// and a hexahedron side by side a quadrilateral.
TEST(ElementSides, WedgesHaveTriangularEndsAndNoFaceFour) {
    rzolt::START_ELEMENT_TABLE(3);
    keep(1, {1, 2, 3, 0, 4, 5, 6, 0});
    keep(2, {7, 8, 9, 0, 1, 2, 3, 0});
    keep(3, {20, 21, 2, 1, 22, 23, 5, 4});
    EXPECT_EQ(rzolt::element_side(FACES, 1, 4), SideNodes{});
    EXPECT_EQ(rzolt::element_side(FACES, 1, 5), (SideNodes{1, 2, 3, 0}));
    EXPECT_EQ(rzolt::element_side(FACES, 2, 6), (SideNodes{1, 2, 3, 0}));
    EXPECT_EQ(side_use(FACES, rzolt::element_side(FACES, 1, 5)).solid, (std::vector<int>{1, 2}));
    // Face 1 of the wedge (slots 5, 6, 2, 1: nodes 4, 5, 2, 1) is face 3 of the
    // hexahedron (slots 7, 8, 4, 3: nodes 5, 4, 1, 2).
    EXPECT_EQ(rzolt::element_side(FACES, 1, 1), (SideNodes{1, 2, 4, 5}));
    EXPECT_EQ(side_use(FACES, rzolt::element_side(FACES, 1, 1)).solid, (std::vector<int>{1, 3}));
}

// Quadrilaterals have the edges I-J, J-K, K-L, L-I, a triangle (L = 0) I-J,
// J-K, K-I; an edge is found whichever way round it is asked for.
TEST(ElementSides, QuadrilateralAndTriangleEdges) {
    rzolt::START_ELEMENT_TABLE(2);
    keep(1, {1, 2, 5, 4});
    keep(2, {2, 3, 5, 0});
    EXPECT_EQ(rzolt::element_side(EDGES, 1, 4), (SideNodes{1, 4, 0, 0}));
    EXPECT_EQ(rzolt::element_side(EDGES, 2, 3), (SideNodes{2, 5, 0, 0}));
    EXPECT_EQ(rzolt::element_side(EDGES, 2, 4), SideNodes{});
    EXPECT_EQ(side_use(EDGES, side_nodes(std::vector<int>{5, 2}, 2)).solid, (std::vector<int>{1, 2}));
    EXPECT_EQ(side_use(EDGES, side_nodes(std::vector<int>{3, 5}, 2)).elements, 1);
    EXPECT_EQ(side_use(EDGES, side_nodes(std::vector<int>{1, 5}, 2)).elements, 0);  // a diagonal
}

// A table started anew forgets the elements and the index built from them.
TEST(ElementSides, ANewTableForgetsTheOld) {
    rzolt::START_ELEMENT_TABLE(1);
    keep(1, {1, 2, 5, 4});
    EXPECT_EQ(side_use(EDGES, side_nodes(std::vector<int>{1, 2}, 2)).elements, 1);
    rzolt::START_ELEMENT_TABLE(1);
    EXPECT_EQ(side_use(EDGES, side_nodes(std::vector<int>{1, 2}, 2)).elements, 0);
    keep(1, {1, 2, 3, 0});
    EXPECT_EQ(side_use(EDGES, side_nodes(std::vector<int>{1, 3}, 2)).elements, 1);
}

}  // namespace
