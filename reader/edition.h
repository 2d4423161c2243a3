// What distinguishes one edition of the input reader from the other: the
// debug control and trace file names and the console banner.  The routines
// shared by both editions take these as parameters.
#pragma once

#include <array>
#include <string_view>

namespace rzolt {

struct ReaderEdition {
    std::string_view debug_control;          // trace level and stop value
    std::string_view trace_file;             // trace in the working directory
    std::array<std::string_view, 5> banner;  // five free-format console lines
};

inline constexpr ReaderEdition EDITION_T3{
    "C:\\ZOLT\\QV\\QVDATA\\DEBUG\\Rzolt_T3.dat",
    "Rzolt_T3.deb",
    {"                        ", " Program is running ... ", " Please wait ... ", "  ", "  "},
};

}  // namespace rzolt
