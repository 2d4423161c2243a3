// The 3D input reader: its edition descriptor and its road, the shared steps
// of run.h with the 3D model pass in between.
#pragma once

#include "reader/edition.h"
#include "reader/model_cards.h"

namespace rzolt::edition3d {

inline constexpr ReaderEdition EDITION_T3{
    "C:\\ZOLT\\QV\\QVDATA\\DEBUG\\Rzolt_T3.dat",
    "Rzolt_T3.deb",
    {"                        ", " Program is running ... ", " Please wait ... ", "  ", "  "},
    "C:\\ZOLT\\ZOLTT3\\PROGRAM",
    write_fixed_scale,
    3,
    kurvo::kKeydim3D,
};

// The whole run of the 3D input reader.
[[noreturn]] void RZOLT_T3(const ReaderEdition& edition);

}  // namespace rzolt::edition3d
