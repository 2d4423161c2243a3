// The 2D edition's plan of the preprocessor's work arrays: the plane node
// tables (x and y), the boundary node chains in place of the convection rows,
// and everything else as in 3D.
#pragma once

#include "preprocessor/model_tables.h"

namespace kurvo::edition2d {

// The fixed table capacities of the build without a dimension file.
DimensionCounts fixed_capacities();

inline constexpr TablePlan kTablePlan{.solid = false, .lists_take_a_row = true, .fixed_capacities = fixed_capacities};

}  // namespace kurvo::edition2d
