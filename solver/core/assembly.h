// Assembly of the global conduction matrix A and capacity matrix B from the
// element matrices, with temperature-dependent properties and latent heat.
//
// A material with a temperature function takes, on every pass that re-forms
// the matrices, the difference quotients of its integrated conductivity and
// integrated volumetric capacity between each node's previous and current
// temperature, averaged over the element's nodes (an enthalpy method).  The
// latent heat of phase change is a step in the capacity integral at the
// phase-change temperature, which the quotients spread over any temperature
// change that spans it.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/core/model_tables.h"
#include "solver/core/property_tables.h"

namespace zolt {

// ---- Steps of an element pass, shared by the editions ----------------------------------
// Element tables hold the node slots of an element above its material row:
// IX(1..rows-1, N) the nodes (0 or less: no node), IX(rows, N) the material.

// Conductivity k and volumetric capacity c of one element on a re-forming pass.
struct Properties {
    double conductivity;  // k
    double capacity;      // c, density times specific heat
};

// What the element properties are formed from.
struct PropertyTables {
    platform::View2<std::int32_t> IX;        // node slots and material row
    platform::View1<std::int32_t> MATFN;     // temperature function of each material, 0 none
    platform::View1<double> XCON, SPH, RO;   // material constants (apparent values written back)
    platform::View1<double> T_OLD, T;        // temperatures before and after the last solution
    platform::View2<double> GHFUN;           // integrated temperature-function table
};

// Sum over the nodes of element N of weight(slot) x T(node): an element's
// centre gradient from the centre derivatives of its slots.
template <class Weight>
double slot_sum(platform::View2<std::int32_t> IX, std::int32_t N, platform::View1<double> T, Weight weight) {
    const std::int64_t slots = node_slots(IX);
    double sum = 0.0;
    for (std::int64_t j = 1; j <= slots; ++j) {
        const std::int32_t n = IX(j, N);
        if (n <= 0) continue;
        sum += weight(static_cast<int>(j)) * T(n);
    }
    return sum;
}

// k and c of element N of material m: the material's constants, or with a
// temperature function the secant values over the element's nodes, which
// are then stored as XCON(m) = k, RO(m) = c, SPH(m) = 1.
Properties element_properties(std::int32_t N, std::int32_t m, int NTFROWS, const PropertyTables& tables);

// Scatter of element N by global numbers into the upper band:
// A(i, L) += k K(a, b) and B(i, L) += c C(a, b) for every pair of slots a, b
// with nodes i = IX(a, N), j = IX(b, N) and L = j - i + 1 >= 1.  Each coupling
// is added once through the pair with j >= i.
template <class Conduction, class Capacity>
void add_element_terms(platform::View2<std::int32_t> IX, std::int32_t N, const Properties& p, const BandView& A,
                       const BandView& B, Conduction K, Capacity C) {
    const std::int64_t slots = node_slots(IX);
    for (std::int64_t a = 1; a <= slots; ++a) {
        const std::int32_t i = IX(a, N);
        if (i <= 0) continue;
        for (std::int64_t b = 1; b <= slots; ++b) {
            const std::int32_t nb = IX(b, N);
            if (nb <= 0) continue;
            const std::int32_t L = nb - i + 1;
            if (L < 1) continue;
            add_pair(A, B, i, L, p.conductivity * K(static_cast<int>(a), static_cast<int>(b)),
                     p.capacity * C(static_cast<int>(a), static_cast<int>(b)));
        }
    }
}

// The element block of ELTEMP.DAT at one output time: the head with TNOW,
// one record per element (mean temperature as Ttop and Tbot, the centre
// gradient, components below the gradient floor written as 0), and the
// closing record, after which KTIME is cleared.
void write_eltemp_head();
void write_eltemp_element(std::int32_t N, std::int32_t m, double mean, double gx, double gy, double gz);
void write_eltemp_end(int& KTIME);

// One pass of the element assembly: for every active element with a
// material, the element matrices (computed, or restored in in-core mode once
// NFIRST is 1) and VOL; on re-forming passes (IFORM = 1) the element's
// conductivity k and capacity c and the terms k (RKX + RKY + RKZ) into A and
// c RCC into B; at an output time (KTIME = 1, IELTEMP = 1) the element block
// of ELTEMP.DAT, after which KTIME is cleared.
namespace edition3d {
void ADCON_3D(int NFIRST, int INCORE, int NTFROWS, const ModelTables& tables, int& KTIME);
}  // namespace edition3d

}  // namespace zolt
