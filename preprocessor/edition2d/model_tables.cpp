// The 2D edition's fixed table capacities; its plan of the work arrays is
// the shared one without Z and the convection rows, with the boundary node
// chains (work_arrays.cpp).
#include "preprocessor/edition2d/model_tables.h"

namespace kurvo::edition2d {

DimensionCounts fixed_capacities() {
    DimensionCounts d = shared_fixed_capacities();
    d.NCONV = 1000;
    d.MAXNODC = 1000;
    return d;
}

}  // namespace kurvo::edition2d
