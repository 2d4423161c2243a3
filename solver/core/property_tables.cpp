// The integrated property table: its build, its lookup and its check.
#include "solver/core/property_tables.h"

#include "solver/core/element_errors.h"

namespace zolt {

using platform::View1;
using platform::View2;

namespace {

// Function k's phase-change material: the first material that uses it, 0 when none does.
int phase_change_material(int k, int NMAT, View1<std::int32_t> MATFN) {
    for (int m = 1; m <= NMAT; ++m) {
        if (MATFN(m) == k) return m;
    }
    return 0;
}

}  // namespace

void COMGH(int NMAT, View1<std::int32_t> MATFN, View2<double> TFUN, int NTFROWS, int NTEMF, View2<double> GHFUN,
           View2<double> HLAT) {
    if (NTFROWS < 1) return;  // a table of no rows has no first row to start the integrals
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

}  // namespace zolt
