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

// The fixed-temperature table ASTEMP keeps, for every prescribed node (one
// column per node of KTEMP), what the last re-forming pass moved to the right
// side: row 1 the prescribed value S_TEMP it used, and from row 2 on the
// couplings of the node with the other equations, in the order of those
// equations, whose product with S_TEMP is each one's correction.  No other
// equation couples to the node, so a column needs ASTEMP_ROWS values: one
// more than the most couplings an equation of the model has.
std::int64_t ASTEMP_ROWS(const StoredCouplings& couplings);

// What SPEC_TEMP reads and changes besides RUNCTL (TNOW, IFORM, MBAND, NTEMP).
struct SpecTempData {
    LeftBand A;                            // NEQ x MBAND left band matrix
    const StoredCouplings* couplings;      // the couplings of the model's matrices
    platform::View1<double> Q;             // load vector
    platform::View2<double> TIF;           // time-function table
    platform::View1<std::int32_t> KTEMP;   // NTEMP nodes with ID 1 and IDF > 0
    platform::View1<std::int32_t> ID;      // node code (1 prescribed temperature)
    platform::View1<std::int32_t> IDF;     // node time-function number
    platform::View1<double> CF;            // node multiplier of its function
    platform::View2<double> ASTEMP;        // ASTEMP_ROWS x NTEMP fixed-temperature table
};

// How SPEC_TEMP meets the band matrix A.
enum class HeldRows {
    Reform,       // A is freshly assembled: move the couplings, unit rows and columns
    KeepFactors,  // A holds the factors of the same matrix: new values, same couplings
    Reuse,        // a pass without re-forming: the corrections of the last re-forming pass
};

// Imposes the prescribed temperature S_TEMP = CF(n) x f_IDF(n)(TNOW) of every
// node n of KTEMP.  Re-forming (RUNCTL.IFORM 1), the node's couplings move
// to the right side of the free rows (MOD_Q, remembered in ASTEMP) and its
// row and column become a unit row and column; reusing, the corrections of
// the last re-forming pass are subtracted again from the rows coupled to n,
// the only ones MOD_Q writes.  Either way Q(n) := S_TEMP, replacing every
// load the row had gathered.  A holds no coupling but the model's couplings.
void SPEC_TEMP(const SpecTempData& data);
// The same with the way given: KeepFactors is a re-forming pass whose matrix
// is the one A was factored from, so A stays as it is and the remembered
// couplings move at this pass's values, to the same bits as Reform.
void SPEC_TEMP(const SpecTempData& data, HeldRows rows);
// The time-step loop's call, with the model tables.
void SPEC_TEMP(const ModelTables& tables, std::int32_t NEQ, std::int32_t NTIMF, HeldRows rows);

// Moves one coupling a of the prescribed node at list position II to the
// right side of row `row`, its coupling number `place` (each_coupling):
// Q_row -= a x S_TEMP, and a remembered in ASTEMP, unless the row is itself a
// prescribed node (ID 1 and IDF > 0), in which case nothing changes.
void MOD_Q(std::int32_t row, double& Q_row, double a, double S_TEMP, std::int32_t II, std::int32_t place,
           const SpecTempData& data);

// The correction of row `row` remembered for the prescribed node at list
// position II: its coupling times the value of the last re-forming pass, 0
// for a row not coupled to the node or itself prescribed.
double HELD_CORRECTION(const SpecTempData& data, std::int32_t row, std::int32_t II);

}  // namespace zolt
