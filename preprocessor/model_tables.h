// The model tables of the deck passes, and the plan of where they lie in the
// seven work arrays, partition after partition in one order for both
// editions, with the array lengths that plan needs.
#pragma once

#include <cstdint>
#include <vector>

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
// nodes, NODFLG, IELTYP, JNT and IELEM; lay_out_tables lays out IWORK and
// RWORK after them.
ModelTables lay_out_node_tables(WorkArrays& work, const DimensionCounts& dims, int idcode_nodes);

// The table capacities of a build without a dimension file, for the tables
// both editions hold; each edition's plan adds its own.
DimensionCounts shared_fixed_capacities();

// An edition's plan of IWORK and RWORK.  Both editions lay out the same
// partitions in the same order; a table the edition does not have takes no
// room: the convection rows (CVB_ELEMENTS, ICVB, CVB_ROWS, CVB_SORTED) and Z
// are the solid's, the boundary node chains the plane's.
struct TablePlan {
    bool solid;              // 3D: z coordinates and convection rows; 2D: chains
    bool lists_take_a_row;   // a 0 in the dimension file sizes a pipe or chain list of one node
    DimensionCounts (*fixed_capacities)();  // the build without a dimension file
};

// The partitions of IWORK and RWORK in plan order, each with the counts of
// the dimension file that size it; `full_iwork` false gives IWORK its pass-1
// plan in memory mode 0 (material numbers only, every later table empty).
std::vector<PlannedTable> iwork_tables(const TablePlan& plan, const DimensionCounts& dims, bool full_iwork);
std::vector<PlannedTable> rwork_tables(const TablePlan& plan, const DimensionCounts& dims);

// Array lengths: each the sum of its partitions plus one.
std::int64_t iwork_length(const TablePlan& plan, const DimensionCounts& dims, bool full_iwork);
std::int64_t rwork_length(const TablePlan& plan, const DimensionCounts& dims);

// Lays the model tables out in the arrays as they stand: ID and IDF over
// `idcode_nodes` nodes, IWORK's partitions after MATFN only when `full_iwork`.
ModelTables lay_out_tables(const TablePlan& plan, WorkArrays& work, const DimensionCounts& dims, int idcode_nodes,
                           bool full_iwork);

}  // namespace kurvo

namespace kurvo::edition3d {

using kurvo::ielem_length;
using kurvo::ModelTables;

// The fixed table capacities of the build without a dimension file.
DimensionCounts fixed_capacities();

inline constexpr TablePlan kTablePlan{.solid = true, .lists_take_a_row = false, .fixed_capacities = fixed_capacities};

}  // namespace kurvo::edition3d
