// Reading the normalised card deck group by group into the model tables.
// The deck passes call these readers in deck order between their checkpoints
// and size tests; the record layouts come from kCardDeck alone.
#include "preprocessor/card_deck.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "preprocessor/status.h"

namespace kurvo {

namespace {
// The width of the text item a title is read into; it matches the A60 that read_deck_text uses as
// its format.
constexpr std::size_t kTitleWidth = 60;
// write_deck_text keeps at most this many leading characters of a text and drops the rest.
constexpr std::size_t kTextRecordLimit = 80;

// The card name from the record's layout; every error below uses it to name the card that held the
// bad value.
std::string_view card_of(DeckRecord kind) { return deck_layout(kind).card; }

// A number that indexes a table of `upper` entries.
void check_number(DeckRecord kind, std::string_view what, long long value, long long upper) {
    // Both ends are inclusive: with upper 500, numbers 1 to 500 pass, while 0 or 501 go to
    // table_range_error.
    if (value < 1 || value > upper) table_range_error(card_of(kind), what, value, upper);
}
// A count of entries that go into a table with room for `capacity`.
void check_count(DeckRecord kind, std::string_view what, long long count, long long capacity) {
    // Only the upper side is tested, so a count of 0 or below passes here, and each caller decides
    // what such a count means.
    if (count > capacity) table_size_error(card_of(kind), what, count, capacity);
}

// Reads a record holding a single count. count starts at 0, so if read_deck_record stores nothing
// into it, 0 is returned.
int read_count(int unit, DeckRecord kind) {
    int count = 0;
    read_deck_record(unit, kind, count);
    return count;
}
}  // namespace

// Indexes kCardDeck by the enumerator's value, so the entry at position k must be the layout of
// the DeckRecord whose value is k.
const DeckRecordLayout& deck_layout(DeckRecord kind) {
    return kCardDeck[static_cast<std::size_t>(kind)];
}

void write_deck_text(int unit, DeckRecord kind, std::string_view text) {
    // A 100-character title keeps its first 80 characters.
    std::string_view kept = text.substr(0, std::min(text.size(), kTextRecordLimit));
    // Trailing blanks are trimmed. A text that is empty or all blanks is written as a single
    // blank, so the record is never written empty.
    const std::size_t last = kept.find_last_not_of(' ');
    kept = last == std::string_view::npos ? std::string_view(" ") : kept.substr(0, last + 1);
    platform::write_fmt(unit, deck_layout(kind).format, kept);
}

// deck_layout's result is discarded here. Every text record is read with the fixed (A60) format,
// whatever its layout holds.
std::string read_deck_text(int unit, DeckRecord kind) {
    (void)deck_layout(kind);
    std::string text;
    platform::read_fmt(unit, "(A60)", platform::text(text, kTitleWidth));
    return text;
}

// ---- Head of the deck: title to card 3.4 --------------------------------------------

void RRANGE(int unit, int& nrange, std::span<float> srange) {
    // Each range takes two floats of srange, so the room is half its size: 20 floats allow 10
    // ranges.
    nrange = read_count(unit, DeckRecord::RangeCount);
    check_count(DeckRecord::RangeCount, "RANGES", nrange, static_cast<long long>(srange.size() / 2));
    // Range r fills srange[2r] and srange[2r+1]. A count of 0 or below reads no Range record.
    for (int range = 0; range < nrange; ++range)
        read_deck_record(unit, DeckRecord::Range, srange[2 * range], srange[2 * range + 1]);
}

void RRNODE(int unit, int& nlrnode, std::span<std::int32_t> lrnode, int numnp) {
    nlrnode = read_count(unit, DeckRecord::NodeCheckCount);
    check_count(DeckRecord::NodeCheckCount, "NODES", nlrnode, static_cast<long long>(lrnode.size()));
    // A count of 0 or below reads no list record, and nlrnode keeps the count as it was read.
    if (nlrnode < 1) return;
    // Only the first nlrnode entries are read, and each must be a node number from 1 to numnp.
    const std::span<std::int32_t> list = lrnode.first(static_cast<std::size_t>(nlrnode));
    read_deck_record(unit, DeckRecord::NodeCheckList, list);
    for (const std::int32_t node : list) check_number(DeckRecord::NodeCheckList, "NODE", node, numnp);
}

// Reads the head in fixed order: the title, the two control records, the scheme, the time-step
// record, then the step list, ranges and node checks, each read only when a flag read earlier asks
// for it.
void read_deck_head(int unit, DeckHead& h, platform::View1<float> dt_values, int numnp) {
    h.title = read_deck_text(unit, DeckRecord::Title);
    read_deck_record(unit, DeckRecord::Control21, h.INCORE, h.IRENUM_CARD, h.IBATCH, h.IELTEMP, h.FIELD5);
    read_deck_record(unit, DeckRecord::Control31, h.NSTEP, h.NREFORM, h.MAXITER, h.ISPARE, h.TOLER, h.IRANGE,
                     h.INODCK, h.RELAX);
    // The solver deck carries NSTEP + 1, which must still be a 32-bit count.
    check_count(DeckRecord::Control31, "STEPS", h.NSTEP, INT_MAX - 1);
    read_deck_record(unit, DeckRecord::Scheme32, h.ISCHEME, h.TETA);
    read_deck_record(unit, DeckRecord::TimeStep321, h.IDT, h.DT);
    // Each optional count is set to 0 before its group, so a group that is not read leaves a count
    // of 0 rather than whatever h held before.
    h.NDTV = 0;
    // A nonzero IDT means a step list follows: first its count, then NDTV values into
    // dt_values(1..NDTV).
    if (h.IDT != 0) {
        h.NDTV = read_count(unit, DeckRecord::StepCount);
        check_count(DeckRecord::StepCount, "TIME STEPS", h.NDTV, dt_values.size());
        // With NDTV of 0 or below, span(1, NDTV) is empty, so the values record reads nothing.
        read_deck_record(unit, DeckRecord::StepValues, dt_values.span(1, h.NDTV));
    }
    h.NRANGE = 0;
    // IRANGE and INODCK act only when above 0; a negative value skips its group just as 0 does.
    if (h.IRANGE > 0) RRANGE(unit, h.NRANGE, h.SRANGE);
    h.NLRNODE = 0;
    if (h.INODCK > 0) RRNODE(unit, h.NLRNODE, h.LRNODE, numnp);
}

// ---- Nodes --------------------------------------------------------------------

int read_node_count(int unit) { return read_count(unit, DeckRecord::NodeCount); }

// Returns the highest node number read, not the record count. Records may come in any order, and a
// repeated node number overwrites the earlier values.
int read_nodes(int unit, int count, const NodeTables& t, const DeckForm& form) {
    float scale = 1.0f, x_offset = 0.0f;
    // scale and x_offset apply to the coordinates only. With scale 2, offset 1 and x 3, X becomes
    // 8; y and z are only scaled, and T and CF are stored as read.
    read_deck_record(unit, DeckRecord::Scale, scale, x_offset);
    const bool with_z = form.coordinates == 3;
    int largest = 0;
    for (int record = 0; record < count; ++record) {
        int node = 0, id = 0, idf = 0;
        // x, y, [z,] T, CF
        std::array<float, 5> reals{};
        // The record carries the coordinates, then T and CF: 4 reals with 2 coordinates, 5 with 3.
        read_deck_record(unit, form.node, node, id, idf,
                         std::span<float>(reals).first(static_cast<std::size_t>(form.coordinates) + 2));
        // The node number is checked against the size of ID alone.
        check_number(form.node, "NODE", node, t.ID.size());
        // A node is free (0) or held (1); its function number must fit the
        // byte its table keeps it in.
        if (id < 0 || id > 1) table_code_error(card_of(form.node), "CODE ID", id, 0, 1);
        if (idf < INT8_MIN || idf > INT8_MAX) table_code_error(card_of(form.node), "FUNCTION IDF", idf, INT8_MIN, INT8_MAX);
        // after points just past the coordinates, at T and CF: reals[2] and reals[3] in 2D,
        // reals[3] and reals[4] in 3D.
        const float* after = reals.data() + form.coordinates;
        t.ID(node) = static_cast<std::int8_t>(id);
        t.IDF(node) = static_cast<std::int8_t>(idf);
        t.X(node) = scale * (reals[0] + x_offset);
        t.Y(node) = scale * reals[1];
        // In 2D, Z(node) is left untouched.
        if (with_z) t.Z(node) = scale * reals[2];
        t.T(node) = after[0];
        t.CF(node) = after[1];
        largest = std::max(largest, node);
    }
    return largest;
}

// ---- Materials and elements ------------------------------------------------------------

int read_element_count(int unit) { return read_count(unit, DeckRecord::ElementCount); }

// Each material has a title record and then its data record. Only the last title read comes back
// through last_title. The return is the count as read, not the highest material number.
int read_materials(int unit, const MaterialTables& m, std::string& last_title) {
    const int nmat = read_count(unit, DeckRecord::MaterialCount);
    check_count(DeckRecord::MaterialCount, "MATERIALS", nmat, m.MATFN.size());
    for (int record = 0; record < nmat; ++record) {
        last_title = read_deck_text(unit, DeckRecord::MaterialTitle);
        int number = 0, matfn = 0;
        float xcon = 0.0f, sph = 0.0f, ro = 0.0f, hlat1 = 0.0f, hlat2 = 0.0f, hlat3 = 0.0f;
        read_deck_record(unit, DeckRecord::Material, number, matfn, xcon, sph, ro, hlat1, hlat2, hlat3);
        // The material number must index MATFN; its size is the bound used for every material
        // table written below.
        check_number(DeckRecord::Material, "MATERIAL", number, m.MATFN.size());
        m.MATFN(number) = matfn;
        m.XCON(number) = xcon;
        m.SPH(number) = sph;
        m.RO(number) = ro;
        m.HLAT1(number) = hlat1;
        m.HLAT2(number) = hlat2;
        m.HLAT3(number) = hlat3;
    }
    return nmat;
}

// Returns the highest element number read. A repeated number overwrites the earlier row.
int read_elements(int unit, int count, platform::View2<std::int32_t> ielem,
                  platform::View1<std::int16_t> ieltyp, int numnp, int nmat, const DeckForm& form) {
    const std::size_t slots = static_cast<std::size_t>(form.element_nodes);
    int largest = 0;
    for (int record = 0; record < count; ++record) {
        int nel = 0;
        std::array<std::int32_t, 10> read{};  // node slots, MATNO, IDH
        // The record holds nel, form.element_nodes node numbers, MATNO and IDH, so read uses its
        // first slots + 2 entries.
        read_deck_record(unit, form.element, nel, std::span<std::int32_t>(read).first(slots + 2));
        // row puts them into the fixed ten-column layout: nodes in columns 1 to slots, unused node
        // columns 0, MATNO in column 9 and IDH in column 10. With 4 nodes, read[4] and read[5] go
        // to row[8] and row[9].
        std::array<std::int32_t, 10> row{};   // I1..I8, MATNO, IDH
        std::copy_n(read.begin(), slots, row.begin());
        row[8] = read[slots];
        row[9] = read[slots + 1];
        // A negative nel marks the element inactive. Its absolute value is the table index, and
        // ieltyp keeps the sign as 1 or -1.
        const int element = std::abs(nel);
        check_number(form.element, "ELEMENT", element, ieltyp.size());
        // Node slots of 0 or below are not checked, so unused slots may hold 0.
        for (int slot = 0; slot < 8; ++slot)
            if (row[slot] > 0) check_number(form.element, "NODE", row[slot], numnp);
        // An inactive element goes to the solver deck without its values.
        if (nel > 0 && (row[8] < 0 || row[8] > nmat))
            table_code_error(card_of(form.element), "MATERIAL", row[8], 0, nmat);
        // All ten columns are written, including an inactive element's MATNO and IDH as read.
        for (int column = 1; column <= 10; ++column) ielem(column, element) = row[column - 1];
        ieltyp(element) = nel > 0 ? 1 : -1;
        largest = std::max(largest, element);
    }
    return largest;
}

// Looks at elements 1 to ncont. For each active element whose IDH, in column 10, is above ntimf, a
// message is passed to card_value_error. Inactive elements, with ieltyp of 0 or below, are
// skipped.
void check_heat_functions(platform::View2<std::int32_t> ielem, platform::View1<std::int16_t> ieltyp, int ncont,
                          int ntimf) {
    for (int element = 1; element <= ncont; ++element) {
        if (ieltyp(element) <= 0 || ielem(10, element) <= ntimf) continue;
        // The message names the element card, the element, its IDH and ntimf.
        const std::string line = platform::format_line("(' CARD ',A,': ELEMENT ',I0,' IDH ',I0,' ABOVE NTIMF ',I0)",
                                                       card_of(DeckRecord::Element), element, ielem(10, element),
                                                       ntimf);
        card_value_error(line);
    }
}

// ---- Card group 9 ------------------------------------------------------------------

int read_fluid_sets(int unit, const FluidSetTables& s, std::string& last_title) {
    // Each fluid set has a title record and then its data record. The set number, not the record
    // order, picks the table entry.
    const int npset = read_count(unit, DeckRecord::FluidSetCount);
    check_count(DeckRecord::FluidSetCount, "FLUID SETS", npset, s.FVOL.size());
    for (int record = 0; record < npset; ++record) {
        last_title = read_deck_text(unit, DeckRecord::FluidSetTitle);
        int number = 0;
        float fvol = 0.0f, sphl = 0.0f, rol = 0.0f, hcl = 0.0f, dol = 0.0f, prl = 0.0f;
        read_deck_record(unit, DeckRecord::FluidSet, number, fvol, sphl, rol, hcl, dol, prl);
        // The set number is checked against the size of FVOL, the bound used for all six fluid-set
        // tables.
        check_number(DeckRecord::FluidSet, "FLUID SET", number, s.FVOL.size());
        s.FVOL(number) = fvol;
        s.SPHL(number) = sphl;
        s.ROL(number) = rol;
        s.HCL(number) = hcl;
        s.DOL(number) = dol;
        s.PRL(number) = prl;
    }
    return npset;
}

// Each pipe has a title, its data record read straight into the pipe tables at index pipe, and a
// node list of NODP entries read into column pipe of NODEP.
PipeCounts read_pipes(int unit, const PipeTables& p, int numnp, std::string& last_title) {
    PipeCounts c;
    read_deck_record(unit, DeckRecord::PipeCount, c.NPIPE, c.IPIPOUT);
    check_count(DeckRecord::PipeCount, "PIPES", c.NPIPE, p.IDP.size());
    for (int pipe = 1; pipe <= c.NPIPE; ++pipe) {
        last_title = read_deck_text(unit, DeckRecord::PipeTitle);
        read_deck_record(unit, DeckRecord::Pipe, p.IDP(pipe), p.MATP(pipe), p.IDFNP(pipe), p.NODP(pipe),
                         p.FMP(pipe));
        // A negative NODP is taken as 0 for the node list, so its list record reads nothing.
        const int nodp = std::max(p.NODP(pipe), 0);
        // A pipe's nodes fill one column of NODEP, so they must fit its row count.
        check_count(DeckRecord::Pipe, "PIPE NODES", nodp, p.NODEP.rows());
        const std::span<std::int32_t> wall = p.NODEP.column(pipe).first(static_cast<std::size_t>(nodp));
        read_deck_record(unit, DeckRecord::PipeNodes, wall);
        for (const std::int32_t node : wall) check_number(DeckRecord::PipeNodes, "NODE", node, numnp);
        // NPTS adds up NODP as read, and MAXNODP keeps the largest NODP.
        c.NPTS += p.NODP(pipe);
        c.MAXNODP = std::max(c.MAXNODP, p.NODP(pipe));
    }
    return c;
}

int read_convection_count(int unit) { return read_count(unit, DeckRecord::ConvectionCount); }

// Reads groups, each with a title, a head, two factors and a list of count elements. Every listed
// element becomes one nine-column row, and the rows of all groups are numbered on from one
// another. Returns the total number of rows.
int read_convection(int unit, int groups, platform::View1<std::int32_t> elements,
                    platform::View2<float> rows, int ncont, std::string& last_title) {
    int nrows = 0;
    for (int group = 0; group < groups; ++group) {
        last_title = read_deck_text(unit, DeckRecord::ConvectionTitle);
        int type = 0, function1 = 0, function2 = 0, face = 0, count = 0;
        float factor1 = 0.0f, factor2 = 0.0f;
        read_deck_record(unit, DeckRecord::ConvectionHead, type, function1, function2, face, count);
        read_deck_record(unit, DeckRecord::ConvectionFactors, factor1, factor2);
        // A negative count is taken as 0.
        count = std::max(count, 0);
        // The running total is tested against the smaller of the element list's room and the row
        // table's columns. It is summed as long long, so it cannot overflow int. With 95 rows so
        // far, 10 more in a room of 100 stop here.
        check_count(DeckRecord::ConvectionHead, "CONVECTION ROWS", static_cast<long long>(nrows) + count,
                    std::min(elements.size(), rows.cols()));
        // listed is the stretch nrows+1 to nrows+count of the one list that all groups share; it
        // is empty when count is 0.
        const std::span<std::int32_t> listed = elements.span(nrows + 1, nrows + count);
        read_deck_record(unit, DeckRecord::ConvectionElements, listed);
        for (const std::int32_t element : listed) {
            check_number(DeckRecord::ConvectionElements, "ELEMENT", element, ncont);
            const int row = ++nrows;
            // The columns are element, face, type, the two functions and the two factors, then two
            // zeros. The whole numbers are stored as floats.
            const float values[9] = {static_cast<float>(element), static_cast<float>(face),
                                     static_cast<float>(type), static_cast<float>(function1),
                                     static_cast<float>(function2), factor1, factor2, 0.0f, 0.0f};
            for (int column = 1; column <= 9; ++column) rows(column, row) = values[column - 1];
        }
    }
    return nrows;
}

int read_chain_count(int unit) { return read_count(unit, DeckRecord::ChainCount); }

// nconv comes from the count read earlier by read_chain_count; a negative count is taken as 0.
ChainCounts read_chains(int unit, int nconv, const ChainTables& ch, int numnp, std::string& last_title) {
    ChainCounts c;
    c.NCONV = std::max(nconv, 0);
    check_count(DeckRecord::ChainCount, "CHAINS", c.NCONV, ch.IDC.size());
    for (int chain = 1; chain <= c.NCONV; ++chain) {
        last_title = read_deck_text(unit, DeckRecord::ChainTitle);
        read_deck_record(unit, DeckRecord::ChainHead, ch.IDC(chain), ch.IDFNC(chain), ch.IDFNT(chain),
                         ch.NODC(chain), ch.FMC(chain), ch.FMT(chain));
        // A negative NODC reads no nodes. The chain's nodes fill column chain of NODEC, so they
        // must fit its rows.
        const int nodc = std::max(ch.NODC(chain), 0);
        check_count(DeckRecord::ChainHead, "CHAIN NODES", nodc, ch.NODEC.rows());
        const std::span<std::int32_t> nodes = ch.NODEC.column(chain).first(static_cast<std::size_t>(nodc));
        read_deck_record(unit, DeckRecord::ChainNodes, nodes);
        for (const std::int32_t node : nodes) check_number(DeckRecord::ChainNodes, "NODE", node, numnp);
        // MAXNODC keeps the largest NODC as read.
        c.MAXNODC = std::max(c.MAXNODC, ch.NODC(chain));
    }
    return c;
}

// Reads the counts record and then c.rows rows. Each row holds one leading value plus
// values_per_function values for each function, and goes into one column of table.
FunctionCounts read_function_table(int unit, DeckRecord counts_record, platform::View2<float> table,
                                   int values_per_function) {
    FunctionCounts c;
    read_deck_record(unit, counts_record, c.functions, c.rows);
    // The input reader checks the counts of a table with functions and rows
    // only; beside a 0 it passes the other count as the card gave it.  Such
    // a table is empty, and a count below 0 goes on as 0.
    if (c.functions < 1 || c.rows < 1) {
        c.functions = std::max(c.functions, 0);
        c.rows = std::max(c.rows, 0);
        return c;
    }
    // Only the time-function counts choose TimeFunctionRow; any other counts record reads
    // temperature-function rows.
    const DeckRecord row_record = counts_record == DeckRecord::TimeFunctionCounts
                                      ? DeckRecord::TimeFunctionRow
                                      : DeckRecord::TempFunctionRow;
    // Three functions of 2 values each give rows of 7 values. The product is formed in long long
    // before it is checked.
    const long long row_length = static_cast<long long>(values_per_function) * c.functions + 1;
    // Each card row is a column of the table, so the row length is tested against rows() and the
    // row count against cols().
    check_count(counts_record, "FUNCTION VALUES", row_length, table.rows());
    check_count(counts_record, "FUNCTION ROWS", c.rows, table.cols());
    for (int row = 1; row <= c.rows; ++row)
        read_deck_record(unit, row_record, table.column(row).first(static_cast<std::size_t>(row_length)));
    return c;
}

// Reads, in fixed order, the history interval, the element list, the node list and the output
// times. Each list comes after its count and is read only when that count is above 0.
HistoryLists read_history(int unit, platform::View1<std::int32_t> elements,
                          platform::View1<std::int32_t> nodes, platform::View1<float> times, int ncont,
                          int numnp) {
    HistoryLists h;
    // NHSTEP is kept as read, with no range check.
    h.NHSTEP = read_count(unit, DeckRecord::HistoryInterval);

    h.N_HPRT = read_count(unit, DeckRecord::ElementHistoryCount);
    check_count(DeckRecord::ElementHistoryCount, "ELEMENTS", h.N_HPRT, elements.size());
    if (h.N_HPRT > 0) {
        // The listed elements must lie in 1 to ncont, not merely fit the list's size.
        read_deck_record(unit, DeckRecord::ElementHistoryList, elements.span(1, h.N_HPRT));
        for (int i = 1; i <= h.N_HPRT; ++i)
            check_number(DeckRecord::ElementHistoryList, "ELEMENT", elements(i), ncont);
    }
    h.N_HPM = read_count(unit, DeckRecord::NodeHistoryCount);
    check_count(DeckRecord::NodeHistoryCount, "NODES", h.N_HPM, nodes.size());
    if (h.N_HPM > 0) {
        read_deck_record(unit, DeckRecord::NodeHistoryList, nodes.span(1, h.N_HPM));
        for (int i = 1; i <= h.N_HPM; ++i) check_number(DeckRecord::NodeHistoryList, "NODE", nodes(i), numnp);
    }
    h.NTIME = read_count(unit, DeckRecord::OutputTimeCount);
    check_count(DeckRecord::OutputTimeCount, "OUTPUT TIMES", h.NTIME, times.size());
    // The output times are stored as read, with no check on their values.
    if (h.NTIME > 0) read_deck_record(unit, DeckRecord::OutputTimeList, times.span(1, h.NTIME));
    return h;
}

}  // namespace kurvo
