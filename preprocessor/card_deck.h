// The normalised card deck MESSAGE.TMP: the input reader's checked copy of
// the user's card groups, which the preprocessor reads twice.  Its records are
// laid down once, in kCardDeck below: the input reader writes each record
// with write_deck_record and the preprocessor reads it with read_deck_record,
// so writer and reader cannot drift apart.
//
// Value records are written with the table's format and read free-format
// (one read per record, or per list however many records it spans; a read of
// no values still takes one record).  Text records are written up to the end
// of their last word (at most 80 characters, a blank card as one blank) and
// read "(A60)".
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/io.h"
#include "platform/view.h"
#include "preprocessor/card_deck_formats.h"

namespace kurvo {

enum class DeckRecord {
    Title,               // model title
    Control21,           // 2.1: INCORE, field 2, IBATCH, IELTEMP, field 5
    Control31,           // 3.1: NSTEP, NREFORM, MAXITER, ISPARE, TOLER, IRANGE, INODCK, RELAX
    Scheme32,            // 3.2: ISCHEME, TETA
    TimeStep321,         // 3.2.1: IDT, DT
    StepCount,           // 3.2.2-1 count (IDT not 0)
    StepValues,          // 3.2.2-1 time steps (IDT not 0; an empty record for none)
    RangeCount,          // 3.3: NRANGE (IRANGE positive)
    Range,               // 3.3.1: first and last of one range
    NodeCheckCount,      // 3.4: NLRNODE (INODCK positive)
    NodeCheckList,       // 3.4 node numbers (NLRNODE positive)
    NodeCount,           // NUMNP
    Scale,               // scale factor, x offset
    Node,                // 4.3: node, ID, IDF, X, Y, Z, T, CF
    ElementCount,        // 5.1
    MaterialCount,       // 5.2.1: NMAT
    MaterialTitle,       // before each material
    Material,            // 5.2.2.2: number, MATFN, XCON, SPH, RO, HLAT 1 to 3
    Element,             // 5.3: NEL, I1..I8, MATNO, IDH
    FluidSetCount,       // 9.1.1: NPSET
    FluidSetTitle,       // before each fluid set
    FluidSet,            // 9.1.2.2: number, FVOL, SPHL, ROL, HCL, DOL, PRL (two records)
    PipeCount,           // 9.2.1: NPIPE, IPIPOUT
    PipeTitle,           // before each pipe
    Pipe,                // 9.2.2.2-1: IDP, MATP, IDFNP, NODP, FMP
    PipeNodes,           // the pipe's wall nodes (always; empty record for none)
    ConvectionCount,     // 9.3.1: number of groups
    ConvectionTitle,     // before each group
    ConvectionHead,      // 9.3.2.2-1: type, function 1, function 2, face, m
    ConvectionFactors,   // 9.3.2.2-2: factor 1, factor 2
    ConvectionElements,  // the group's m elements (always; empty record for none)
    TimeFunctionCounts,  // 9.4.1: NTIMF, NTROWS
    TimeFunctionRow,     // time and NTIMF values
    TempFunctionCounts,  // 9.5.1: NTEMF, NTFROWS
    TempFunctionRow,     // temperature and NTEMF conductivity-capacity pairs
    HistoryInterval,     // 10.1: NHSTEP
    ElementHistoryCount, // 10.2.1: N_HPRT
    ElementHistoryList,  // 10.2 elements
    NodeHistoryCount,    // 10.3.1: N_HPM
    NodeHistoryList,     // 10.3 nodes
    OutputTimeCount,     // 10.4.1: NTIME
    OutputTimeList,      // 10.4 output times
    PlotHead,            // 11.1: NPTYPE (3D also IHOR, IVER); 0 ends the plot requests
    // The records of the 2D deck that differ from the 3D ones.
    Node2D,              // 4.3: node, ID, IDF, X, Y, T, CF
    Element2D,           // 5.3: NEL, I, J, K, L (0 for a triangle), MATNO, IDH
    FluidSet2D,          // 9.1.2.2: number, FVOL, SPHL, ROL, HCL, DOL, PRL (one record)
    ChainCount,          // 9.3.1: NCONV, the number of boundary node chains
    ChainTitle,          // before each chain
    ChainHead,           // 9.3.2.2-1: IDC, IDFNC, IDFNT, NODC, FMC, FMT
    ChainNodes,          // the chain's NODC node numbers (always; empty record for none)
};

enum class RecordForm { Values, Text };

struct DeckRecordLayout {
    DeckRecord kind;
    std::string_view card;    // card group as the messages name it
    RecordForm form;
    std::string_view format;  // how the writer writes it
};

// The formats are the input reader's echo formats, named by their keys.
inline constexpr std::string_view kCounts = echo_format('a');
inline constexpr std::string_view kIntList = echo_format('I');
inline constexpr std::string_view kRealList = echo_format('R');
inline constexpr std::string_view kRealPairs = echo_format('c');
inline constexpr std::string_view kIntReals = echo_format('b');

inline constexpr std::array<DeckRecordLayout, 50> kCardDeck{{
    {DeckRecord::Title, "1", RecordForm::Text, "(A)"},
    {DeckRecord::Control21, "2.1", RecordForm::Values, kCounts},
    {DeckRecord::Control31, "3.1", RecordForm::Values, echo_format('d')},
    {DeckRecord::Scheme32, "3.2", RecordForm::Values, kIntReals},
    {DeckRecord::TimeStep321, "3.2.1", RecordForm::Values, kIntReals},
    {DeckRecord::StepCount, "3.2.2-1", RecordForm::Values, kCounts},
    {DeckRecord::StepValues, "3.2.2-1", RecordForm::Values, kRealList},
    {DeckRecord::RangeCount, "3.3", RecordForm::Values, kCounts},
    {DeckRecord::Range, "3.3.1", RecordForm::Values, kRealPairs},
    {DeckRecord::NodeCheckCount, "3.4", RecordForm::Values, kCounts},
    {DeckRecord::NodeCheckList, "3.4", RecordForm::Values, kIntList},
    {DeckRecord::NodeCount, "4.1", RecordForm::Values, kCounts},
    {DeckRecord::Scale, "4.2", RecordForm::Values, kRealPairs},
    {DeckRecord::Node, "4.3", RecordForm::Values, echo_format('e')},
    {DeckRecord::ElementCount, "5.1", RecordForm::Values, kCounts},
    {DeckRecord::MaterialCount, "5.2.1", RecordForm::Values, kCounts},
    {DeckRecord::MaterialTitle, "5.2.2.1", RecordForm::Text, "(A)"},
    {DeckRecord::Material, "5.2.2.2", RecordForm::Values, echo_format('g')},
    {DeckRecord::Element, "5.3", RecordForm::Values, echo_format('f')},
    {DeckRecord::FluidSetCount, "9.1.1", RecordForm::Values, kCounts},
    {DeckRecord::FluidSetTitle, "9.1.2.1", RecordForm::Text, "(A)"},
    {DeckRecord::FluidSet, "9.1.2.2", RecordForm::Values, kIntReals},
    {DeckRecord::PipeCount, "9.2.1", RecordForm::Values, kCounts},
    {DeckRecord::PipeTitle, "9.2.2.1", RecordForm::Text, "(A)"},
    {DeckRecord::Pipe, "9.2.2.2-1", RecordForm::Values, echo_format('h')},
    {DeckRecord::PipeNodes, "9.2.2.2-2", RecordForm::Values, kIntList},
    {DeckRecord::ConvectionCount, "9.3.1", RecordForm::Values, kCounts},
    {DeckRecord::ConvectionTitle, "9.3.2.1", RecordForm::Text, "(A)"},
    {DeckRecord::ConvectionHead, "9.3.2.2-1", RecordForm::Values, kCounts},
    {DeckRecord::ConvectionFactors, "9.3.2.2-2", RecordForm::Values, kRealPairs},
    {DeckRecord::ConvectionElements, "9.3.2.2-3", RecordForm::Values, kIntList},
    {DeckRecord::TimeFunctionCounts, "9.4.1", RecordForm::Values, kCounts},
    {DeckRecord::TimeFunctionRow, "9.4.2", RecordForm::Values, kRealList},
    {DeckRecord::TempFunctionCounts, "9.5.1", RecordForm::Values, kCounts},
    {DeckRecord::TempFunctionRow, "9.5.2", RecordForm::Values, kRealList},
    {DeckRecord::HistoryInterval, "10.1", RecordForm::Values, kCounts},
    {DeckRecord::ElementHistoryCount, "10.2.1", RecordForm::Values, kCounts},
    {DeckRecord::ElementHistoryList, "10.2", RecordForm::Values, kIntList},
    {DeckRecord::NodeHistoryCount, "10.3.1", RecordForm::Values, kCounts},
    {DeckRecord::NodeHistoryList, "10.3", RecordForm::Values, kIntList},
    {DeckRecord::OutputTimeCount, "10.4.1", RecordForm::Values, kCounts},
    {DeckRecord::OutputTimeList, "10.4", RecordForm::Values, kRealList},
    {DeckRecord::PlotHead, "11.1", RecordForm::Values, kCounts},
    {DeckRecord::Node2D, "4.3", RecordForm::Values, echo_format('o')},
    {DeckRecord::Element2D, "5.3", RecordForm::Values, echo_format('f')},
    {DeckRecord::FluidSet2D, "9.1.2.2", RecordForm::Values, echo_format('p')},
    {DeckRecord::ChainCount, "9.3.1", RecordForm::Values, kCounts},
    {DeckRecord::ChainTitle, "9.3.2.1", RecordForm::Text, "(A)"},
    {DeckRecord::ChainHead, "9.3.2.2-1", RecordForm::Values, echo_format('h')},
    {DeckRecord::ChainNodes, "9.3.2.2-2", RecordForm::Values, kIntList},
}};

// The table is indexed by kind.
consteval bool card_deck_in_order() {
    for (std::size_t i = 0; i < kCardDeck.size(); ++i)
        if (static_cast<std::size_t>(kCardDeck[i].kind) != i) return false;
    return true;
}
static_assert(card_deck_in_order(), "kCardDeck must list the record kinds in enum order");

const DeckRecordLayout& deck_layout(DeckRecord kind);

// The records the deck begins with that are text (the model title): they
// hold no values.
consteval int leading_text_records() {
    int count = 0;
    while (count < static_cast<int>(kCardDeck.size()) &&
           kCardDeck[static_cast<std::size_t>(count)].form == RecordForm::Text)
        ++count;
    return count;
}
static_assert(leading_text_records() == 1, "the deck begins with the model title");

// The records in which one edition's deck differs from the other's: the node
// record (3D x, y, z; 2D x, y), the element record (3D eight node slots, 2D
// four corners), the fluid-set values (3D over two records, 2D one) and card
// group 9.3 (3D convection groups of element faces, 2D boundary node chains).
struct DeckForm {
    DeckRecord node;
    int coordinates;  // coordinate values of a node record
    DeckRecord element;
    int element_nodes;  // node slots of an element record
    DeckRecord fluid_set;
    bool node_chains;  // group 9.3 holds boundary node chains
};
inline constexpr DeckForm kDeckForm3D{DeckRecord::Node, 3, DeckRecord::Element, 8, DeckRecord::FluidSet, false};
inline constexpr DeckForm kDeckForm2D{DeckRecord::Node2D, 2, DeckRecord::Element2D, 4, DeckRecord::FluidSet2D,
                                      true};

// A deck whose element count (card 5.1) is 0 holds neither the NMAT record
// nor material or element records; the next record is the 9.1.1 count.
inline bool deck_has_materials(int element_count) { return element_count > 0; }

// ---- One record ----------------------------------------------------------------

// A value too wide for its integer field widens the field, so that every
// record reads back.
template <class... Args>
void write_deck_record(int unit, DeckRecord kind, const Args&... values) {
    platform::write_fmt_widen(unit, deck_layout(kind).format, values...);
}
template <class... Args>
void read_deck_record(int unit, DeckRecord kind, Args&&... values) {
    (void)deck_layout(kind);
    platform::read_list(unit, std::forward<Args>(values)...);
}
// Text records: title lines of the model, materials, fluid sets, pipes and
// convection groups.
void write_deck_text(int unit, DeckRecord kind, std::string_view text);
std::string read_deck_text(int unit, DeckRecord kind);  // the first 60 characters

// ---- Card groups into the model tables -------------------------------------------
//
// Each reader takes one group of records in deck order and stores it in the
// tables.  Every node, element, material and set number is checked against the
// table it indexes, and every count against the room its table has; a number
// outside ends the run through the common error path (stop code 100).

struct DeckHead {
    std::string title;                                         // 60 characters
    int INCORE = 0, IRENUM_CARD = 0, IBATCH = 0, IELTEMP = 0, FIELD5 = 0;  // 2.1
    int NSTEP = 0, NREFORM = 0, MAXITER = 0, ISPARE = 0;       // 3.1
    float TOLER = 0.0f;
    int IRANGE = 0, INODCK = 0;
    float RELAX = 0.0f;
    int ISCHEME = 0;                                           // 3.2
    float TETA = 0.0f;
    int IDT = 0;                                               // 3.2.1
    float DT = 0.0f;
    int NDTV = 0;                                              // 3.2.2-1 count
    int NRANGE = 0;                                            // 3.3
    std::array<float, 2 * 100> SRANGE{};                       // (first, last) per range
    int NLRNODE = 0;                                           // 3.4
    std::array<std::int32_t, 1000> LRNODE{};
};

// Title to card 3.4.  `numnp` bounds the 3.4 node numbers; the time steps go
// into DT_VALUES.
void read_deck_head(int unit, DeckHead& head, platform::View1<float> dt_values, int numnp);

// RRANGE and RRNODE: the 3.3 ranges and the 3.4 node list.
void RRANGE(int unit, int& nrange, std::span<float> srange);
void RRNODE(int unit, int& nlrnode, std::span<std::int32_t> lrnode, int numnp);

// NUMNP card.
int read_node_count(int unit);

struct NodeTables {
    platform::View1<std::int8_t> ID, IDF;
    platform::View1<float> X, Y, Z, T, CF;  // Z unused in the 2D form
};
// Scale card and `count` node records of `form`, each stored under its number
// and scaled; returns the largest node number read (0 for none).
int read_nodes(int unit, int count, const NodeTables& nodes, const DeckForm& form = kDeckForm3D);

// Card 5.1.
int read_element_count(int unit);

struct MaterialTables {
    platform::View1<std::int32_t> MATFN;
    platform::View1<float> XCON, SPH, RO, HLAT1, HLAT2, HLAT3;
};
// NMAT and the material titles and records; `last_title` receives each title.
int read_materials(int unit, const MaterialTables& materials, std::string& last_title);

// `count` element records of `form` into IELEM(1..10, |NEL|) with IELTYP 1 or
// -1: the node slots into the first columns (the 2D corners I, J, K, L into
// columns 1 to 4, columns 5 to 8 cleared), MATNO into column 9, IDH into 10.
// Node slots above 0 must name nodes 1..`numnp`, and an active element's
// material one of the `nmat` materials, or 0 for none.  Returns the largest
// |NEL|.
int read_elements(int unit, int count, platform::View2<std::int32_t> ielem,
                  platform::View1<std::int16_t> ieltyp, int numnp, int nmat, const DeckForm& form = kDeckForm3D);

// The heat-generation function of every active element among the first
// `ncont` against the `ntimf` time functions of the table card 9.4.1 gives
// (0 when it gives no rows): an IDH above them names no function.  A
// negative IDH is passed on as the element card gave it.
void check_heat_functions(platform::View2<std::int32_t> ielem, platform::View1<std::int16_t> ieltyp, int ncont,
                          int ntimf);

struct FluidSetTables {
    platform::View1<float> FVOL, SPHL, ROL, HCL, DOL, PRL;
};
int read_fluid_sets(int unit, const FluidSetTables& sets, std::string& last_title);

struct PipeTables {
    platform::View1<std::int32_t> IDP, MATP, IDFNP, NODP;
    platform::View1<float> FMP;
    platform::View2<std::int32_t> NODEP;
};
struct PipeCounts {
    int NPIPE = 0, IPIPOUT = 0, NPTS = 0, MAXNODP = 0;
};
PipeCounts read_pipes(int unit, const PipeTables& pipes, int numnp, std::string& last_title);

// Card 9.3.1: the number of convection groups.
int read_convection_count(int unit);
// The `groups` convection groups; one row (element, face, type, function 1,
// function 2, factor 1, factor 2, 0, 0) per listed element in reading order,
// the listed elements also into `elements`.  Element numbers must lie in
// 1..`ncont`.  Returns the number of rows.
int read_convection(int unit, int groups, platform::View1<std::int32_t> elements,
                    platform::View2<float> rows, int ncont, std::string& last_title);

// Card group 9.3 of the 2D deck: the chain count (card 9.3.1), then
// `nconv` chains, each its title, its record and its node list, stored at the
// chain's position.  Node numbers must lie in 1..`numnp`.
struct ChainTables {
    platform::View1<std::int32_t> IDC, IDFNC, IDFNT, NODC;
    platform::View1<float> FMC, FMT;
    platform::View2<std::int32_t> NODEC;  // NODEC(position, chain)
};
struct ChainCounts {
    int NCONV = 0, MAXNODC = 0;
};
int read_chain_count(int unit);
ChainCounts read_chains(int unit, int nconv, const ChainTables& chains, int numnp, std::string& last_title);

// Card 9.4.1 or 9.5.1 and its rows (row r into column r of `table`); a row
// holds `values_per_function` x count + 1 values.  The counts come back as
// the card gives them, a count below 0 as 0.
struct FunctionCounts {
    int functions = 0, rows = 0;
};
FunctionCounts read_function_table(int unit, DeckRecord counts_record, platform::View2<float> table,
                                   int values_per_function);

struct HistoryLists {
    int NHSTEP = 0, N_HPRT = 0, N_HPM = 0, NTIME = 0;
};
// Card group 10: history interval, element and node history lists, output times.
HistoryLists read_history(int unit, platform::View1<std::int32_t> elements,
                          platform::View1<std::int32_t> nodes, platform::View1<float> times, int ncont,
                          int numnp);

}  // namespace kurvo
