// The work arrays: the dimension file's counts checked before any array is
// sized from them, and the creation and release of the arrays.
#include "preprocessor/work_arrays.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/model_tables.h"

namespace kurvo {

WorkArrays WORK;

namespace {
std::int64_t len(std::int64_t count) { return partition_length(count); }

constexpr std::int64_t kNodeLimit = 99990;  // nodes, and elements of each kind

// Refuses the dimension file before any array is sized from it when a count
// (or a table's rows times its row length) exceeds what a model can hold:
// the node and element limits, and for lists and tables the values the card
// deck can carry (each takes at least two of its bytes, never fewer than the
// node limit is allowed for).
void check_dimension_counts(const DimensionCounts& d) {
    std::error_code ec;
    const auto deck_bytes = std::filesystem::file_size(platform::host_path("MESSAGE.TMP"), ec);
    const std::int64_t present = std::max<std::int64_t>(ec ? 0 : static_cast<std::int64_t>(deck_bytes / 2), kNodeLimit);
    const auto check = [](const char* what, std::int64_t value, std::int64_t limit) {
        if (value < 0)
            platform::file_error(kDimensionChannel, kDimensionFile,
                                 std::string(what) + " = " + std::to_string(value) + " below 0");
        if (value <= limit) return;
        platform::file_error(kDimensionChannel, kDimensionFile,
                             std::string(what) + " = " + std::to_string(value) + " above the limit " +
                                 std::to_string(limit) + " of what the model can hold");
    };
    check("NUMNP", d.NUMNP, kNodeLimit);
    check("NCONT", d.NCONT, kNodeLimit);
    check("NBEAM", d.NBEAM, kNodeLimit);
    check("NTRUSS", d.NTRUSS, kNodeLimit);
    check("NPSET", d.NPSET, present);
    check("NDTV", d.NDTV, present);
    check("NMAT", d.NMAT, present);
    check("NPIPE", d.NPIPE, present);
    check("NumCVBS", d.NumCVBS, present);
    check("MAXNODP", d.MAXNODP, present);
    check("MAXNODP x NPIPE", len(d.MAXNODP) * len(d.NPIPE), present);
    check("NCONV", d.NCONV, present);
    check("MAXNODC", d.MAXNODC, present);
    check("MAXNODC x NCONV", len(d.MAXNODC) * len(d.NCONV), present);
    check("NTIMF", d.NTIMF, present);
    check("(NTIMF + 1) x NTROWS", (len(d.NTIMF) + 1) * len(d.NTROWS), present);
    check("NTEMF", d.NTEMF, present);
    check("(2 NTEMF + 1) x NTFROWS", (2 * len(d.NTEMF) + 1) * len(d.NTFROWS), present);
    check("N_HPRT", d.N_HPRT, present);
    check("N_HPM", d.N_HPM, present);
    check("NTIME", d.NTIME, present);
}

}  // namespace

DimensionCounts read_dimension_counts(const DimensionLayout& layout) {
    const DimensionCounts d = read_dimension_file(kDimensionChannel, layout);
    check_dimension_counts(d);
    return d;
}

std::int64_t idcode_length(int numnp) { return 2 * len(numnp) + 1; }

std::int64_t ielem_length(const DimensionCounts& d) { return 10 * len(d.NELTOT()) + 1; }

ModelTables lay_out_node_tables(WorkArrays& work, const DimensionCounts& d, int idcode_nodes) {
    ModelTables t;
    Partitioner<std::int8_t> idcode(work.IDCODE);
    t.ID = idcode.next(len(idcode_nodes), "ID");
    t.IDF = idcode.next(len(idcode_nodes), "IDF");
    t.NODFLG = Partitioner<std::int8_t>(work.NODFLG).next(len(d.NUMNP), "NODFLG");
    t.IELTYP = Partitioner<std::int16_t>(work.IELTYP).next(len(d.NELTOT()), "IELTYP");
    t.JNT = Partitioner<std::int32_t>(work.JNT).next(len(d.NUMNP), "JNT");
    t.IELEM = Partitioner<std::int32_t>(work.IELEM).next(10, len(d.NELTOT()), "IELEM");
    return t;
}

DimensionCounts shared_fixed_capacities() {
    DimensionCounts d;
    d.NUMNP = 99990;
    d.NCONT = 99990;
    d.NPSET = 100;
    d.NDTV = 10000;
    d.NMAT = 1000;
    d.NPIPE = 100;
    d.MAXNODP = 1000;
    d.NTIMF = 20;
    d.NTROWS = 1000;
    d.NTEMF = 20;
    d.NTFROWS = 1000;
    d.N_HPRT = 1000;
    d.N_HPM = 1000;
    d.NTIME = 1000;
    return d;
}

void array_refused(const char* name, std::int64_t length) {
    platform::fatal_error("Allocation of array " + std::string(name) + " with " + std::to_string(length) +
                          " entries was refused");
}

void release_for_renumbering(WorkArrays& work, int released_arrays) {
    work.IDCODE = {};
    work.IWORK = {};
    work.IELEM = {};
    if (released_arrays >= 4) work.RWORK = {};
}

}  // namespace kurvo
