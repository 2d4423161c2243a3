// The loads of one pass after the element assembly.
#include "solver/pass_loads.h"

#include "solver/core/cooling_pipes.h"
#include "solver/core/heat_generation.h"
#include "solver/core/nodal_loads.h"

namespace zolt {

void add_pass_loads(const MainValues& run, const ModelTables& m, BoundaryTerms boundary) {
    HEAT_GEN(m, run.NTIMF);
    FLOW_PIPE(m, run.NEQ, run.MAXNODP);
    boundary(run, m);
    SPEC_FLOW(m, run.NTIMF);
}

}  // namespace zolt
