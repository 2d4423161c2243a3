// The element block of the 3D solver at an output time: the element mean
// temperatures of ..\CONTSS.DAT, whose pass also sums the nodal gradients of
// the 3D elements for the node block (NODETP, shared: result_files.h).  The
// record formats are the shared ones of result_files.h.
#pragma once

#include <cstdint>

#include "solver/core/model_tables.h"

namespace zolt::edition3d {

// One CONTSS.DAT block on channel IU for the time TT; for every active
// element with a material it also adds the element's conductivity times
// temperature gradient at its nodes to AGRAD and NGRAD (cleared by the caller).
void ELEMTP(double TT, std::int32_t NCONT, const ModelTables& tables, std::int32_t IU);

}  // namespace zolt::edition3d
