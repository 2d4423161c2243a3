// The left band matrix A as the load routines address it: A(i, k) is the
// coefficient of equation i in band column k, column 1 the diagonal and
// column k >= 2 the coupling of equations i and i+k-1 (the upper band of the
// symmetric matrix).  It is the type of A in the model tables, so the loads
// add into the band storage the band solver keeps, whatever its layout.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "platform/host.h"
#include "solver/core/model_tables.h"

namespace zolt {

using LeftBand = decltype(ModelTables::A);

// The matrix of one straight two-node segment between nodes i and j with
// linear functions along it, d [2 1; 1 2] with d a sixth of its conductance:
// 2d on both diagonals and d for the coupling, which goes into the row of
// the lower node number.  Cooling pipes and boundary chains add it.  The
// bandwidth covers every segment of the deck; a coupling outside it is a
// fault of the program, not of the deck.
inline void add_segment_matrix(const LeftBand& A, std::int32_t i, std::int32_t j, double d) {
    if (std::abs(static_cast<std::int64_t>(j) - i) + 1 > A.MBAND) {
        platform::fatal_error("segment coupling outside the band");
    }
    A.add(i, 1, 2.0 * d);
    A.add(j, 1, 2.0 * d);
    if (j >= i) {
        A.add(i, j - i + 1, d);
    } else {
        A.add(j, i - j + 1, d);
    }
}

}  // namespace zolt
