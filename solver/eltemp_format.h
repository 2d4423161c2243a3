// Records of the element temperature file ..\ELTEMP.DAT (channel 3), shared
// by the main program (header), the assembly (a block per output time) and
// the time-step loop (end record).  The file is read back by a follow-on
// analysis, so every record keeps its layout to the column.
#pragma once

#include <string_view>

namespace zolt {

// Block head, with the time: a label line, the time, the column heads.
inline constexpr std::string_view ELTEMP_BLOCK_HEAD =
    "(' Time        ',/,1X,E12.5,/,' NELNO MN  Ttop        Tbot        T,x         T,y         T,z')";
// One element: number, material, mean temperature twice (Ttop, Tbot) and the
// temperature gradient at the element centre.  The block ends with this
// record holding -1, 0 and five zeros.
inline constexpr std::string_view ELTEMP_ELEMENT_RECORD = "(I6,1X,I2,5(1X,E11.4))";
// After the last step: the time label and -1.0.
inline constexpr std::string_view ELTEMP_END_RECORD = "(' Time        ',/,1X,E12.5)";

}  // namespace zolt
