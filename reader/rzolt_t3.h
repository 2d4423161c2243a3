// The 3D input reader: its edition descriptor and its road, the shared steps
// of run.h with the 3D model's own cards.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "reader/edition.h"
#include "solver/core/element_faces.h"
#include "reader/run.h"

namespace rzolt::edition3d {

// The scale record of the 3D reader: the coordinates are taken as they stand,
// scale factor 1.0 and x offset 0.0.
void write_fixed_scale();

// Group 9.3: the convection surfaces.
void READ_CONVECTION_SURFACES();

// A node card: its coordinates kept as the solver will read them, for the
// corner order of the element cards that follow.
void KEEP_NODE_PLACE(int node, std::span<const float> coordinates);

// An active element card with a material: the solver forms its matrices,
// and stops on a Jacobian determinant at or below 0.  An element whose
// determinant is negative at its centre and at every corner has its corners
// in mirrored order (slots 1 to 4 clockwise seen from outside), and is
// refused at its card, pointing to the corner order.  A distorted element
// whose determinant changes sign is left to the solver's stop.
void CHECK_CORNER_ORDER(int element, std::span<const int> slots, int material);

// A convection or radiation face of a solid element may not be a face it
// shares with another solid element, which lies inside the body; next to an
// inactive element, or of a heat-flux surface (a heating foil), it may.
// Refused at the surface's element list.
void CHECK_SURFACE_FACE(int element, int face);

inline constexpr std::array<std::string_view, 1> CARD_GROUPS_T3{"9.3.2.2-2"};

inline constexpr ReaderEdition EDITION_T3{
    "C:\\ZOLT\\QV\\QVDATA\\DEBUG\\Rzolt_T3.dat",
    "Rzolt_T3.deb",
    {"                        ", " Program is running ... ", " Please wait ... ", "  ", "  "},
    "C:\\ZOLT\\ZOLTT3\\PROGRAM",
    ASK_PROJECT_NAME,
    nullptr,
    "MESH HEADER",
    write_fixed_scale,
    nullptr,
    KEEP_NODE_PLACE,
    nullptr,
    CHECK_CORNER_ORDER,
    MeshCardForms{8, 16, 5, 14, 11, 16, 10, 0},
    ElementSides{zolt::edition3d::NEWIX8, zolt::edition3d::NEWIX6, {4, 8}, 3},
    kurvo::kDeckForm3D,
    READ_CONVECTION_SURFACES,
    3,
    kurvo::kKeydim3D,
    CARD_GROUPS_T3,
};

// The whole run of the 3D input reader.
[[noreturn]] void RZOLT_T3(const ReaderEdition& edition);

}  // namespace rzolt::edition3d
