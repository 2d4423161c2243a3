// Convection, radiation and heat flux on the boundary node chains of the 2D
// solver, segment by segment.
#include "solver/edition2d/boundary_chains.h"

#include <cmath>

#include "solver/core/surface_terms.h"
#include "solver/core/constants.h"
#include "solver/core/time_functions.h"
#include "solver/run_data.h"

namespace zolt::edition2d {

void FLOW_CONV(const ChainData& data, int IPLANE) {
    const std::int32_t NCONV = RUNCTL.NCONV;
    if (NCONV == 0) return;
    // One time lookup serves every chain and segment of the pass, so all of them see their
    // functions at the same TNOW.
    const TimeInterval interval = TIF_VALUE(data.TIF, RUNCTL.TNOW);

    for (std::int32_t c = 1; c <= NCONV; ++c) {
        const std::int32_t type = data.IDC(c);
        const double v = data.FMC(c) * interval.value(data.IDFNC(c));
        // A heat-flux chain (type 0) takes ambient 0 without reading IDFNT, which the reader
        // leaves unchecked for such chains.
        const double Ta = type != 0 ? data.FMT(c) * interval.value(data.IDFNT(c)) : 0.0;

        // Node s pairs with node s+1, so n nodes give n-1 segments; NODC of 0 or 1 gives none.
        for (std::int32_t s = 1; s <= data.NODC(c) - 1; ++s) {
            const std::int32_t i = data.NODEC(s, c);
            const std::int32_t j = data.NODEC(s + 1, c);
            // Radii 2 and 4 give F = 3, so a segment of length 1 has E = 3.
            const double F = IPLANE != 0 ? 1.0 : (data.X(i) + data.X(j)) * 0.5;
            const double dx = data.X(i) - data.X(j), dy = data.Y(i) - data.Y(j);
            const double E = std::sqrt(dx * dx + dy * dy) * F;
            const double Tm = (data.T(i) + data.T(j)) * 0.5;
            const auto [h, p] = surface_terms(static_cast<double>(type), v, Ta, Tm);

            // Split evenly: p = 4 and E = 3 put 6 on each node.
            const double P = 0.5 * p * E;
            data.Q(i) += P;
            data.Q(j) += P;
            // A heat-flux chain loads Q only and adds no film term to A.
            if (RUNCTL.IFORM == 1 && type != 0) add_segment_matrix(data.A, i, j, ONE_SIXTH * h * E);
        }
    }
}

void FLOW_CONV(const ModelTables& t, int IPLANE) {
    FLOW_CONV(ChainData{.A = t.A, .Q = t.Q, .T = t.T, .IDC = t.IDC, .IDFNC = t.IDFNC, .IDFNT = t.IDFNT,
                        .NODC = t.NODC, .NODEC = t.NODEC, .FMC = t.FMC, .FMT = t.FMT, .X = t.X, .Y = t.Y,
                        .TIF = t.TIF},
              IPLANE);
}

// The plane or axisymmetric choice comes from SWITCHES; the run values are not read.
void chain_terms(const MainValues&, const ModelTables& tables) { FLOW_CONV(tables, SWITCHES.IPLANE); }

}  // namespace zolt::edition2d
