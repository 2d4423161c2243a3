// The work arrays: the dimension file's counts checked before any array is
// sized from them, the plan of the tables in them both editions share, and
// the creation and release of the arrays.
#include "preprocessor/work_arrays.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/card_deck.h"
#include "preprocessor/model_tables.h"

namespace kurvo {

WorkArrays WORK;

namespace {
std::int64_t len(std::int64_t count) { return partition_length(count); }

constexpr std::int64_t kNodeLimit = 99990;  // nodes, and elements of each kind

// Refuses the dimension file before any array is sized from it when a count
// exceeds what a model can hold: the node and element limits; for a list,
// and for a function table whose every value the card deck lists, the
// values MESSAGE.TMP holds.  A table that the deck does not list value by
// value (a pipe's or a chain's column of node slots, as long as the longest
// list, one per pipe or chain) is limited only by the memory it takes.
void check_dimension_counts(const DimensionCounts& d) {
    // MESSAGE.TMP's title holds no values, and no read of it takes more
    // than a list of node or element numbers holds.  A card deck that cannot
    // be read stops the pass that opens it; until then the counts are held
    // to the node limit.
    const std::int64_t values = platform::free_format_value_bound("MESSAGE.TMP", leading_text_records(), kNodeLimit);
    const std::int64_t limit = values >= 0 ? values : kNodeLimit;
    const std::string held = values >= 0 ? " above the " + std::to_string(limit) + " values of MESSAGE.TMP"
                                         : " above the limit " + std::to_string(limit);
    const auto refuse = [](const char* what, std::int64_t value, const std::string& fault) {
        platform::file_error(kDimensionChannel, kDimensionFile,
                             std::string(what) + " = " + std::to_string(value) + fault);
    };
    const auto check = [&](const char* what, std::int64_t value, std::int64_t bound, const std::string& fault) {
        if (value < 0) refuse(what, value, " below 0");
        if (value > bound) refuse(what, value, fault);
    };
    const std::string model_limit = " above the limit " + std::to_string(kNodeLimit) + " of what the model can hold";
    check("NUMNP", d.NUMNP, kNodeLimit, model_limit);
    check("NCONT", d.NCONT, kNodeLimit, model_limit);
    check("NBEAM", d.NBEAM, kNodeLimit, model_limit);
    check("NTRUSS", d.NTRUSS, kNodeLimit, model_limit);
    check("NPSET", d.NPSET, limit, held);
    check("NDTV", d.NDTV, limit, held);
    check("NMAT", d.NMAT, limit, held);
    check("NPIPE", d.NPIPE, limit, held);
    check("NumCVBS", d.NumCVBS, limit, held);
    check("MAXNODP", d.MAXNODP, limit, held);
    check("NCONV", d.NCONV, limit, held);
    check("MAXNODC", d.MAXNODC, limit, held);
    check("NTIMF", d.NTIMF, limit, held);
    check("NTROWS", d.NTROWS, limit, held);
    check("(NTIMF + 1) x NTROWS", (len(d.NTIMF) + 1) * len(d.NTROWS), limit, held);
    check("NTEMF", d.NTEMF, limit, held);
    check("NTFROWS", d.NTFROWS, limit, held);
    check("(2 NTEMF + 1) x NTFROWS", (2 * len(d.NTEMF) + 1) * len(d.NTFROWS), limit, held);
    check("N_HPRT", d.N_HPRT, limit, held);
    check("N_HPM", d.N_HPM, limit, held);
    check("NTIME", d.NTIME, limit, held);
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

PlannedTable list_of(std::string_view name, std::int64_t n, std::string_view count) {
    return {.name = name, .rows = len(n), .cols = 1, .rows_count = count, .cols_count = {}};
}
PlannedTable table_of(std::string_view name, std::int64_t rows, std::string_view rows_count, std::int64_t cols,
                      std::string_view cols_count) {
    return {.name = name, .rows = len(rows), .cols = len(cols), .rows_count = rows_count, .cols_count = cols_count};
}
}  // namespace

std::int64_t planned_length(std::span<const PlannedTable> tables) {
    // Two columns of node slots near the 32-bit limit each would pass the
    // 64-bit range together: such a length stays at its largest value, which
    // no machine holds.
    std::int64_t length = 1;
    for (const PlannedTable& t : tables)
        if (__builtin_add_overflow(length, t.entries(), &length)) return std::numeric_limits<std::int64_t>::max();
    return length;
}

std::vector<PlannedTable> iwork_tables(const TablePlan& plan, const DimensionCounts& d, bool full_iwork) {
    const PlanLengths l = plan_lengths(plan, d);
    // In pass 1 of memory mode 0 IWORK holds MATFN only; the other
    // partitions are empty until the array is created again at full size.
    const std::int64_t on = full_iwork ? 1 : 0;
    const std::int64_t sort = std::max(len(d.N_HPRT), len(d.N_HPM));
    return {list_of("MATFN", d.NMAT, "NMAT"),
            list_of("IDP", on * d.NPIPE, "NPIPE"),
            list_of("MATP", on * d.NPIPE, "NPIPE"),
            list_of("IDFNP", on * d.NPIPE, "NPIPE"),
            list_of("NODP", on * d.NPIPE, "NPIPE"),
            table_of("NODEP", on * l.pipe_list, "MAXNODP", on * d.NPIPE, "NPIPE"),
            list_of("CVB_ELEMENTS", on * l.rows, "NumCVBS"),
            list_of("ICVB", on * l.row_elements, "NCONT + NBEAM + NTRUSS"),
            list_of("IDC", on * l.chains, "NCONV"),
            list_of("IDFNC", on * l.chains, "NCONV"),
            list_of("IDFNT", on * l.chains, "NCONV"),
            list_of("NODC", on * l.chains, "NCONV"),
            table_of("NODEC", on * l.chain_list, "MAXNODC", on * l.chains, "NCONV"),
            list_of("HPRT_LIST", on * d.N_HPRT, "N_HPRT"),
            list_of("HPM_LIST", on * d.N_HPM, "N_HPM"),
            list_of("ISORT", on * sort, "max(N_HPRT, N_HPM)")};
}

std::vector<PlannedTable> rwork_tables(const TablePlan& plan, const DimensionCounts& d) {
    const PlanLengths l = plan_lengths(plan, d);
    return {list_of("DT_VALUES", d.NDTV, "NDTV"),
            list_of("X", d.NUMNP, "NUMNP"),
            list_of("Y", d.NUMNP, "NUMNP"),
            list_of("Z", plan.solid ? d.NUMNP : 0, "NUMNP"),
            list_of("T", d.NUMNP, "NUMNP"),
            list_of("CF", d.NUMNP, "NUMNP"),
            list_of("XCON", d.NMAT, "NMAT"),
            list_of("SPH", d.NMAT, "NMAT"),
            list_of("RO", d.NMAT, "NMAT"),
            list_of("HLAT1", d.NMAT, "NMAT"),
            list_of("HLAT2", d.NMAT, "NMAT"),
            list_of("HLAT3", d.NMAT, "NMAT"),
            list_of("FVOL", d.NPSET, "NPSET"),
            list_of("SPHL", d.NPSET, "NPSET"),
            list_of("ROL", d.NPSET, "NPSET"),
            list_of("HCL", d.NPSET, "NPSET"),
            list_of("DOL", d.NPSET, "NPSET"),
            list_of("PRL", d.NPSET, "NPSET"),
            list_of("FMP", d.NPIPE, "NPIPE"),
            table_of("CVB_ROWS", 9, {}, l.rows, "NumCVBS"),
            table_of("CVB_SORTED", 9, {}, l.rows, "NumCVBS"),
            list_of("FMC", l.chains, "NCONV"),
            list_of("FMT", l.chains, "NCONV"),
            table_of("TIF", len(d.NTIMF) + 1, "NTIMF + 1", d.NTROWS, "NTROWS"),
            table_of("TFUN", 2 * len(d.NTEMF) + 1, "2 NTEMF + 1", d.NTFROWS, "NTFROWS"),
            list_of("TIMES", d.NTIME, "NTIME"),
            list_of("RSORT", d.NTIME, "NTIME")};
}

std::int64_t iwork_length(const TablePlan& plan, const DimensionCounts& d, bool full_iwork) {
    return planned_length(iwork_tables(plan, d, full_iwork));
}

std::int64_t rwork_length(const TablePlan& plan, const DimensionCounts& d) {
    return planned_length(rwork_tables(plan, d));
}

ModelTables lay_out_tables(const TablePlan& plan, WorkArrays& work, const DimensionCounts& d, int idcode_nodes,
                           bool full_iwork) {
    ModelTables t = lay_out_node_tables(work, d, idcode_nodes);

    PlannedPartitions<std::int32_t> iwork(work.IWORK, iwork_tables(plan, d, full_iwork));
    t.MATFN = iwork.list("MATFN");
    t.IDP = iwork.list("IDP");
    t.MATP = iwork.list("MATP");
    t.IDFNP = iwork.list("IDFNP");
    t.NODP = iwork.list("NODP");
    t.NODEP = iwork.table("NODEP");
    t.CVB_ELEMENTS = iwork.list("CVB_ELEMENTS");
    t.ICVB = iwork.list("ICVB");
    t.IDC = iwork.list("IDC");
    t.IDFNC = iwork.list("IDFNC");
    t.IDFNT = iwork.list("IDFNT");
    t.NODC = iwork.list("NODC");
    t.NODEC = iwork.table("NODEC");
    t.HPRT_LIST = iwork.list("HPRT_LIST");
    t.HPM_LIST = iwork.list("HPM_LIST");
    t.ISORT = iwork.list("ISORT");

    PlannedPartitions<float> rwork(work.RWORK, rwork_tables(plan, d));
    t.DT_VALUES = rwork.list("DT_VALUES");
    t.X = rwork.list("X");
    t.Y = rwork.list("Y");
    t.Z = rwork.list("Z");
    t.T = rwork.list("T");
    t.CF = rwork.list("CF");
    t.XCON = rwork.list("XCON");
    t.SPH = rwork.list("SPH");
    t.RO = rwork.list("RO");
    t.HLAT1 = rwork.list("HLAT1");
    t.HLAT2 = rwork.list("HLAT2");
    t.HLAT3 = rwork.list("HLAT3");
    t.FVOL = rwork.list("FVOL");
    t.SPHL = rwork.list("SPHL");
    t.ROL = rwork.list("ROL");
    t.HCL = rwork.list("HCL");
    t.DOL = rwork.list("DOL");
    t.PRL = rwork.list("PRL");
    t.FMP = rwork.list("FMP");
    t.CVB_ROWS = rwork.table("CVB_ROWS");
    t.CVB_SORTED = rwork.table("CVB_SORTED");
    t.FMC = rwork.list("FMC");
    t.FMT = rwork.list("FMT");
    t.TIF = rwork.table("TIF");
    t.TFUN = rwork.table("TFUN");
    t.TIMES = rwork.list("TIMES");
    t.RSORT = rwork.list("RSORT");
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

bool machine_can_hold(std::uint64_t bytes) {
    platform::MemoryStatus status;
    std::uint32_t error_code = 0;
    if (!platform::memory_status(status, error_code)) return true;
    return bytes <= status.total_pageable && bytes <= status.available_virtual;
}

void array_refused(const char* name, std::int64_t length, std::size_t entry_bytes,
                   std::span<const PlannedTable> tables) {
    const auto megabytes = static_cast<std::int64_t>(
        std::ceil(static_cast<double>(length) * static_cast<double>(entry_bytes) / (1 << 20)));
    std::string fault = "Array " + std::string(name) + " of " + std::to_string(length) + " entries (" +
                        std::to_string(megabytes) + " MB) does not fit in this machine's memory";
    const auto largest = std::max_element(tables.begin(), tables.end(), [](const auto& a, const auto& b) {
        return a.entries() < b.entries();
    });
    if (tables.size() > 1 && largest != tables.end()) {
        const PlannedTable& t = *largest;
        fault += "; its table " + std::string(t.name) + " takes ";
        if (t.cols_count.empty()) {
            fault += std::string(t.rows_count) + " = " + std::to_string(t.rows);
        } else {
            const std::string rows = t.rows_count.empty() ? std::to_string(t.rows) : std::string(t.rows_count);
            fault += rows + " x " + std::string(t.cols_count) + " = " + std::to_string(t.rows) + " x " +
                     std::to_string(t.cols) + " = " + std::to_string(t.entries());
        }
        fault += " entries";
    }
    // The dialog shows 60 columns of a line that the deck holds after its
    // leading blank.
    std::vector<std::string> lines;
    for (const std::string& line : platform::message_lines(fault, 58)) lines.push_back(" " + line);
    platform::memory_stop(lines);
}

void release_for_renumbering(WorkArrays& work, int released_arrays) {
    work.IDCODE = {};
    work.IWORK = {};
    work.IELEM = {};
    if (released_arrays >= 4) work.RWORK = {};
}

}  // namespace kurvo
