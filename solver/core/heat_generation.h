// Internal heat generation of elements.  An element generates heat at the
// rate per unit volume of its own time function, but only while the mean
// temperature of its material lies inside the material's window HLAT(1..2).
// HEAT_GEN also keeps, per material, the heat-generating volume, its mean
// temperature and the generated energy that the heat-generation report reads.
// The time-step loop calls it on every pass, after the element assembly and
// before the pipes and faces.  The 2D edition calls it with its own element
// table: the node slots are the rows of IX before the last, which holds the
// material.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/core/model_tables.h"

namespace zolt {

// What HEAT_GEN reads and changes besides RUNCTL (TNOW, DT, NHEAT, NMAT,
// NCONT) and the element states NELTP.
struct HeatGenData {
    platform::View1<double> Q;             // load vector
    platform::View2<double> TIF;           // time-function table
    platform::View1<std::int32_t> ID;      // node code (1 prescribed temperature)
    platform::View2<std::int32_t> IX;      // node slots, then the material number
    platform::View1<double> VOL;           // element volumes
    platform::View1<std::int32_t> IH;      // element heat time-function number
    platform::View1<std::int32_t> KHEAT;   // NHEAT active elements with IH > 0
    platform::View1<double> T;             // current temperatures
    platform::View2<double> HLAT;          // HLAT(8, NMAT) material record
};

// Rebuilds HLAT(4) (heat-generating volume) and HLAT(5) (its volume-weighted
// mean temperature) of every material, then adds, for every element of KHEAT
// whose material window is open, VOL x f / c to each of its c free nodes and
// VOL x f x DT to HLAT(6).  The energy is counted on every call, that is on
// every pass.  Returns at once, leaving HLAT alone, when NHEAT is 0.
void HEAT_GEN(const HeatGenData& data);
// The time-step loop's call, with the model tables (NTIMF is the table's own).
void HEAT_GEN(const ModelTables& tables, std::int32_t NTIMF);

}  // namespace zolt
