// The steps of an element assembly pass that both editions take: an
// element's properties (secant values of a temperature-dependent material)
// and the records of the ELTEMP.DAT block.
#include "solver/core/assembly.h"

#include <cmath>

#include "platform/io.h"
#include "solver/core/constants.h"
#include "solver/core/element_errors.h"
#include "solver/eltemp_format.h"
#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt {

using platform::View1;
using platform::View2;

namespace {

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
    check_result_record("ELTEMP.DAT", "ELEMENT", N, {mean, gx, gy, gz});
    platform::write_fmt(IU_ELTEMP, ELTEMP_ELEMENT_RECORD, N, m, mean, mean, written_gradient(gx),
                        written_gradient(gy), written_gradient(gz));
}

void write_eltemp_end(int& KTIME) {
    KTIME = 0;
    platform::write_fmt(IU_ELTEMP, ELTEMP_ELEMENT_RECORD, -1, 0, 0.0, 0.0, 0.0, 0.0, 0.0);
}

}  // namespace zolt
