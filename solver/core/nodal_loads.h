// Nodal boundary conditions: prescribed heat flows, which add to the load
// vector Q, and prescribed temperatures, which are imposed on the banded
// system by elimination just before it is factored and solved.  Both follow
// their time functions through TIF_VALUE.  The time-step loop calls SPEC_FLOW
// while it assembles the load vector and SPEC_TEMP after the integration
// scheme, before TRIA and BACKS.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/core/left_band.h"
#include "solver/core/model_tables.h"

namespace zolt {

// What SPEC_FLOW reads besides RUNCTL (TNOW, NFLOW).
struct SpecFlowData {
    platform::View1<double> Q;             // load vector, added to
    platform::View2<double> TIF;           // time-function table
    platform::View1<std::int32_t> IDF;     // node time-function number
    platform::View1<double> CF;            // node multiplier of its function
    platform::View1<std::int32_t> KFLOW;   // NFLOW nodes with ID 0 and IDF > 0
};

// Adds CF(n) times the value of function IDF(n) at TNOW to Q(n) for every
// node of KFLOW.  Returns at once, without looking at TIF, when NFLOW is 0.
void SPEC_FLOW(const SpecFlowData& data);
// The time-step loop's call, with the model tables.
void SPEC_FLOW(const ModelTables& tables, std::int32_t NTIMF);

// What SPEC_TEMP reads and changes besides RUNCTL (TNOW, IFORM, MBAND, NTEMP).
struct SpecTempData {
    LeftBand A;                            // NEQ x MBAND left band matrix
    platform::View1<double> Q;             // load vector
    platform::View2<double> TIF;           // time-function table
    platform::View1<std::int32_t> KTEMP;   // NTEMP nodes with ID 1 and IDF > 0
    platform::View1<std::int32_t> ID;      // node code (1 prescribed temperature)
    platform::View1<std::int32_t> IDF;     // node time-function number
    platform::View1<double> CF;            // node multiplier of its function
    platform::View2<double> ASTEMP;        // NEQ x NTEMP stored corrections
};

// Imposes the prescribed temperature S_TEMP = CF(n) x f_IDF(n)(TNOW) of every
// node n of KTEMP.  On a re-forming pass the node's band couplings move to the
// right side of the free rows (MOD_Q, remembered in ASTEMP) and its row and
// column become a unit row and column; on a reusing pass the remembered
// corrections of the last re-forming pass are subtracted again (from the rows
// within a band width of n, the only ones MOD_Q writes).  Either way
// Q(n) := S_TEMP, replacing every load the row had gathered.
void SPEC_TEMP(const SpecTempData& data);
// The time-step loop's call, with the model tables.
void SPEC_TEMP(const ModelTables& tables, std::int32_t NEQ, std::int32_t NTIMF);

// Moves one coupling a of the prescribed node at list position II to the
// right side of row `row`: Q_row -= a x S_TEMP and ASTEMP(row, II) := a x
// S_TEMP, unless the row is itself a prescribed node (ID 1 and IDF > 0), in
// which case nothing changes.
void MOD_Q(std::int32_t row, double& Q_row, double a, double S_TEMP, std::int32_t II,
           const SpecTempData& data);

}  // namespace zolt
