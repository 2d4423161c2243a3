// The integrated temperature-function table of the temperature-dependent
// materials: GHFUN, the running integrals over temperature of each
// function's conductivity and volumetric capacity with the latent heat of
// phase change included, its lookup HANDG, and the check that the table can
// serve the materials that name it.  Both editions' assemblies take their
// secant properties from it.
#pragma once

#include <cstdint>

#include "platform/view.h"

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

}  // namespace zolt
