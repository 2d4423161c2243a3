// Error stops of the element routines.  Each writes its lines to the console
// and to the run's error file ERROR.TMP, then ends the run through the
// solver's error end (status 1, the lines passed on to MESSAGE.INP).
#pragma once

#include <string_view>

#include "solver/core/fixed_array.h"

namespace zolt {

// Element N has a Jacobian determinant at or below the floor (or one that is
// not a number): the element number, the determinant and the coordinates
// of its eight slots.
[[noreturn]] void ZERO_JACOBIAN_STOP(int N, double det, const SlotValues& XX, const SlotValues& YY,
                                     const SlotValues& ZZ);

// The same for a plane element of the 2D solver: the coordinates of its
// four slots (a triangle's fourth slot as 0).
[[noreturn]] void ZERO_JACOBIAN_STOP(int N, double det, const PlaneSlotValues& XX, const PlaneSlotValues& YY);

// Plane element M has no positive area in either node order (collinear or
// repeated nodes): the line " NEGATIVE VOLUME IN ELEMENT NO : " with M.
[[noreturn]] void NEGATIVE_VOLUME_STOP(int M);

// A node temperature of element N is not a number where the assembly looks
// up the element's temperature-dependent properties.
[[noreturn]] void TEMPERATURE_NAN_STOP(int N, int node);

// Material M names temperature function K, which the temperature-function
// table cannot serve; `reason` is the second error line.
[[noreturn]] void MATERIAL_FUNCTION_STOP(int M, int K, std::string_view reason);

}  // namespace zolt
