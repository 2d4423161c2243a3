// The 2D model reader: fills the model tables from the 2D solver deck, from
// the first node record to the last boundary node chain, turns every active
// element counter-clockwise, and derives NFLOW, NTEMP, NHEAT, MBAND and the
// element states NELTP.
#pragma once

#include <array>
#include <cstdint>

#include "platform/view.h"
#include "solver/work_arrays.h"

namespace zolt::edition2d {

// Reads the model.  `run` gives NTIMF, NTEMF, MAXNODP and MAXNODC (NTROWS
// and NTFROWS are RUNCTL's); the IA4 and RA8 tables of `m` are written.
void DATIN(const MainValues& run, const ModelTables& m);

// Twice the signed area of the plane element with the node numbers `slots`
// (slot 4 = 0: a triangle): positive when the nodes run counter-clockwise.
double element_area(const std::array<std::int32_t, 4>& slots, const platform::View1<double>& X,
                    const platform::View1<double>& Y);

// Turns a clockwise element counter-clockwise: a quadrilateral takes its
// nodes in the order 1, 4, 3, 2, a triangle in the order 1, 3, 2.  An
// element of no positive area in either order ends the run with the
// negative-volume stop naming element M.
void orient_element(std::int32_t M, std::array<std::int32_t, 4>& slots, const platform::View1<double>& X,
                    const platform::View1<double>& Y);

}  // namespace zolt::edition2d
