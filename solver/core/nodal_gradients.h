// Nodal gradients for the node result file: at an output time the element
// writer hands every active element with a material to TEMP_GRAD, which adds
// the conductivity times the temperature gradient of the element's own
// interpolation, taken at each of its nodes, to the node's running sum in
// AGRAD and counts the contribution in NGRAD; the node writer then averages
// the sums over the elements of each node.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/core/element_geometry.h"
#include "solver/core/fixed_array.h"

namespace zolt::edition3d {

// Adds element N's COND x grad T at each of its nodes to AGRAD(1..3, node)
// and 1 per slot to NGRAD(node).  X, Y, Z are the coordinates of the eight
// slots (slots without a node are not used), SHAPE the element's shape.
// A node that stands in two slots of the element (a collapsed hexahedron)
// receives a contribution and a count for each slot.
void TEMP_GRAD(std::int32_t N, const SlotValues& X, const SlotValues& Y, const SlotValues& Z, ElementShape SHAPE,
               platform::View2<std::int32_t> IX, platform::View1<double> T, double COND,
               platform::View2<double> AGRAD);

}  // namespace zolt::edition3d
