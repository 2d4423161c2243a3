// What distinguishes one edition of the input reader from the other: the
// debug control and trace file names, the console banner, the program folder,
// the scale record of the card deck, the head card of a mesh or contour plot
// request and the dimension file written before it.
// The routines shared by both editions take these as parameters.
#pragma once

#include <array>
#include <string_view>

#include "preprocessor/dimension_file.h"

namespace rzolt {

struct ReaderEdition {
    std::string_view debug_control;          // trace level and stop value
    std::string_view trace_file;             // trace in the working directory
    std::array<std::string_view, 5> banner;  // five free-format console lines
    std::string_view program_folder;         // InitialTemp.dat when the project has none
    // Writes the scale record of the card deck (scale factor, x offset) after
    // the node count: the 3D reader writes a fixed pair.
    void (*scale_record)();
    // Card 11.1: 3 fields (NPTYPE, IHOR, IVER) written as three values, or
    // NPTYPE alone written as one.
    int plot_head_fields;
    kurvo::DimensionLayout keydim;  // the records of KEYDIM.TMP
};

}  // namespace rzolt
