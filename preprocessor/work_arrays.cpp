// The work arrays: the dimension file's counts checked before any array is
// sized from them, the plan of the tables in them both editions share, and
// the creation and release of the arrays.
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

namespace {

// The partition counts an edition's plan gives its tables.
struct PlanLengths {
    std::int64_t pipe_list;         // rows of NODEP
    std::int64_t rows;              // convection rows
    std::int64_t row_elements;      // ICVB: one per element slot
    std::int64_t chains, chain_list;
};

PlanLengths plan_lengths(const TablePlan& plan, const DimensionCounts& d) {
    const auto list = [&](std::int64_t count) { return plan.lists_take_a_row && count == 0 ? 1 : len(count); };
    return {.pipe_list = list(d.MAXNODP),
            .rows = plan.solid ? len(d.NumCVBS) : 0,
            .row_elements = plan.solid ? len(d.NELTOT()) : 0,
            .chains = plan.solid ? 0 : len(d.NCONV),
            .chain_list = plan.solid ? 0 : list(d.MAXNODC)};
}
}  // namespace

std::int64_t iwork_length(const TablePlan& plan, const DimensionCounts& d, bool full_iwork) {
    const PlanLengths l = plan_lengths(plan, d);
    const std::int64_t tail = 4 * len(d.NPIPE) + l.pipe_list * len(d.NPIPE) + l.rows + l.row_elements +
                              4 * l.chains + l.chain_list * l.chains + len(d.N_HPRT) + len(d.N_HPM) +
                              std::max(len(d.N_HPRT), len(d.N_HPM));
    return len(d.NMAT) + 1 + (full_iwork ? tail : 0);
}

std::int64_t rwork_length(const TablePlan& plan, const DimensionCounts& d) {
    const PlanLengths l = plan_lengths(plan, d);
    return len(d.NDTV) + (plan.solid ? 5 : 4) * len(d.NUMNP) + 6 * len(d.NMAT) + 6 * len(d.NPSET) +
           len(d.NPIPE) + 18 * l.rows + 2 * l.chains + (len(d.NTIMF) + 1) * len(d.NTROWS) +
           (2 * len(d.NTEMF) + 1) * len(d.NTFROWS) + 2 * len(d.NTIME) + 1;
}

ModelTables lay_out_tables(const TablePlan& plan, WorkArrays& work, const DimensionCounts& d, int idcode_nodes,
                           bool full_iwork) {
    const PlanLengths l = plan_lengths(plan, d);
    ModelTables t = lay_out_node_tables(work, d, idcode_nodes);

    // In pass 1 of memory mode 0 IWORK holds MATFN only; the other
    // partitions are empty until the array is created again at full size.
    const int on = full_iwork ? 1 : 0;
    Partitioner<std::int32_t> iwork(work.IWORK);
    t.MATFN = iwork.next(len(d.NMAT), "MATFN");
    t.IDP = iwork.next(on * len(d.NPIPE), "IDP");
    t.MATP = iwork.next(on * len(d.NPIPE), "MATP");
    t.IDFNP = iwork.next(on * len(d.NPIPE), "IDFNP");
    t.NODP = iwork.next(on * len(d.NPIPE), "NODP");
    t.NODEP = iwork.next(on * l.pipe_list, on * len(d.NPIPE), "NODEP");
    t.CVB_ELEMENTS = iwork.next(on * l.rows, "CVB_ELEMENTS");
    t.ICVB = iwork.next(on * l.row_elements, "ICVB");
    t.IDC = iwork.next(on * l.chains, "IDC");
    t.IDFNC = iwork.next(on * l.chains, "IDFNC");
    t.IDFNT = iwork.next(on * l.chains, "IDFNT");
    t.NODC = iwork.next(on * l.chains, "NODC");
    t.NODEC = iwork.next(on * l.chain_list, on * l.chains, "NODEC");
    t.HPRT_LIST = iwork.next(on * len(d.N_HPRT), "HPRT_LIST");
    t.HPM_LIST = iwork.next(on * len(d.N_HPM), "HPM_LIST");
    t.ISORT = iwork.next(on * std::max(len(d.N_HPRT), len(d.N_HPM)), "ISORT");

    Partitioner<float> rwork(work.RWORK);
    t.DT_VALUES = rwork.next(len(d.NDTV), "DT_VALUES");
    t.X = rwork.next(len(d.NUMNP), "X");
    t.Y = rwork.next(len(d.NUMNP), "Y");
    t.Z = rwork.next(plan.solid ? len(d.NUMNP) : 0, "Z");
    t.T = rwork.next(len(d.NUMNP), "T");
    t.CF = rwork.next(len(d.NUMNP), "CF");
    t.XCON = rwork.next(len(d.NMAT), "XCON");
    t.SPH = rwork.next(len(d.NMAT), "SPH");
    t.RO = rwork.next(len(d.NMAT), "RO");
    t.HLAT1 = rwork.next(len(d.NMAT), "HLAT1");
    t.HLAT2 = rwork.next(len(d.NMAT), "HLAT2");
    t.HLAT3 = rwork.next(len(d.NMAT), "HLAT3");
    t.FVOL = rwork.next(len(d.NPSET), "FVOL");
    t.SPHL = rwork.next(len(d.NPSET), "SPHL");
    t.ROL = rwork.next(len(d.NPSET), "ROL");
    t.HCL = rwork.next(len(d.NPSET), "HCL");
    t.DOL = rwork.next(len(d.NPSET), "DOL");
    t.PRL = rwork.next(len(d.NPSET), "PRL");
    t.FMP = rwork.next(len(d.NPIPE), "FMP");
    t.CVB_ROWS = rwork.next(9, l.rows, "CVB_ROWS");
    t.CVB_SORTED = rwork.next(9, l.rows, "CVB_SORTED");
    t.FMC = rwork.next(l.chains, "FMC");
    t.FMT = rwork.next(l.chains, "FMT");
    t.TIF = rwork.next(len(d.NTIMF) + 1, len(d.NTROWS), "TIF");
    t.TFUN = rwork.next(2 * len(d.NTEMF) + 1, len(d.NTFROWS), "TFUN");
    t.TIMES = rwork.next(len(d.NTIME), "TIMES");
    t.RSORT = rwork.next(len(d.NTIME), "RSORT");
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
