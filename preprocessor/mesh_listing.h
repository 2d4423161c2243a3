// The mesh listing for the front end: title, counts, every node and every
// element slot in the input numbering, in the node and element lines of the
// running edition.
#pragma once

#include <string>

#include "preprocessor/model_tables.h"

namespace kurvo {

// IFLAG 1: MeshFile.Mes, returns.  IFLAG 0: PlotMesh.Mes, then status 2 and
// stop code 1 (the mesh-listing-only run).
void WMESH(int iflag, const std::string& title, int numnp, int ncont, int nbeam, int ntruss,
           const ModelTables& tables);

}  // namespace kurvo

namespace kurvo::edition3d {
using kurvo::WMESH;
}
