// The 3D element block of an output time.
#include "solver/result_blocks.h"

#include "solver/core/element_geometry.h"
#include "solver/core/fixed_array.h"
#include "solver/core/nodal_gradients.h"
#include "solver/result_files.h"

namespace zolt::edition3d {

namespace {

// The gradient sums of hexahedron or wedge e from its slot coordinates.
void add_element_gradient(std::int32_t e, double COND, const ModelTables& tables) {
    SlotValues XX, YY, ZZ;
    for (int j = 1, slots = node_slots(tables.IX); j <= slots; ++j) {
        const std::int32_t node = tables.IX(j, e);
        if (node > 0) {
            XX(j) = tables.X(node);
            YY(j) = tables.Y(node);
            ZZ(j) = tables.Z(node);
        }
    }
    TEMP_GRAD(e, XX, YY, ZZ, element_shape(tables.IX, e), tables.IX, tables.T, COND, tables.AGRAD);
}

}  // namespace

void ELEMTP(double TT, std::int32_t NCONT, const ModelTables& tables, std::int32_t IU) {
    write_element_block(TT, NCONT, tables, IU, add_element_gradient);
}

}  // namespace zolt::edition3d
