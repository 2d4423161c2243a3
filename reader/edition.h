// What distinguishes one edition of the input reader from the other: the
// debug control and trace file names, the console banner, the program folder,
// how manual mode finds the project file, where the node count stands, the
// scale record of the card deck, the forms of the node and element cards, the
// fluid-set record and group 9.3 of the model, the head card of a mesh or contour plot
// request and the dimension file written before it.
// The routines shared by both editions take these as parameters.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "preprocessor/card_deck.h"
#include "preprocessor/dimension_file.h"
#include "reader/element_sides.h"

namespace rzolt {

// The node and element cards of the mesh file, whose records the card deck's
// form of the edition gives.  A short node card holds the node number, ID,
// IDF, the coordinates, T and CF in this order; a long one holds the node
// number and ID in fields 1 and 2, IDF and the coordinates at fields of their
// own, and takes T from InitialTemp.dat and CF as 1.0.  An element card holds
// the element number, its node slots, the material number and IDH; the long
// form has the material and IDH at fields of their own.
struct MeshCardForms {
    int node_short_fields;      // the field count of the short node form
    int node_long_fields;       // the field count of the long node form
    int long_idf_field;         // IDF in the long node form
    int long_first_coordinate;  // the first coordinate in the long node form
    int element_short_fields;
    int element_long_fields;
    int long_material_field;    // MATNO in the long element form, IDH after it
    // The first node slots of an active element that must name a node (2D:
    // the corners I, J and K; only L may be 0); 0 where the shape rules of
    // the solver judge the zeros.
    int required_slots;
};

struct ReaderEdition {
    std::string_view debug_control;          // trace level and stop value
    std::string_view trace_file;             // trace in the working directory
    std::array<std::string_view, 5> banner;  // five free-format console lines
    std::string_view program_folder;         // InitialTemp.dat when the project has none
    // Manual mode: the project file name, through FILEPATH.
    std::string (*manual_project)();
    // The node count of the model: nullptr where the mesh header gives it
    // (its counts then bind the node and element cards); else the routine
    // that reads the node-count card after card group 3, labelled
    // `node_count_label`.
    int (*node_count_card)();
    std::string_view node_count_label;
    // Writes the scale record of the card deck (scale factor, x offset) after
    // the node count: the 3D reader writes a fixed pair.
    void (*scale_record)();
    // The edition's own checks of card 2.1 once it is read (2D: IPLANE);
    // nullptr where it has none.
    void (*control_card)();
    // The edition's own checks of a node card once its number is known, with
    // its coordinates as read (2D: an axisymmetric model's radius); nullptr
    // where it has none.
    void (*node_card)(int node, std::span<const float> coordinates);
    // The edition's own checks once the last node card is read, of what only
    // the whole set of nodes shows (2D: a radius below 0 against the model's
    // size); nullptr where it has none.
    void (*node_cards_end)();
    // The edition's own checks of an active element's card once its numbers
    // are known, with its node slots and material (3D: the corner order);
    // nullptr where it has none.
    void (*element_card)(int element, std::span<const int> slots, int material);
    MeshCardForms mesh;
    // The sides of the edition's elements, numbered as the boundary cards
    // number them (3D faces; 2D edges, which no card numbers).
    ElementSides sides;
    // The card deck's node, element and fluid-set records of the edition.
    kurvo::DeckForm deck;
    // Group 9.3 of the model: convection surfaces or boundary node chains.
    void (*boundary_group)();
    // Card 11.1: 3 fields (NPTYPE, IHOR, IVER) written as three values, or
    // NPTYPE alone written as one.
    int plot_head_fields;
    kurvo::DimensionLayout keydim;  // the records of KEYDIM.TMP
    // The card groups of the model and mesh files that only this edition
    // reads (3D: the surface multipliers; 2D: the node count and the scale).
    std::span<const std::string_view> own_card_groups;
};

}  // namespace rzolt
