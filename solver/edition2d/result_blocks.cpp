// The 2D element block of an output time and its nodal gradients.
#include "solver/edition2d/result_blocks.h"

#include "solver/core/gradient_sums.h"
#include "solver/edition2d/element_library.h"
#include "solver/result_files.h"

namespace zolt::edition2d {

namespace {

// The gradient sums of triangle or quadrilateral e from its slot
// coordinates; a triangle's fourth slot stays 0 and is not read.
void add_element_gradient(std::int32_t e, double COND, const ModelTables& tables) {
    const int NC = tables.IX(4, e) > 0 ? 4 : 3;
    PlaneSlotValues XX, YY;
    for (int j = 1; j <= NC; ++j) {
        const std::int32_t node = tables.IX(j, e);
        if (node > 0) {
            XX(j) = tables.X(node);
            YY(j) = tables.Y(node);
        }
    }
    TEMP_GRAD(e, XX, YY, tables.IX, tables.T, COND, tables.AGRAD, NC);
}

}  // namespace

void ELEMTP(double TT, std::int32_t NCONT, const ModelTables& tables, std::int32_t IU) {
    write_element_block(TT, NCONT, tables, IU, add_element_gradient);
}

void TEMP_GRAD(std::int32_t N, const PlaneSlotValues& X, const PlaneSlotValues& Y,
               platform::View2<std::int32_t> IX, platform::View1<double> T, double COND,
               platform::View2<double> AGRAD, int NNODE) {
    // Derivatives of every slot's shape function at the element's nodes.
    NodeDerivatives B;
    NodeShapes EN;
    PlaneSlotValues EJ;
    TWODN(X, Y, 2, 2, N, B, EN, EJ, NNODE);
    add_node_gradients(N, IX, T, COND, B, AGRAD);
}

}  // namespace zolt::edition2d
