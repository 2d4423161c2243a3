// The result blocks of the 3D solver at an output time: the element mean
// temperatures of ..\CONTSS.DAT, whose pass also sums the nodal gradients of
// the 3D elements, and the nodal temperatures and heat fluxes qx, qy, qz of
// ..\DISPLT.DAT.  The record formats are the shared ones of result_files.h.
#pragma once

#include <cstdint>

#include "solver/core/model_tables.h"

namespace zolt::edition3d {

// One CONTSS.DAT block on channel IU for the time TT; for every active
// element with a material it also adds the element's conductivity times
// temperature gradient at its nodes to AGRAD and NGRAD (cleared by the caller).
void ELEMTP(double TT, std::int32_t NCONT, const ModelTables& tables, std::int32_t IU);
// One DISPLT.DAT block on channel IU from the sums ELEMTP left in AGRAD and
// NGRAD; AGRAD is averaged and its small components zeroed in place.
void NODETP(std::int32_t NUMNP, double TNOW, std::int32_t IU, const ModelTables& tables);

}  // namespace zolt::edition3d
