// The 3D edition's plan of the work arrays: the model tables of the deck
// passes and where each lies in the seven arrays, partition after partition
// in a fixed order, and the array lengths that plan needs.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "preprocessor/dimension_file.h"
#include "preprocessor/work_arrays.h"

namespace kurvo::edition3d {

// The model tables as views into the work arrays.  Two-dimensional tables
// hold one record per column: IELEM(1..10, element), NODEP(1..MAXNODP, pipe),
// a convection row CVB_ROWS(1..9, row), a function row TIF(1..NTIMF+1, row).
struct ModelTables {
    // IDCODE
    platform::View1<std::int8_t> ID, IDF;
    platform::View1<std::int8_t> NODFLG;
    platform::View1<std::int16_t> IELTYP;
    platform::View1<std::int32_t> JNT;
    platform::View2<std::int32_t> IELEM;
    // IWORK
    platform::View1<std::int32_t> MATFN, IDP, MATP, IDFNP, NODP;
    platform::View2<std::int32_t> NODEP;
    platform::View1<std::int32_t> CVB_ELEMENTS, ICVB, HPRT_LIST, HPM_LIST, ISORT;
    // RWORK
    platform::View1<float> DT_VALUES, X, Y, Z, T, CF;
    platform::View1<float> XCON, SPH, RO, HLAT1, HLAT2, HLAT3;
    platform::View1<float> FVOL, SPHL, ROL, HCL, DOL, PRL, FMP;
    platform::View2<float> CVB_ROWS, CVB_SORTED, TIF, TFUN;
    platform::View1<float> TIMES, RSORT;
};

// Array lengths: each the sum of its partitions plus one; `full_iwork` false
// gives IWORK its pass-1 length in memory mode 0 (material numbers only).
std::int64_t iwork_length(const DimensionCounts& dims, bool full_iwork);
std::int64_t rwork_length(const DimensionCounts& dims);
std::int64_t ielem_length(const DimensionCounts& dims);

// Lays the model tables out in the arrays as they stand: ID and IDF over
// `idcode_nodes` nodes, IWORK's partitions after MATFN only when `full_iwork`.
ModelTables lay_out_tables(WorkArrays& work, const DimensionCounts& dims, int idcode_nodes, bool full_iwork);

}  // namespace kurvo::edition3d
