// The element block of the 2D solver at an output time: the element mean
// temperatures of ..\CONTSS.DAT over three or four nodes, whose pass also
// sums the conductivity times temperature gradient of every triangle and
// quadrilateral at its nodes, x and y, for the node block of ..\DISPLT.DAT
// (NODETP, shared by both editions: solver/result_files.h).
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/core/fixed_array.h"
#include "solver/core/model_tables.h"

namespace zolt::edition2d {

// One CONTSS.DAT block on channel IU for the time TT; every active element
// with a material adds its gradient sums to AGRAD and NGRAD (cleared by the
// caller).
void ELEMTP(double TT, std::int32_t NCONT, const ModelTables& tables, std::int32_t IU);

// Adds element N's COND x (dT/dx, dT/dy) at each of its nodes to AGRAD and
// 1 per node to NGRAD.  X and Y hold the coordinates of its NNODE slots
// (3 a triangle, 4 a quadrilateral); the derivatives at the nodes are
// TWODN's.
void TEMP_GRAD(std::int32_t N, const PlaneSlotValues& X, const PlaneSlotValues& Y,
               platform::View2<std::int32_t> IX, platform::View1<double> T, double COND,
               platform::View2<double> AGRAD, int NNODE);

}  // namespace zolt::edition2d
