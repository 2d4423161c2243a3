// Routines that the time-step loop calls and whose own files have not come
// yet: heat generation, cooling pipes, boundary faces, prescribed heat flows and temperatures, and
// the result writers.  Each is declared here with the data the loop hands it
// and has an empty body in pending_calls.cpp, so that the loop runs with the
// parts that exist.  When a routine arrives with its own header, its
// declaration and body here are deleted and solve.cpp calls the real one.
#pragma once

#include <array>
#include <cstdint>

#include "platform/view.h"
#include "solver/work_arrays.h"

namespace zolt {

// Heat generation into Q and the per-material sums in HLAT.
void HEAT_GEN(const ModelTables& tables, std::int32_t NTIMF);
// Pipe-wall exchange into A and Q.
void FLOW_PIPE(const ModelTables& tables, std::int32_t NEQ, std::int32_t MAXNODP);
// Boundary faces into A and Q.
void FLOW_CONV(const ModelTables& tables, std::int32_t NEQ, std::int32_t NTIMF);
// Prescribed heat flows into Q.
void SPEC_FLOW(const ModelTables& tables, std::int32_t NTIMF);
// Prescribed temperatures imposed on A and Q.
void SPEC_TEMP(const ModelTables& tables, std::int32_t NEQ, std::int32_t NTIMF);
// Fluid temperatures of the pipe points.
void UPDATE_PIPE_TEMPERATURE(const ModelTables& tables, std::int32_t MAXNODP, std::int32_t NTIMF);

// Result writers: one CONTSS.DAT block (filling AGRAD and NGRAD), one
// DISPLT.DAT block, one THSTR.DAT element record, the THDIS.DAT node records
// of one report, and the per-material report values GTPDE(3, NMAT).
void ELEMTP(double TT, std::int32_t NCONT, const ModelTables& tables, std::int32_t IU);
void NODETP(std::int32_t NUMNP, double TNOW, std::int32_t IU, const ModelTables& tables);
void ELEMTH(std::int32_t NEL, std::int32_t IU, double TMEAN, const std::array<double, 3>& GDATA);
void NODETH(std::int32_t NUMNP, std::int32_t IU, const ModelTables& tables);
void QACTH(std::int32_t ISTREAM, std::int32_t NMAT, platform::View2<double> HLAT, double DTREP,
           platform::View2<double> GTPDE);

}  // namespace zolt
