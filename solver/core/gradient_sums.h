// The sum behind the nodal heat fluxes of DISPLT.DAT, shared by both
// editions' TEMP_GRAD: once an element's shape-function derivatives at its
// own nodes are known (THREEDN in 3D, TWODN in 2D), every node of the
// element receives COND x grad T of the element's interpolation, taken at
// that node, into AGRAD and one count into NGRAD.  The node writer averages
// the sums over the elements of each node.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/core/model_tables.h"

namespace zolt {

// Adds element N's COND x grad T at each of its nodes to AGRAD(1..c, node),
// c = AGRAD's row count, and 1 per slot to NGRAD(node).  B(c, i, j) is the
// derivative in direction c of slot i's shape function at the j-th node of
// the element, its nodes numbered in slot order over the slots that hold
// one.  A node that stands in two slots of the element (a collapsed
// hexahedron) receives a contribution and a count for each slot.
template <class Derivatives>
void add_node_gradients(std::int32_t N, platform::View2<std::int32_t> IX, platform::View1<double> T, double COND,
                        const Derivatives& B, platform::View2<double> AGRAD) {
    const std::int32_t slots = node_slots(IX);
    const int components = static_cast<int>(AGRAD.rows());
    int j = 0;
    for (int k = 1; k <= slots; ++k) {
        const std::int32_t nk = IX(k, N);
        if (nk <= 0) continue;
        ++j;
        NGRAD(nk) += 1;
        for (int i = 1; i <= slots; ++i) {
            const std::int32_t ni = IX(i, N);
            if (ni <= 0) continue;
            for (int c = 1; c <= components; ++c) AGRAD(c, nk) += (COND * B(c, i, j)) * T(ni);
        }
    }
}

}  // namespace zolt
