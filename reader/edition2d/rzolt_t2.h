// The 2D input reader: its edition descriptor and its own cards (the control
// file of manual mode, the node-count and scale cards 4.1 and 4.2, the
// boundary node chains of group 9.3); everything else is the shared road of
// run.h with the 2D card forms.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "reader/card_places.h"
#include "reader/edition.h"

namespace rzolt::edition2d {

// Manual mode: ControlT2.dat of the project directory, else of the program
// folder, holding 1 names the project file "..\TRUX.DAT"; without such a
// file, or with another value, the name is asked for as in 3D.
std::string CONTROL_PROJECT_NAME();

// Card 4.1: the node count of the model.
int READ_NODE_COUNT_CARD();

// What cards 2.1 and 4.2 say of where the nodes lie: the plane switch
// (1 plane, 0 axisymmetric with x the radius) and the scale factor and x
// offset as the preprocessor reads them back from the card deck.
struct PlaneGeometry {
    int IPLANE = 1;
    float scale = 1.0f;
    float x_offset = 0.0f;
    CardPlace scale_place;  // where card 4.2 stands
};
extern PlaneGeometry PLANE;

// Card 2.1: IPLANE, 0 or 1 (the solver takes no other value).
void CHECK_PLANE_SWITCH();

// Card 4.2: the scale factor and x offset the preprocessor applies to the
// node coordinates, written as the deck's scale record.
void READ_SCALE_CARD();

// A node card: its coordinates as the preprocessor places the node in single
// precision, X = (x + offset) x scale and Y = y x scale, must stay within
// single precision, or the solver deck would hold an infinity; such a node
// is refused at its card, naming card 4.2.  In an axisymmetric model X is a
// radius and may not lie below 0 (the axis).  The node's coordinates are
// kept as the solver will read them from its deck: a radius below 0 is
// judged against the model's size once every node card is read
// (CHECK_RADII), by the rule the 2D solver judges its deck by
// (solver/edition2d/axis_rule.h): rounding noise about the axis lies on it.
void CHECK_RADIUS(int node, std::span<const float> coordinates);
// After the last node card: the first node card, in file order, whose
// radius lies below the axis by more than rounding noise is refused at its
// own place.
void CHECK_RADII();

// Group 9.3: the boundary node chains, each a heading, its card 9.3.2.2-1
// (type, two time functions, node count, two multipliers) and its nodes.
void READ_BOUNDARY_CHAINS();

// A segment of a chain joins two neighbouring nodes of its list along an
// element edge (of any element, active or not); a convection or radiation
// segment (`surface_only`) may not be an edge two solid elements share,
// which lies inside the body.  A heat-flux chain may run inside (a heating
// cable).  Refused at the chain's node list.  A model without elements has
// nothing to judge a chain by, and a node given twice in a row no segment.
void CHECK_CHAIN_SEGMENT(int from, int to, bool surface_only);

inline constexpr std::array<std::string_view, 2> CARD_GROUPS_T2{"4.1", "4.2"};

inline constexpr ReaderEdition EDITION_T2{
    "C:\\ZOLT\\QV\\QVDATA\\DEBUG\\Rzolt_T2.dat",
    "Rzolt_T2.deb",
    {"  ", "Program is running ... ", "Please wait ... ", "  ", "  "},
    "C:\\ZOLT\\ZOLTT2\\PROGRAM",
    CONTROL_PROJECT_NAME,
    READ_NODE_COUNT_CARD,
    "4.1",
    READ_SCALE_CARD,
    CHECK_PLANE_SWITCH,
    CHECK_RADIUS,
    CHECK_RADII,
    nullptr,
    MeshCardForms{7, 10, 4, 9, 7, 15, 10, 3},
    // Edges I-J, J-K, K-L, L-I of a quadrilateral; I-J, J-K, K-I of a triangle.
    ElementSides{{{{1, 2, 0, 0}, {2, 3, 0, 0}, {3, 4, 0, 0}, {4, 1, 0, 0}, {}, {}}},
                 {{{1, 2, 0, 0}, {2, 3, 0, 0}, {3, 1, 0, 0}, {}, {}, {}}},
                 {4, 0},
                 2},
    kurvo::kDeckForm2D,
    READ_BOUNDARY_CHAINS,
    1,
    kurvo::kKeydim2D,
    CARD_GROUPS_T2,
};

// The whole run of the 2D input reader.
[[noreturn]] void RZOLT_T2(const ReaderEdition& edition);

}  // namespace rzolt::edition2d
