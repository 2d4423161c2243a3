// The 3D result blocks of an output time.
#include "solver/result_blocks.h"

#include <array>
#include <cmath>

#include "platform/io.h"
#include "solver/core/constants.h"
#include "solver/core/element_geometry.h"
#include "solver/core/fixed_array.h"
#include "solver/core/nodal_gradients.h"
#include "solver/result_files.h"
#include "solver/run_data.h"

namespace zolt::edition3d {

void ELEMTP(double TT, std::int32_t NCONT, const ModelTables& tables, std::int32_t IU) {
    write_form_feed(IU);
    platform::write_fmt(IU, CONTSS_BLOCK_HEAD, TT);
    platform::write_fmt(IU, CONTSS_COLUMN_HEAD);
    for (std::int32_t e = 1; e <= NCONT; ++e) {
        const std::int32_t m = element_material(tables.IX, e);
        double mean = 0.0;
        if (NELTP(e) > 0 && m >= 1) {
            const double COND = tables.XCON(m);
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
            mean = element_mean(tables.IX, tables.T, e);
        }
        platform::write_fmt(IU, CONTSS_RECORD, e, mean);
    }
}

void NODETP(std::int32_t NUMNP, double TNOW, std::int32_t IU, const ModelTables& tables) {
    write_form_feed(IU);
    platform::write_fmt(IU, DISPLT_BLOCK_HEAD, TNOW);
    platform::write_fmt(IU, DISPLT_COLUMN_HEAD);
    for (std::int32_t i = 1; i <= NUMNP; ++i) {
        const ReportedNode node = reported_node(i, tables);
        const std::int32_t count = NGRAD(node.n);
        std::array<double, 3> flux{};
        for (int c = 1; c <= 3; ++c) {
            double& sum = tables.AGRAD(c, node.n);
            if (count > 1) sum /= count;
            if (std::abs(sum) < GRADIENT_ZERO) sum = 0.0;
            // The flux is minus conductivity times gradient; 0 - 0 keeps a
            // zero component positive.
            flux[static_cast<std::size_t>(c - 1)] = 0.0 - sum;
        }
        platform::write_fmt(IU, DISPLT_RECORD, i, tables.T(node.k), flux[0], flux[1], flux[2]);
    }
}

}  // namespace zolt::edition3d
