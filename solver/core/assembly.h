// Assembly of the global conduction matrix A and capacity matrix B from the
// element matrices, with temperature-dependent properties and latent heat.
//
// A material with a temperature function takes, on every pass that re-forms
// the matrices, the difference quotients of its integrated conductivity and
// integrated volumetric capacity between each node's previous and current
// temperature, averaged over the element's nodes (an enthalpy method).  The
// latent heat of phase change is a step in the capacity integral at the
// phase-change temperature, which the quotients spread over any temperature
// change that spans it.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/work_arrays.h"

namespace zolt {

// Builds GHFUN, the running integrals of the temperature-function table TFUN
// (NTFROWS rows, column 1 the temperatures, columns 2k and 2k+1 conductivity
// and volumetric capacity of function k) by the trapezoid rule, and adds the
// latent heat HLAT(3, m) of function k's first material m from the row at its
// phase-change temperature HLAT(2, m) upwards.  Called once, before the
// first step, when NTEMF > 0.
void COMGH(int NMAT, platform::View1<std::int32_t> MATFN, platform::View2<double> TFUN, int NTFROWS, int NTEMF,
           platform::View2<double> GHFUN, platform::View2<double> HLAT);

// Looks temperature X up in the integrated table TFUN (NROW rows) and returns
// function K's integrated conductivity H and capacity G, interpolated
// linearly in the interval that brackets X (a row's own temperature falls in
// the interval that ends there).  Outside the table the end interval is
// continued, so the integrals grow linearly with the end interval's mean
// property.
void HANDG(double X, platform::View2<double> TFUN, int NROW, int K, double& H, double& G);

// Refuses a deck whose materials use the temperature-function table TFUN
// when it cannot serve them: fewer than two rows, or temperatures that do not
// ascend strictly.  Ends the run with an error naming the material.  Called
// once the deck has been read (the function numbers are checked there).
void CHECK_TEMPERATURE_TABLE(int NMAT, platform::View1<std::int32_t> MATFN, platform::View2<double> TFUN,
                             int NTFROWS);

// One pass of the element assembly: for every active element with a
// material, the element matrices (computed, or restored in in-core mode once
// NFIRST is 1) and VOL; on re-forming passes (IFORM = 1) the element's
// conductivity k and capacity c and the terms k (RKX + RKY + RKZ) into A and
// c RCC into B; at an output time (KTIME = 1, IELTEMP = 1) the element block
// of ELTEMP.DAT, after which KTIME is cleared.
void ADCON_3D(int NFIRST, int INCORE, int NTFROWS, const ModelTables& tables, int& KTIME);

}  // namespace zolt
