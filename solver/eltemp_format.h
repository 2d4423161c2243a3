// Records of the element temperature file ..\ELTEMP.DAT (channel 3), shared
// by the main program (header), the assembly (a block per output time) and
// the time-step loop (end record).  The file is read back by a follow-on
// analysis, so every record keeps its layout to the column.
#pragma once

#include <array>
#include <string_view>

namespace zolt {

// Header, once, from the main program: the run title, then 21 fixed lines of
// 61 characters.
inline constexpr std::string_view ELTEMP_TITLE = "(A49)";
inline constexpr std::array<std::string_view, 21> ELTEMP_HEADER_LINES = {
    " Matno Model                                                 ",
    "              T_o         E_da                               ",
    "              E_u         V_u         E_f         V_f        ",
    " For Model=1  Alpha_c                                        ",
    " For Model=2  Strain_m    dT_o                               ",
    " For Model=3  RateN_m     T_m         g_T         Z_eta      ",
    "   1       1                                                 ",
    "              0.0         0.9                                ",
    "              1120.       0.3         20811.      0.3        ",
    "              70.e-06                                        ",
    "   2       2                                                 ",
    "              0.0         0.9                                ",
    "              1120.       0.3         20811.      0.3        ",
    "              0.0905      0.5                                ",
    "   3       3                                                 ",
    "              0.0         0.9                                ",
    "              1120.       0.3         20811.      0.3        ",
    "              6.02e-05   -0.87        100.        0.6        ",
    "  -1       0                                                 ",
    "              0.0         0.0                                ",
    "              0.0         0.0         0.0         0.0        ",
};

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
