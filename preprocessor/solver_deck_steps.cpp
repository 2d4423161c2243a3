// The shared steps of the solver-deck writer.
#include "preprocessor/solver_deck_steps.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "platform/io.h"

namespace kurvo {

using namespace solverdeck;

namespace {
// Two exponent fields stand side by side in a range record; a negative value
// drops its leading zero so that a blank still parts it from the one before.
std::string range_value(float value) {
    // Both forms fill twelve columns: a negative value gets a leading blank plus an eleven-wide
    // exponent field, any other value a twelve-wide field, so two values placed side by side
    // always stay separated.
    return std::signbit(value) ? platform::format_line("(1X,E11.5)", value) : platform::format_line("(E12.5)", value);
}
}  // namespace

// The count record is always written, then one record per range, with `srange` holding each range
// as a pair (from at 2*range, to at 2*range + 1). It needs at least 2*nrange values.
void WRANGE(int unit, int nrange, std::span<const float> srange) {
    write_deck_record(unit, RangeCount{.N = nrange});
    for (int range = 0; range < nrange; ++range) {
        const float first = srange[2 * range], last = srange[2 * range + 1];
        // signbit also catches -0.0. When either end is negative, both ends are written as one raw
        // line through range_value rather than as a RangePair record.
        if (std::signbit(first) || std::signbit(last))
            platform::write_record(unit, range_value(first) + range_value(last));
        else
            write_deck_record(unit, RangePair{.FROM = first, .TO = last});
    }
}

// The count record is written even when it is zero or negative. The list follows only for at least
// one node and needs nlrnode entries in `lrnode`. The copy gives the record a mutable span.
void WRNODE(int unit, int nlrnode, std::span<const std::int32_t> lrnode) {
    write_deck_record(unit, NodeCheckCount{.N = nlrnode});
    if (nlrnode < 1) return;
    std::vector<std::int32_t> nodes(lrnode.begin(), lrnode.begin() + nlrnode);
    write_deck_record(unit, NodeCheckList{.values = std::span<std::int32_t>(nodes)});
}

// The deck carries NSTEP + 1. The range and check-node records follow only when their flags are
// positive.
void write_run_control(int unit, const DeckHead& h, const SolverNumbering& number) {
    write_deck_record(unit, StepCtl{.NSTEP = h.NSTEP + 1, .NREFORM = h.NREFORM, .MAXITER = h.MAXITER,
                                    .ISPARE = h.ISPARE});
    write_deck_record(unit, IterCtl{.TOLER = h.TOLER, .IRANGE = h.IRANGE, .INODCK = h.INODCK, .RELAX = h.RELAX});
    if (h.IRANGE > 0) WRANGE(unit, h.NRANGE, h.SRANGE);
    if (h.INODCK > 0) {
        // Clamping at zero keeps a negative NLRNODE from moving begin() backwards. WRNODE still
        // writes that negative count with an empty list.
        std::vector<std::int32_t> nodes(h.LRNODE.begin(), h.LRNODE.begin() + std::max(h.NLRNODE, 0));
        for (std::int32_t& node : nodes) node = number(node);
        WRNODE(unit, h.NLRNODE, nodes);
    }
}

void write_pipe_control(int unit, const DeckPassState& d) {
    write_deck_record(unit, PipeCtl{.NPSET = d.NPSET, .NPIPE = d.pipes.NPIPE, .IPIPOUT = d.pipes.IPIPOUT,
                                    .MAXNODP = d.pipes.MAXNODP, .NPTS = d.pipes.NPTS});
}

// TIMES is read 1-based into a 0-based buffer. Each list record appears only when its count is
// positive, while the count records are always written.
void write_times_and_lists(int unit, const ModelTables& t, const DeckPassState& d) {
    const DeckHead& h = d.head;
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
}

// The entries start as the identity. When renumbered, JNT is inverted, and this relies on JNT
// sending 1..numnp onto 1..numnp once each. Example: JNT = (3, 1, 2) gives input_node[3] = 1,
// input_node[1] = 2 and input_node[2] = 3.
std::vector<std::int32_t> input_nodes(const ModelTables& t, int numnp, bool renumbered) {
    std::vector<std::int32_t> input_node(static_cast<std::size_t>(std::max(numnp, 0)) + 1);
    std::iota(input_node.begin(), input_node.end(), 0);
    if (renumbered)
        for (int node = 1; node <= numnp; ++node) input_node[t.JNT(node)] = node;
    return input_node;
}

void write_new_numbers(int unit, const ModelTables& t, int numnp, bool renumbered) {
    if (renumbered) write_deck_record(unit, JntRec{.values = t.JNT.span(1, numnp)});
}

void write_materials(int unit, const ModelTables& t, int nmat) {
    for (int m = 1; m <= nmat; ++m)
        write_deck_record(unit, MaterialRec{.M = m, .MATFN = t.MATFN(m), .XCON = t.XCON(m), .SPH = t.SPH(m),
                                            .RO = t.RO(m), .HLAT = {t.HLAT1(m), t.HLAT2(m), t.HLAT3(m)}});
}

namespace {
// Deck row r is column r of the table, value v is table(v, r). One double buffer is reused for
// every row, and a non-positive `values` writes empty rows.
template <class Row>
void write_rows(int unit, platform::View2<float> table, int rows, int values) {
    std::vector<double> row(static_cast<std::size_t>(std::max(values, 0)));
    for (int r = 1; r <= rows; ++r) {
        for (int v = 1; v <= values; ++v) row[v - 1] = table(v, r);
        write_deck_record(unit, Row{.values = std::span<double>(row)});
    }
}
}  // namespace

void write_time_function_rows(int unit, const ModelTables& t, int rows, int ntimf) {
    // Each row has ntimf + 1 values.
    write_rows<TifRow>(unit, t.TIF, rows, ntimf + 1);
}

void write_temperature_function_rows(int unit, const ModelTables& t, int rows, int ntemf) {
    // Each row has 2*ntemf + 1 values, so ntemf = 3 gives 7.
    write_rows<TfunRow>(unit, t.TFUN, rows, 2 * ntemf + 1);
}

void write_pipes(int unit, const ModelTables& t, const DeckPassState& d, const SolverNumbering& number,
                 bool with_comment) {
    WDEBUG(20.08f, 2);
    // Every pipe repeats the same last_title comment when `with_comment` is set. The wall list
    // holds NODP(pipe) nodes mapped through `number`, and a negative NODP gives an empty list.
    for (int pipe = 1; pipe <= d.pipes.NPIPE; ++pipe) {
        if (with_comment) write_deck_record(unit, PipeComment{.text = d.last_title});
        write_deck_record(unit, PipeRec{.IDP = t.IDP(pipe), .MATP = t.MATP(pipe), .IDFNP = t.IDFNP(pipe),
                                        .NODP = t.NODP(pipe), .FMP = t.FMP(pipe)});
        std::vector<std::int32_t> wall(static_cast<std::size_t>(std::max(t.NODP(pipe), 0)));
        for (std::size_t k = 0; k < wall.size(); ++k) wall[k] = number(t.NODEP(static_cast<int>(k) + 1, pipe));
        write_deck_record(unit, PipeNodes{.values = std::span<std::int32_t>(wall)});
    }
}

// One DT_REC per value, in input order; ndtv below 1 writes none.
void write_time_steps(int unit, const ModelTables& t, int ndtv) {
    for (int i = 1; i <= ndtv; ++i) write_deck_record(unit, DtRec{.DT = t.DT_VALUES(i)});
}

}  // namespace kurvo
