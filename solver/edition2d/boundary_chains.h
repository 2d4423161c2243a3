// Boundary node chains of the 2D solver: convection, linearised radiation
// and prescribed heat flux on ordered lists of boundary nodes, each pair of
// consecutive nodes bounding one straight edge segment.  FLOW_CONV adds a
// chain's loads to Q on every pass and its film terms to the conduction band
// matrix A on re-forming passes; the time-step loop calls it after the
// element assembly, heat generation and pipes and before the prescribed heat
// flows.  A chain acts on its nodes whatever the state of the elements
// around them.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/core/left_band.h"
#include "solver/core/model_tables.h"
#include "solver/work_arrays.h"

namespace zolt::edition2d {

// What FLOW_CONV reads and changes besides RUNCTL (TNOW, IFORM, NCONV; TFRAC
// written by the time lookup).
struct ChainData {
    LeftBand A;                            // NEQ x MBAND left band matrix
    platform::View1<double> Q;             // load vector
    platform::View1<double> T;             // current temperatures
    platform::View1<std::int32_t> IDC;     // chain type: < 0 radiation, > 0 convection, 0 heat flux
    platform::View1<std::int32_t> IDFNC;   // time function of the constant, coefficient or flux
    platform::View1<std::int32_t> IDFNT;   // time function of the ambient temperature
    platform::View1<std::int32_t> NODC;    // chain's node count
    platform::View2<std::int32_t> NODEC;   // NODEC(MAXNODC, NCONV) chain nodes in order
    platform::View1<double> FMC, FMT;      // multipliers of the two functions
    platform::View1<double> X, Y;          // node coordinates, X the radius when IPLANE = 0
    platform::View2<double> TIF;           // time-function table
};

// For every segment of every chain, with E its length (times its mean
// radius when IPLANE = 0), h and p the film coefficient and load density of
// the chain's condition at the segment's mean temperature: p E / 2 to both
// nodes of Q and, on a re-forming pass and for convection and radiation,
// (h E / 6) [2 1; 1 2] into A.  A chain of fewer than two nodes adds nothing.
void FLOW_CONV(const ChainData& data, int IPLANE);
// The time-step loop's call, with the model tables.
void FLOW_CONV(const ModelTables& tables, int IPLANE);

// The boundary terms of the 2D edition in a pass's loads (add_pass_loads):
// its chains, plane or axisymmetric as the run's IPLANE says.
void chain_terms(const MainValues& run, const ModelTables& tables);

}  // namespace zolt::edition2d
