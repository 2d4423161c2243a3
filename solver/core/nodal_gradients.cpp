// Conductivity times temperature gradient at the nodes, summed per node.
#include "solver/core/nodal_gradients.h"

#include "solver/core/element_geometry.h"
#include "solver/core/gradient_sums.h"

namespace zolt::edition3d {

void TEMP_GRAD(std::int32_t N, const SlotValues& X, const SlotValues& Y, const SlotValues& Z, ElementShape SHAPE,
               platform::View2<std::int32_t> IX, platform::View1<double> T, double COND,
               platform::View2<double> AGRAD) {
    // Derivatives of every slot's shape function at the element's nodes, the
    // nodes numbered in slot order over the slots that hold one.
    static GlobalDerivatives B;
    THREEDN(X, Y, Z, SHAPE, 2, 2, 2, B);

    add_node_gradients(N, IX, T, COND, B, AGRAD);
}

}  // namespace zolt::edition3d
