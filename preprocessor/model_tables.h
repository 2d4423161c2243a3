// The model tables of the deck passes, and each edition's plan of where they
// lie in the seven work arrays, partition after partition in a fixed order,
// with the array lengths that plan needs.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "preprocessor/dimension_file.h"
#include "preprocessor/work_arrays.h"

namespace kurvo {

// The model tables as views into the work arrays.  Two-dimensional tables
// hold one record per column: IELEM(1..10, element), NODEP(1..MAXNODP, pipe),
// NODEC(1..MAXNODC, chain), a convection row CVB_ROWS(1..9, row), a function
// row TIF(1..NTIMF+1, row).  A table the edition does not have stays empty:
// Z and the convection rows are 3D's, the boundary node chains 2D's.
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
    platform::View1<std::int32_t> CVB_ELEMENTS, ICVB;
    platform::View1<std::int32_t> IDC, IDFNC, IDFNT, NODC;
    platform::View2<std::int32_t> NODEC;
    platform::View1<std::int32_t> HPRT_LIST, HPM_LIST, ISORT;
    // RWORK
    platform::View1<float> DT_VALUES, X, Y, Z, T, CF;
    platform::View1<float> XCON, SPH, RO, HLAT1, HLAT2, HLAT3;
    platform::View1<float> FVOL, SPHL, ROL, HCL, DOL, PRL, FMP;
    platform::View1<float> FMC, FMT;
    platform::View2<float> CVB_ROWS, CVB_SORTED, TIF, TFUN;
    platform::View1<float> TIMES, RSORT;
};

// The length of IELEM, ten integers per element slot plus one: the same in
// both editions.
std::int64_t ielem_length(const DimensionCounts& dims);

// The tables laid out alike in both editions: ID and IDF over `idcode_nodes`
// nodes, NODFLG, IELTYP, JNT and IELEM; each edition's plan lays out IWORK and
// RWORK after them.
ModelTables lay_out_node_tables(WorkArrays& work, const DimensionCounts& dims, int idcode_nodes);

// The table capacities of a build without a dimension file, for the tables
// both editions hold; each edition's plan adds its own.
DimensionCounts shared_fixed_capacities();

// An edition's plan: IWORK's length (`full_iwork` false gives its pass-1
// length in memory mode 0, material numbers only), RWORK's length, the
// tables laid out in the arrays as they stand (ID and IDF over
// `idcode_nodes` nodes, IWORK's partitions after MATFN only when
// `full_iwork`), and the capacities of the build without a dimension file.
struct TablePlan {
    std::int64_t (*iwork_length)(const DimensionCounts& dims, bool full_iwork);
    std::int64_t (*rwork_length)(const DimensionCounts& dims);
    ModelTables (*lay_out_tables)(WorkArrays& work, const DimensionCounts& dims, int idcode_nodes,
                                  bool full_iwork);
    DimensionCounts (*fixed_capacities)();
};

}  // namespace kurvo

namespace kurvo::edition3d {

using kurvo::ielem_length;
using kurvo::ModelTables;

// Array lengths: each the sum of its partitions plus one; `full_iwork` false
// gives IWORK its pass-1 length in memory mode 0 (material numbers only).
std::int64_t iwork_length(const DimensionCounts& dims, bool full_iwork);
std::int64_t rwork_length(const DimensionCounts& dims);

// Lays the model tables out in the arrays as they stand: ID and IDF over
// `idcode_nodes` nodes, IWORK's partitions after MATFN only when `full_iwork`.
ModelTables lay_out_tables(WorkArrays& work, const DimensionCounts& dims, int idcode_nodes, bool full_iwork);
// The fixed table capacities of the build without a dimension file.
DimensionCounts fixed_capacities();

inline constexpr TablePlan kTablePlan{iwork_length, rwork_length, lay_out_tables, fixed_capacities};

}  // namespace kurvo::edition3d
