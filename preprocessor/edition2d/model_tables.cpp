// The 2D edition's plan of the work arrays.  IWORK: MATFN; the pipes' IDP,
// MATP, IDFNP, NODP and NODEP; the chains' IDC, IDFNC, IDFNT, NODC and NODEC;
// the two history lists and their sort list.  RWORK: the time steps; X, Y, T,
// CF; the materials; the fluid sets; FMP; the chains' FMC and FMT; TIF, TFUN;
// the output times and their sort list.
#include "preprocessor/edition2d/model_tables.h"

#include <algorithm>


namespace kurvo::edition2d {

namespace {
std::int64_t len(std::int64_t count) { return partition_length(count); }
// The node-list lengths of the pipes and chains: a 0 in the dimension file
// counts as one node.
std::int64_t list_length(std::int64_t count) { return count == 0 ? 1 : len(count); }

std::int64_t iwork_tail(const DimensionCounts& d) {
    return 4 * len(d.NPIPE) + list_length(d.MAXNODP) * len(d.NPIPE) + 4 * len(d.NCONV) +
           list_length(d.MAXNODC) * len(d.NCONV) + len(d.N_HPRT) + len(d.N_HPM) +
           std::max(len(d.N_HPRT), len(d.N_HPM));
}
}  // namespace

std::int64_t iwork_length(const DimensionCounts& d, bool full_iwork) {
    return len(d.NMAT) + 1 + (full_iwork ? iwork_tail(d) : 0);
}

std::int64_t rwork_length(const DimensionCounts& d) {
    return len(d.NDTV) + 4 * len(d.NUMNP) + 6 * len(d.NMAT) + 6 * len(d.NPSET) + len(d.NPIPE) +
           2 * len(d.NCONV) + (len(d.NTIMF) + 1) * len(d.NTROWS) + (2 * len(d.NTEMF) + 1) * len(d.NTFROWS) +
           2 * len(d.NTIME) + 1;
}

DimensionCounts fixed_capacities() {
    DimensionCounts d = shared_fixed_capacities();
    d.NCONV = 1000;
    d.MAXNODC = 1000;
    return d;
}

ModelTables lay_out_tables(WorkArrays& work, const DimensionCounts& d, int idcode_nodes, bool full_iwork) {
    ModelTables t = lay_out_node_tables(work, d, idcode_nodes);

    // In pass 1 of memory mode 0 IWORK holds MATFN only.
    const int on = full_iwork ? 1 : 0;
    Partitioner<std::int32_t> iwork(work.IWORK);
    t.MATFN = iwork.next(len(d.NMAT), "MATFN");
    t.IDP = iwork.next(on * len(d.NPIPE), "IDP");
    t.MATP = iwork.next(on * len(d.NPIPE), "MATP");
    t.IDFNP = iwork.next(on * len(d.NPIPE), "IDFNP");
    t.NODP = iwork.next(on * len(d.NPIPE), "NODP");
    t.NODEP = iwork.next(on * list_length(d.MAXNODP), on * len(d.NPIPE), "NODEP");
    t.IDC = iwork.next(on * len(d.NCONV), "IDC");
    t.IDFNC = iwork.next(on * len(d.NCONV), "IDFNC");
    t.IDFNT = iwork.next(on * len(d.NCONV), "IDFNT");
    t.NODC = iwork.next(on * len(d.NCONV), "NODC");
    t.NODEC = iwork.next(on * list_length(d.MAXNODC), on * len(d.NCONV), "NODEC");
    t.HPRT_LIST = iwork.next(on * len(d.N_HPRT), "HPRT_LIST");
    t.HPM_LIST = iwork.next(on * len(d.N_HPM), "HPM_LIST");
    t.ISORT = iwork.next(on * std::max(len(d.N_HPRT), len(d.N_HPM)), "ISORT");

    Partitioner<float> rwork(work.RWORK);
    t.DT_VALUES = rwork.next(len(d.NDTV), "DT_VALUES");
    t.X = rwork.next(len(d.NUMNP), "X");
    t.Y = rwork.next(len(d.NUMNP), "Y");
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
    t.FMC = rwork.next(len(d.NCONV), "FMC");
    t.FMT = rwork.next(len(d.NCONV), "FMT");
    t.TIF = rwork.next(len(d.NTIMF) + 1, len(d.NTROWS), "TIF");
    t.TFUN = rwork.next(2 * len(d.NTEMF) + 1, len(d.NTFROWS), "TFUN");
    t.TIMES = rwork.next(len(d.NTIME), "TIMES");
    t.RSORT = rwork.next(len(d.NTIME), "RSORT");
    return t;
}

}  // namespace kurvo::edition2d
