// The 3D edition's plan of the work arrays.
#include "preprocessor/model_tables.h"

#include <algorithm>

namespace kurvo::edition3d {

namespace {
std::int64_t len(std::int64_t count) { return partition_length(count); }

std::int64_t iwork_tail(const DimensionCounts& d) {
    return 4 * len(d.NPIPE) + len(d.MAXNODP) * len(d.NPIPE) + len(d.NumCVBS) + len(d.NELTOT()) +
           len(d.N_HPRT) + len(d.N_HPM) + std::max(len(d.N_HPRT), len(d.N_HPM));
}
}  // namespace

std::int64_t iwork_length(const DimensionCounts& d, bool full_iwork) {
    return len(d.NMAT) + 1 + (full_iwork ? iwork_tail(d) : 0);
}

std::int64_t rwork_length(const DimensionCounts& d) {
    return len(d.NDTV) + 5 * len(d.NUMNP) + 6 * len(d.NMAT) + 6 * len(d.NPSET) + len(d.NPIPE) +
           18 * len(d.NumCVBS) + (len(d.NTIMF) + 1) * len(d.NTROWS) +
           (2 * len(d.NTEMF) + 1) * len(d.NTFROWS) + 2 * len(d.NTIME) + 1;
}

DimensionCounts fixed_capacities() {
    DimensionCounts d = shared_fixed_capacities();
    d.NumCVBS = 11110;
    return d;
}

ModelTables lay_out_tables(WorkArrays& work, const DimensionCounts& d, int idcode_nodes, bool full_iwork) {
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
    t.NODEP = iwork.next(on * len(d.MAXNODP), on * len(d.NPIPE), "NODEP");
    t.CVB_ELEMENTS = iwork.next(on * len(d.NumCVBS), "CVB_ELEMENTS");
    t.ICVB = iwork.next(on * len(d.NELTOT()), "ICVB");
    t.HPRT_LIST = iwork.next(on * len(d.N_HPRT), "HPRT_LIST");
    t.HPM_LIST = iwork.next(on * len(d.N_HPM), "HPM_LIST");
    t.ISORT = iwork.next(on * std::max(len(d.N_HPRT), len(d.N_HPM)), "ISORT");

    Partitioner<float> rwork(work.RWORK);
    t.DT_VALUES = rwork.next(len(d.NDTV), "DT_VALUES");
    t.X = rwork.next(len(d.NUMNP), "X");
    t.Y = rwork.next(len(d.NUMNP), "Y");
    t.Z = rwork.next(len(d.NUMNP), "Z");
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
    t.CVB_ROWS = rwork.next(9, len(d.NumCVBS), "CVB_ROWS");
    t.CVB_SORTED = rwork.next(9, len(d.NumCVBS), "CVB_SORTED");
    t.TIF = rwork.next(len(d.NTIMF) + 1, len(d.NTROWS), "TIF");
    t.TFUN = rwork.next(2 * len(d.NTEMF) + 1, len(d.NTFROWS), "TFUN");
    t.TIMES = rwork.next(len(d.NTIME), "TIMES");
    t.RSORT = rwork.next(len(d.NTIME), "RSORT");
    return t;
}

}  // namespace kurvo::edition3d
