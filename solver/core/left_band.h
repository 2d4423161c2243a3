// The left band matrix A as the load routines address it: A(i, k) is the
// coefficient of equation i in band column k, column 1 the diagonal and
// column k >= 2 the coupling of equations i and i+k-1 (the upper band of the
// symmetric matrix).  It is the type of A in the model tables, so the loads
// add into the band storage the band solver keeps, whatever its layout.
#pragma once

#include "solver/work_arrays.h"

namespace zolt {

using LeftBand = decltype(ModelTables::A);

}  // namespace zolt
