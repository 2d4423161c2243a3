// The 2D edition's plan of the preprocessor's work arrays: the plane node
// tables (x and y), the boundary node chains in place of the convection rows,
// and everything else as in 3D.
#pragma once

#include "preprocessor/model_tables.h"

namespace kurvo::edition2d {

// Array lengths: each the sum of its partitions plus one; `full_iwork` false
// gives IWORK its pass-1 length in memory mode 0 (material numbers only).
// The longest pipe and chain count at least one node.
std::int64_t iwork_length(const DimensionCounts& dims, bool full_iwork);
std::int64_t rwork_length(const DimensionCounts& dims);

// Lays the model tables out in the arrays as they stand: ID and IDF over
// `idcode_nodes` nodes, IWORK's partitions after MATFN only when `full_iwork`.
ModelTables lay_out_tables(WorkArrays& work, const DimensionCounts& dims, int idcode_nodes, bool full_iwork);

// The fixed table capacities of the build without a dimension file.
DimensionCounts fixed_capacities();

inline constexpr TablePlan kTablePlan{iwork_length, rwork_length, lay_out_tables, fixed_capacities};

}  // namespace kurvo::edition2d
