// The time-step loop of the 2D solver: the shared loop (solver/time_loop.h)
// with the 2D assembly set, the 2D element block, the freeze and thaw rule
// of plane and axisymmetric models with the frost depth, and the
// phase-change file that reports it.
#pragma once

#include <cstdint>

#include "solver/core/model_tables.h"
#include "solver/time_loop.h"
#include "solver/work_arrays.h"

namespace zolt::edition2d {

// The freeze and thaw times after a step's single or accepted pass, for
// every active element by its mean temperature over its three or four
// nodes: it freezes once, the first time its mean is below 0 at any time of
// the run; it thaws once, the first time its mean is above 0 inside the
// thaw window TTH1..TTH2 after it froze.  A freezing element deepens the
// frost depth to the depth |Y| of its fourth node (a quadrilateral) or of
// its deepest node (a triangle).
void freeze_and_thaw(const ModelTables& m, LoopState& s);

// The 2D edition's hooks of the shared loop.
extern const LoopHooks LOOP_2D;

// Steps the 2D model through time and writes its results.
void SOLVE(const MainValues& run, const ModelTables& m);

}  // namespace zolt::edition2d
