// The solver deck ZOT3IP.DAT, written in pass 2 in the new node numbering
// through the solver deck's record table, so that the solver reads exactly
// what is written here.  Element numbers and the history lists keep the input
// numbers; node numbers go through JNT when the renumbering was accepted.
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "platform/io.h"
#include "preprocessor/deck_passes.h"
#include "preprocessor/debug.h"
#include "preprocessor/status.h"
#include "solver/deck_format.h"

namespace kurvo::edition3d {

namespace {

// Two exponent fields stand side by side in a range record; a negative value
// drops its leading zero so that a blank still parts it from the one before.
std::string range_value(float value) {
    return std::signbit(value) ? platform::format_line("(1X,E11.5)", value) : platform::format_line("(E12.5)", value);
}
}  // namespace

void WRANGE(int unit, int nrange, std::span<const float> srange) {
    using namespace solverdeck;
    write_deck_record(unit, RangeCount{.N = nrange});
    for (int range = 0; range < nrange; ++range) {
        const float first = srange[2 * range], last = srange[2 * range + 1];
        if (std::signbit(first) || std::signbit(last))
            platform::write_record(unit, range_value(first) + range_value(last));
        else
            write_deck_record(unit, RangePair{.FROM = first, .TO = last});
    }
}

void WRNODE(int unit, int nlrnode, std::span<const std::int32_t> lrnode) {
    using namespace solverdeck;
    write_deck_record(unit, NodeCheckCount{.N = nlrnode});
    if (nlrnode < 1) return;
    std::vector<std::int32_t> nodes(lrnode.begin(), lrnode.begin() + nlrnode);
    write_deck_record(unit, NodeCheckList{.values = std::span<std::int32_t>(nodes)});
}

void write_solver_deck(const ModelTables& t, const PassCounts& n, const DeckPassState& d) {
    using namespace solverdeck;
    const int unit = kDeckChannel;
    const DeckHead& h = d.head;
    const bool renumbered = d.accepted == 1;
    const auto solver_node = [&](std::int32_t node) { return renumbered && node >= 1 ? t.JNT(node) : node; };

    write_deck_record(unit, Title{.TITLE = h.title});
    write_deck_record(unit, ModelCtl{.INCORE = h.INCORE, .NUMNP = n.NUMNP, .NCONT = n.NCONT, .IRENUM = d.accepted,
                                     .IBATCH = h.IBATCH, .IELTEMP = h.IELTEMP});
    write_deck_record(unit, StepCtl{.NSTEP = h.NSTEP + 1, .NREFORM = h.NREFORM, .MAXITER = h.MAXITER,
                                    .ISPARE = h.ISPARE});
    write_deck_record(unit, IterCtl{.TOLER = h.TOLER, .IRANGE = h.IRANGE, .INODCK = h.INODCK, .RELAX = h.RELAX});
    if (h.IRANGE > 0) WRANGE(unit, h.NRANGE, h.SRANGE);
    if (h.INODCK > 0) {
        std::vector<std::int32_t> nodes(h.LRNODE.begin(), h.LRNODE.begin() + std::max(h.NLRNODE, 0));
        for (std::int32_t& node : nodes) node = solver_node(node);
        WRNODE(unit, h.NLRNODE, nodes);
    }
    write_deck_record(unit, PipeCtl{.NPSET = d.NPSET, .NPIPE = d.pipes.NPIPE, .IPIPOUT = d.pipes.IPIPOUT,
                                    .MAXNODP = d.pipes.MAXNODP, .NPTS = d.pipes.NPTS});
    write_deck_record(unit, BoundCtl{.NMAT = d.NMAT, .NumCVBS = d.NumCVBS});
    // Rows of time functions stand in the deck only when there are functions.
    const int ntrows = d.NTIMF > 0 ? d.NTROWS : 0;
    write_deck_record(unit, TableCtl{.NTIMF = d.NTIMF, .NTROWS = ntrows, .NTEMF = d.NTEMF, .NTFROWS = d.NTFROWS});
    write_deck_record(unit, TimeCtl{.ISCHEME = h.ISCHEME, .IDT = h.IDT, .TETA = h.TETA, .DT = h.DT});
    write_deck_record(unit, OffsetCtl{.XOFF = 0.0});

    const HistoryLists& lists = d.lists;
    write_deck_record(unit, OutputTimesCount{.N = lists.NTIME});
    if (lists.NTIME > 0) {
        std::vector<double> times(static_cast<std::size_t>(lists.NTIME));
        for (int i = 1; i <= lists.NTIME; ++i) times[i - 1] = t.TIMES(i);
        write_deck_record(unit, OutputTimesList{.values = std::span<double>(times)});
    }
    write_deck_record(unit, HistoryCtl{.N_HPRT = lists.N_HPRT, .N_HPM = lists.N_HPM, .NHSTEP = lists.NHSTEP});
    if (lists.N_HPRT > 0) write_deck_record(unit, HistoryElements{.values = t.HPRT_LIST.span(1, lists.N_HPRT)});
    if (lists.N_HPM > 0) write_deck_record(unit, HistoryNodes{.values = t.HPM_LIST.span(1, lists.N_HPM)});

    // Nodes in the solver's numbering: record n holds the input node whose
    // new number is n.
    WDEBUG(20.01f, 2);
    std::vector<std::int32_t> input_node(static_cast<std::size_t>(n.NUMNP) + 1);
    std::iota(input_node.begin(), input_node.end(), 0);
    if (renumbered)
        for (int node = 1; node <= n.NUMNP; ++node) input_node[t.JNT(node)] = node;
    for (int number = 1; number <= n.NUMNP; ++number) {
        const int k = input_node[number];
        write_deck_record(unit, NodeRec{.N = number, .ID = t.ID(k), .IDF = t.IDF(k), .X = t.X(k), .Y = t.Y(k),
                                        .Z = t.Z(k), .T = t.T(k), .CF = t.CF(k)});
    }
    WDEBUG(20.02f, 2);
    if (renumbered) write_deck_record(unit, JntRec{.values = t.JNT.span(1, n.NUMNP)});

    WDEBUG(20.03f, 2);
    for (int element = 1; element <= n.NCONT; ++element) {
        ElementRec rec;
        if (t.IELTYP(element) >= 1) {
            rec.M = element;
            for (int slot = 1; slot <= 8; ++slot) rec.I[slot - 1] = solver_node(t.IELEM(slot, element));
            rec.MATNO = t.IELEM(9, element);
            rec.IDH = t.IELEM(10, element);
            rec.ICVB = t.ICVB(element);
        } else {
            rec.M = -element;
        }
        write_deck_record(unit, rec);
    }
    write_element_types(t, n.NCONT);

    WDEBUG(20.04f, 2);
    for (int m = 1; m <= d.NMAT; ++m)
        write_deck_record(unit, MaterialRec{.M = m, .MATFN = t.MATFN(m), .XCON = t.XCON(m), .SPH = t.SPH(m),
                                            .RO = t.RO(m), .HLAT = {t.HLAT1(m), t.HLAT2(m), t.HLAT3(m)}});
    WDEBUG(20.05f, 2);
    for (int j = 1; j <= d.NPSET; ++j)
        write_deck_record(unit, FluidRec{.J = j, .FVOL = t.FVOL(j), .SPHL = t.SPHL(j), .ROL = t.ROL(j),
                                         .HCL = t.HCL(j), .DOL = t.DOL(j), .PRL = t.PRL(j)});
    WDEBUG(20.06f, 2);
    const auto write_rows = [&](platform::View2<float> table, int rows, int values, auto record) {
        std::vector<double> row(static_cast<std::size_t>(values));
        for (int r = 1; r <= rows; ++r) {
            for (int v = 1; v <= values; ++v) row[v - 1] = table(v, r);
            record.values = std::span<double>(row);
            write_deck_record(unit, record);
        }
    };
    if (d.NTIMF > 0) write_rows(t.TIF, d.NTROWS, d.NTIMF + 1, TifRow{});
    WDEBUG(20.07f, 2);
    if (d.NTEMF > 0) write_rows(t.TFUN, d.NTFROWS, 2 * d.NTEMF + 1, TfunRow{});

    WDEBUG(20.08f, 2);
    for (int pipe = 1; pipe <= d.pipes.NPIPE; ++pipe) {
        write_deck_record(unit, PipeComment{.text = d.last_title});
        write_deck_record(unit, PipeRec{.IDP = t.IDP(pipe), .MATP = t.MATP(pipe), .IDFNP = t.IDFNP(pipe),
                                        .NODP = t.NODP(pipe), .FMP = t.FMP(pipe)});
        std::vector<std::int32_t> wall(static_cast<std::size_t>(std::max(t.NODP(pipe), 0)));
        for (std::size_t k = 0; k < wall.size(); ++k) wall[k] = solver_node(t.NODEP(static_cast<int>(k) + 1, pipe));
        write_deck_record(unit, PipeNodes{.values = std::span<std::int32_t>(wall)});
    }
    WDEBUG(20.09f, 2);
    if (d.NumCVBS > 0) {
        write_deck_record(unit, CvbsComment{.text = std::string(kCvbsComment)});
        for (int k = 1; k <= d.NumCVBS; ++k) {
            CvbsRow row{.I_NO = k};
            for (int col = 1; col <= 8; ++col) row.CVBS[col - 1] = t.CVB_SORTED(col, k);
            write_deck_record(unit, row);
        }
    }
    WDEBUG(20.10f, 2);
    for (int i = 1; i <= h.NDTV; ++i) write_deck_record(unit, DtRec{.DT = t.DT_VALUES(i)});
}

}  // namespace kurvo::edition3d
