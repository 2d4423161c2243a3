// The loads of one pass that both editions add after their element
// assembly, in their order: heat generation, the cooling pipes' wall terms,
// the edition's boundary terms (element faces in 3D, boundary node chains in
// 2D) and the prescribed heat flows.  An edition's assembly set is its
// element assembly followed by this step with its boundary routine.
#pragma once

#include "solver/core/model_tables.h"
#include "solver/work_arrays.h"

namespace zolt {

// The edition's boundary terms of one pass, into A (re-forming passes) and Q.
using BoundaryTerms = void (*)(const MainValues& run, const ModelTables& m);

// HEAT_GEN, FLOW_PIPE, the boundary terms, SPEC_FLOW.
void add_pass_loads(const MainValues& run, const ModelTables& m, BoundaryTerms boundary);

}  // namespace zolt
