// Heat generation switched by the material's temperature window.
#include "solver/core/heat_generation.h"

#include "solver/core/time_functions.h"
#include "solver/run_data.h"
#include "solver/core/model_tables.h"

namespace zolt {

void HEAT_GEN(const HeatGenData& data) {
    if (RUNCTL.NHEAT == 0) return;
    const auto& IX = data.IX;
    const auto& HLAT = data.HLAT;
    const std::int64_t slots = node_slots(IX);

    // Counts the slots of e that hold a node, so a node standing in two slots of a collapsed
    // element counts twice.
    auto node_count = [&](std::int32_t e) {
        int c = 0;
        for (std::int64_t s = 1; s <= slots; ++s) {
            if (IX(s, e) > 0) ++c;
        }
        return c;
    };

    // Volume and mean temperature of each material's heat-generating elements,
    // from the temperatures with which the pass starts.
    for (std::int32_t m = 1; m <= RUNCTL.NMAT; ++m) {
        // The volume and mean are rebuilt from zero on every call, while HLAT(6) is left to
        // accumulate across passes.
        HLAT(4, m) = 0.0;
        HLAT(5, m) = 0.0;
    }
    for (std::int32_t e = 1; e <= RUNCTL.NCONT; ++e) {
        // Only elements that are active (NELTP 1) and have a heat time function add to their
        // material's volume and mean.
        if (NELTP(e) <= 0 || data.IH(e) <= 0) continue;
        const std::int32_t m = element_material(IX, e);
        const double mean = element_mean(IX, data.T, e);
        HLAT(4, m) += data.VOL(e);
        HLAT(5, m) += mean * data.VOL(e);
    }
    for (std::int32_t m = 1; m <= RUNCTL.NMAT; ++m) {
        // Turns the weighted sum into a mean, e.g. volumes 2 and 3 at means 10 and 20 give (20 +
        // 60) / 5 = 16.
        HLAT(5, m) = HLAT(4, m) > 0.0 ? HLAT(5, m) / HLAT(4, m) : 0.0;
    }

    const TimeInterval interval = TIF_VALUE(data.TIF, RUNCTL.TNOW);
    for (std::int32_t k = 1; k <= RUNCTL.NHEAT; ++k) {
        const std::int32_t e = data.KHEAT(k);
        const std::int32_t m = element_material(IX, e);
        // Both bounds 0 leave the window open at every temperature.
        const bool open = (HLAT(1, m) <= HLAT(5, m) && HLAT(5, m) <= HLAT(2, m)) ||
                          (HLAT(1, m) == 0.0 && HLAT(2, m) == 0.0);
        if (!open) continue;
        const int c = node_count(e);
        const double f = interval.value(data.IH(e));
        // The node's share 1/c is formed in single precision.
        const double share = static_cast<double>(1.0f / static_cast<float>(c)) * data.VOL(e) * f;
        HLAT(6, m) += data.VOL(e) * f * RUNCTL.DT;
        for (std::int64_t s = 1; s <= slots; ++s) {
            const std::int32_t p = IX(s, e);
            if (p > 0 && data.ID(p) == 0) data.Q(p) += share;
        }
    }
}

void HEAT_GEN(const ModelTables& t, std::int32_t /*NTIMF*/) {
    HEAT_GEN({.Q = t.Q, .TIF = t.TIF, .ID = t.ID, .IX = t.IX, .VOL = t.VOL, .IH = t.IH, .KHEAT = t.KHEAT,
              .T = t.T, .HLAT = t.HLAT});
}

}  // namespace zolt
