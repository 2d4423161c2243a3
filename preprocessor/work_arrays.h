// The preprocessor's seven work arrays, sized from the dimension file
// KEYDIM.TMP, and the model tables laid out in them.  In memory mode 0 the
// renumbering releases IDCODE, IWORK and IELEM to make room for its own tables
// and the main program creates them again before pass 2.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "platform/view.h"
#include "preprocessor/dimension_file.h"

namespace kurvo {

inline constexpr int kDimensionChannel = 7;  // KEYDIM.TMP as the main program reads it

// Reads KEYDIM.TMP in `layout` and refuses counts that no model can hold
// before any array is sized from them.
DimensionCounts read_dimension_counts(const DimensionLayout& layout);

// The arrays themselves; program-wide, so the renumbering can release them.
struct WorkArrays {
    std::vector<std::int8_t> IDCODE;   // ID, IDF
    std::vector<std::int8_t> NODFLG;   // node flags
    std::vector<std::int16_t> IELTYP;  // element-slot flags
    std::vector<std::int32_t> IWORK;   // material, pipe, convection and list numbers
    std::vector<float> RWORK;          // coordinates, properties, rows and lists
    std::vector<std::int32_t> IELEM;   // ten integers per element slot
    std::vector<std::int32_t> JNT;     // new number of each input node
};
extern WorkArrays WORK;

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
std::int64_t idcode_length(int numnp);
std::int64_t iwork_length(const DimensionCounts& dims, bool full_iwork);
std::int64_t rwork_length(const DimensionCounts& dims);
std::int64_t ielem_length(const DimensionCounts& dims);

// Ends the run through the error path (status 1) when an array is refused.
[[noreturn]] void array_refused(const char* name, std::int64_t length);

// Creates `array` at `length` entries (a negative length as 0), zeroed.
template <class T>
void create_array(std::vector<T>& array, std::int64_t length, const char* name) {
    if (length < 0) length = 0;
    if (static_cast<std::uint64_t>(length) > array.max_size() ||
        !platform::try_allocate(array, static_cast<std::size_t>(length)))
        array_refused(name, length);
}

// Lays the model tables out in the arrays as they stand: ID and IDF over
// `idcode_nodes` nodes, IWORK's partitions after MATFN only when `full_iwork`.
ModelTables lay_out_tables(WorkArrays& work, const DimensionCounts& dims, int idcode_nodes, bool full_iwork);

// Releases the arrays the renumbering does not need in memory mode 0:
// IDCODE, IWORK and IELEM, and with four arrays (KurvoT3w) also RWORK.
void release_for_renumbering(WorkArrays& work, int released_arrays);

}  // namespace kurvo
