// The 3D edition's fixed table capacities; its plan of the work arrays is
// the shared one with Z and the convection rows (work_arrays.cpp).
#include "preprocessor/model_tables.h"

namespace kurvo::edition3d {

DimensionCounts fixed_capacities() {
    DimensionCounts d = shared_fixed_capacities();
    d.NumCVBS = 11110;
    return d;
}

}  // namespace kurvo::edition3d
