// Element assembly of the 3D solver: the integrated property table, its
// lookup, and the pass over the elements that adds k K and c C into the band
// matrices A and B.
#include "solver/core/assembly.h"

#include <cmath>

#include "platform/io.h"
#include "solver/core/constants.h"
#include "solver/core/element_errors.h"
#include "solver/core/element_geometry.h"
#include "solver/core/element_matrices.h"
#include "solver/eltemp_format.h"
#include "solver/run_data.h"

namespace zolt {

using platform::View1;
using platform::View2;

namespace {

// Slot coordinates of the element being assembled.  A slot without a node
// keeps the previous element's value; no shape function reads it.
SlotValues XX, YY, ZZ;

// Function k's phase-change material: the first material that uses it, 0 when none does.
int phase_change_material(int k, int NMAT, View1<std::int32_t> MATFN) {
    for (int m = 1; m <= NMAT; ++m) {
        if (MATFN(m) == k) return m;
    }
    return 0;
}

// A node count converted to single precision, as every mean over an
// element's nodes divides by it.
double node_count(int count) { return static_cast<double>(static_cast<float>(count)); }

// Secant properties of element N for temperature function MFUNO: the
// quotients of the integrated table between T_OLD and T at each node,
// averaged over the element's nodes.
Properties apparent_properties(std::int32_t N, int MFUNO, int NTFROWS, const PropertyTables& t) {
    const std::int64_t slots = node_slots(t.IX);
    double conductivity_sum = 0.0, capacity_sum = 0.0;
    int count = 0;
    for (std::int64_t j = 1; j <= slots; ++j) {
        const std::int32_t n = t.IX(j, N);
        if (n <= 0) continue;
        const double T1 = t.T_OLD(n);
        double T2 = t.T(n);
        if (std::isnan(T1) || std::isnan(T2)) TEMPERATURE_NAN_STOP(N, n);
        double D = T2 - T1;
        if (!(std::abs(D) > SMALLEST_TEMPERATURE_CHANGE)) {
            D = SMALLEST_TEMPERATURE_CHANGE;
            T2 = T1 + D;
        }
        double H1 = 0.0, G1 = 0.0, H2 = 0.0, G2 = 0.0;
        HANDG(T1, t.GHFUN, NTFROWS, MFUNO, H1, G1);
        HANDG(T2, t.GHFUN, NTFROWS, MFUNO, H2, G2);
        conductivity_sum += (H2 - H1) / D;
        capacity_sum += (G2 - G1) / D;
        ++count;
    }
    return {conductivity_sum / node_count(count), capacity_sum / node_count(count)};
}

double written_gradient(double value) { return std::abs(value) < GRADIENT_ZERO ? 0.0 : value; }

}  // namespace

Properties element_properties(std::int32_t N, std::int32_t m, int NTFROWS, const PropertyTables& t) {
    const int MFUNO = t.MATFN(m);
    if (MFUNO == 0) return {t.XCON(m), t.RO(m) * t.SPH(m)};
    const Properties p = apparent_properties(N, MFUNO, NTFROWS, t);
    t.XCON(m) = p.conductivity;
    t.RO(m) = p.capacity;
    t.SPH(m) = 1.0;
    return p;
}

void write_eltemp_head() { platform::write_fmt(IU_ELTEMP, ELTEMP_BLOCK_HEAD, RUNCTL.TNOW); }

void write_eltemp_element(std::int32_t N, std::int32_t m, double mean, double gx, double gy, double gz) {
    platform::write_fmt(IU_ELTEMP, ELTEMP_ELEMENT_RECORD, N, m, mean, mean, written_gradient(gx),
                        written_gradient(gy), written_gradient(gz));
}

void write_eltemp_end(int& KTIME) {
    KTIME = 0;
    platform::write_fmt(IU_ELTEMP, ELTEMP_ELEMENT_RECORD, -1, 0, 0.0, 0.0, 0.0, 0.0, 0.0);
}

void COMGH(int NMAT, View1<std::int32_t> MATFN, View2<double> TFUN, int NTFROWS, int NTEMF, View2<double> GHFUN,
           View2<double> HLAT) {
    for (int i = 1; i <= NTFROWS; ++i) GHFUN(i, 1) = TFUN(i, 1);
    for (int j = 2; j <= 2 * NTEMF + 1; ++j) GHFUN(1, j) = 0.0;
    for (int i = 2; i <= NTFROWS; ++i) {
        const double d = TFUN(i, 1) - TFUN(i - 1, 1);
        for (int j = 2; j <= 2 * NTEMF + 1; ++j) {
            // trapezoid step of conductivity (even j) or capacity (odd j)
            GHFUN(i, j) = TFUN(i - 1, j) * d + GHFUN(i - 1, j) + (TFUN(i, j) - TFUN(i - 1, j)) * (0.5 * d);
            if (j % 2 == 1) {
                const int m = phase_change_material(j / 2, NMAT, MATFN);
                if (m > 0 && TFUN(i, 1) == HLAT(2, m)) GHFUN(i, j) += HLAT(3, m);
            }
        }
    }
}

void HANDG(double X, View2<double> TFUN, int NROW, int K, double& H, double& G) {
    if (NROW < 2) {  // no interval: the deck check refuses such a table for a material
        H = TFUN(1, 2 * K);
        G = TFUN(1, 2 * K + 1);
        return;
    }
    // First interval whose upper row reaches X; the last one above the table.
    int I = 1;
    while (I < NROW - 1 && !(X <= TFUN(I + 1, 1))) ++I;
    const double F = (X - TFUN(I, 1)) / (TFUN(I + 1, 1) - TFUN(I, 1));
    H = TFUN(I, 2 * K) + F * (TFUN(I + 1, 2 * K) - TFUN(I, 2 * K));
    G = TFUN(I, 2 * K + 1) + F * (TFUN(I + 1, 2 * K + 1) - TFUN(I, 2 * K + 1));
}

void CHECK_TEMPERATURE_TABLE(int NMAT, View1<std::int32_t> MATFN, View2<double> TFUN, int NTFROWS) {
    for (int m = 1; m <= NMAT; ++m) {
        const int k = MATFN(m);
        if (k == 0) continue;
        if (NTFROWS < 2) MATERIAL_FUNCTION_STOP(m, k, " THE TEMPERATURE TABLE HAS FEWER THAN 2 ROWS");
        for (int i = 2; i <= NTFROWS; ++i) {
            if (!(TFUN(i, 1) > TFUN(i - 1, 1))) MATERIAL_FUNCTION_STOP(m, k, " THE TABLE TEMPERATURES DO NOT ASCEND");
        }
    }
}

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

}  // namespace zolt
