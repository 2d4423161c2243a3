// Cooling pipes: a fluid flows along a chain of wall nodes and exchanges heat
// with the wall by a film coefficient.  FLOW_PIPE adds the wall side of the
// exchange to the banded system with the fluid temperatures of the last march
// taken as known; UPDATE_PIPE_TEMPERATURE marches the fluid temperature from
// each pipe's inlet to its outlet through the wall temperatures of the pass
// just solved.  The fluid temperature of pipe point k (pipe after pipe, within
// a pipe in flow order; pipe p owns NODP(p) points) is T(NUMNP + k).  The 2D
// edition passes an empty Z: its segment lengths are measured in x and y.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/core/left_band.h"
#include "solver/core/model_tables.h"

namespace zolt {

// What FLOW_PIPE reads and changes besides RUNCTL (NPIPE, NUMNP, IFORM).
struct FlowPipeData {
    LeftBand A;                            // NEQ x MBAND left band matrix
    platform::View1<double> Q;             // load vector
    platform::View1<double> T;             // node, then pipe-point temperatures
    platform::View1<std::int32_t> MATP;    // pipe's fluid property set
    platform::View1<std::int32_t> NODP;    // pipe's wall-node count
    platform::View1<double> HCL;           // film coefficient of each set
    platform::View1<double> PRL;           // wetted perimeter of each set
    platform::View2<std::int32_t> NODEP;   // NODEP(MAXNODP, NPIPE) wall nodes in flow order
    platform::View1<double> X, Y, Z;       // node coordinates (Z empty in 2D)
};

// Adds, for every pipe segment of length L between wall nodes i and j, the
// load 0.5 x c x Tm to both nodes (c = HCL x PRL x L, Tm the segment's mean
// fluid temperature) and, on a re-forming pass, c/6 x [2 1; 1 2] to the band.
void FLOW_PIPE(const FlowPipeData& data);
// The time-step loop's call, with the model tables.
void FLOW_PIPE(const ModelTables& tables, std::int32_t NEQ, std::int32_t MAXNODP);

// What UPDATE_PIPE_TEMPERATURE reads and changes besides RUNCTL (NPIPE, NUMNP,
// TNOW).
struct PipeMarchData {
    platform::View1<double> T;             // node, then pipe-point temperatures
    platform::View1<double> FVOL, SPHL, ROL, HCL, DOL;  // fluid sets
    platform::View1<double> FMP;           // pipe's inlet multiplier
    platform::View1<std::int32_t> MATP;    // pipe's fluid property set
    platform::View1<std::int32_t> IDFNP;   // pipe's inlet time function
    platform::View1<std::int32_t> NODP;    // pipe's wall-node count
    platform::View2<std::int32_t> NODEP;   // wall nodes in flow order
    platform::View1<double> X, Y, Z;       // node coordinates (Z empty in 2D)
    platform::View2<double> TIF;           // time-function table
};

// Sets each pipe's inlet point to FMP x its inlet function at TNOW and marches
// the fluid through every segment by the segment's heat balance
// W (Tf2 - Tf1) = HCL pi DOL L ((Tw1 + Tw2)/2 - (Tf1 + Tf2)/2), W = ROL SPHL FVOL.
// A pipe of one wall node keeps its point's value; one without wall nodes has
// no point.
void UPDATE_PIPE_TEMPERATURE(const PipeMarchData& data);
// The time-step loop's call, with the model tables.
void UPDATE_PIPE_TEMPERATURE(const ModelTables& tables, std::int32_t MAXNODP, std::int32_t NTIMF);

}  // namespace zolt
