// Element assembly of the 2D solver: the shared steps of the element pass
// with the 2D element library and the 2D element volume.
#include "solver/edition2d/assembly.h"

#include "solver/core/assembly.h"
#include "solver/edition2d/element_library.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"

namespace zolt::edition2d {

namespace {

// Slot coordinates of the element being assembled; a triangle's fourth slot is 0.
PlaneSlotValues XX, YY;

bool quadrilateral(const AssemblyTables& t, std::int32_t N) { return t.IX(4, N) > 0; }

// Area of element N from its slot coordinates (a quadrilateral by its
// diagonals), times the radius factor.
double element_volume(bool quad, double radius) {
    if (quad) return ((XX(1) - XX(3)) * (YY(2) - YY(4)) - (XX(2) - XX(4)) * (YY(1) - YY(3))) * 0.5 * radius;
    return ((XX(2) - XX(1)) * (YY(3) - YY(1)) - (XX(3) - XX(1)) * (YY(2) - YY(1))) * 0.5 * radius;
}

}  // namespace

void ADCON_2D(int NFIRST, int IPLANE, int NTFROWS, const AssemblyTables& t, int& KTIME) {
    const bool write_block = RUNCTL.IELTEMP == 1 && KTIME == 1;
    if (write_block) write_eltemp_head();
    const PropertyTables properties{t.IX, t.MATFN, t.XCON, t.SPH, t.RO, t.T_OLD, t.T, t.GHFUN};
    const ElementMatrixBlock& e = ELMAT;

    for (std::int32_t N = 1; N <= RUNCTL.NCONT; ++N) {
        const std::int32_t m = t.IX(5, N);
        if (!(NELTP(N) > 0 && m > 0)) continue;
        const bool quad = quadrilateral(t, N);

        const double mean_temperature = element_mean(t.IX, t.T, N);
        const double radius = IPLANE == 1 ? 1.0 : element_mean(t.IX, t.X, N);
        for (int j = 1; j <= 4; ++j) {
            const std::int32_t n = t.IX(j, N);
            XX(j) = n > 0 ? t.X(n) : 0.0;
            YY(j) = n > 0 ? t.Y(n) : 0.0;
        }
        t.VOL(N) = element_volume(quad, radius);
        if (quad) {
            ELEMT4(XX, YY, IPLANE, NFIRST, N, t.DAAA);
        } else {
            ELEMT3(XX, YY, IPLANE, NFIRST, N, t.DAAA);
        }

        if (RUNCTL.IFORM == 1) {
            const Properties p = element_properties(N, m, NTFROWS, properties);
            add_element_terms(
                t.IX, N, p, t.A, t.B, [&](int a, int b) { return e.RK(a, b); }, [&](int a, int b) { return e.RC(a, b); });
        }
        if (write_block) {
            write_eltemp_element(N, m, mean_temperature, slot_sum(t.IX, N, t.T, [&](int j) { return e.HX(j); }),
                                 slot_sum(t.IX, N, t.T, [&](int j) { return e.HY(j); }), 0.0);
        }
    }

    if (write_block) write_eltemp_end(KTIME);
}

}  // namespace zolt::edition2d
