// Conductivity times temperature gradient at the nodes, summed per node.
#include "solver/core/nodal_gradients.h"

#include "solver/core/element_geometry.h"
#include "solver/core/model_tables.h"

namespace zolt::edition3d {

void TEMP_GRAD(std::int32_t N, const SlotValues& X, const SlotValues& Y, const SlotValues& Z, ElementShape SHAPE,
               platform::View2<std::int32_t> IX, platform::View1<double> T, double COND,
               platform::View2<double> AGRAD) {
    // Derivatives of every slot's shape function at the element's nodes, the
    // nodes numbered in slot order over the slots that hold one.
    static GlobalDerivatives B;
    THREEDN(X, Y, Z, SHAPE, 2, 2, 2, B);

    const std::int32_t slots = node_slots(IX);
    int j = 0;
    for (int k = 1; k <= slots; ++k) {
        const std::int32_t nk = IX(k, N);
        if (nk <= 0) continue;
        ++j;
        NGRAD(nk) += 1;
        for (int i = 1; i <= slots; ++i) {
            const std::int32_t ni = IX(i, N);
            if (ni <= 0) continue;
            for (int c = 1; c <= 3; ++c) AGRAD(c, nk) += (COND * B(c, i, j)) * T(ni);
        }
    }
}

}  // namespace zolt::edition3d
