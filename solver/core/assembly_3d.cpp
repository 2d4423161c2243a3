// The element assembly pass of the 3D solver: ADCON_3D adds k K and c C of
// every active element into the band matrices A and B through the shared
// pass steps of assembly.h.
#include "solver/core/assembly.h"

#include "solver/core/element_geometry.h"
#include "solver/core/element_matrices.h"
#include "solver/run_data.h"

namespace zolt::edition3d {

namespace {

// Slot coordinates of the element being assembled.  A slot without a node
// keeps the previous element's value; no shape function reads it.
SlotValues XX, YY, ZZ;

}  // namespace

void ADCON_3D(int NFIRST, int INCORE, int NTFROWS, const ModelTables& t, int& KTIME) {
    const bool write_block = RUNCTL.IELTEMP == 1 && KTIME == 1;
    if (write_block) write_eltemp_head();
    const PropertyTables properties{t.IX, t.MATFN, t.XCON, t.SPH, t.RO, t.T_OLD, t.T, t.GHFUN};
    const ElementMatrixBlock& e = ELMAT;

    for (int N = 1; N <= RUNCTL.NCONT; ++N) {
        const int m = element_material(t.IX, N);
        if (!(NELTP(N) > 0 && m > 0)) continue;

        for (int j = 1, slots = node_slots(t.IX); j <= slots; ++j) {
            const int n = t.IX(j, N);
            if (n <= 0) continue;
            XX(j) = t.X(n);
            YY(j) = t.Y(n);
            ZZ(j) = t.Z(n);
        }
        ELEMT_3D(XX, YY, ZZ, element_shape(t.IX, N), INCORE, NFIRST, N, t.DAAA, t.VOL);

        if (RUNCTL.IFORM == 1) {
            const Properties p = element_properties(N, m, NTFROWS, properties);
            add_element_terms(
                t.IX, N, p, t.A, t.B, [&](int a, int b) { return e.RKX(a, b) + e.RKY(a, b) + e.RKZ(a, b); },
                [&](int a, int b) { return e.RCC(a, b); });
        }
        if (write_block) {
            write_eltemp_element(N, m, element_mean(t.IX, t.T, N), slot_sum(t.IX, N, t.T, [&](int j) { return e.HX(j); }),
                                 slot_sum(t.IX, N, t.T, [&](int j) { return e.HY(j); }),
                                 slot_sum(t.IX, N, t.T, [&](int j) { return e.HZ(j); }));
        }
    }

    if (write_block) write_eltemp_end(KTIME);
}

}  // namespace zolt::edition3d
