// The solver deck ZOT3IP.DAT (2D ZOT2IP.DAT): one table of its record kinds,
// in deck order, with the format each is written with, and one struct per
// record whose fields() lists its values in record order.  The preprocessor's
// writer and the solver's readers both go through write_deck_record and
// read_deck_record, so the field order of a record exists only here.
//
// Every record but the title and the two comment lines is read free-format:
// the reader depends on the order and count of values, never on columns.
// Integers are written in widened fields (never asterisks); reals in
// exponent form.
//
// Table rows: the 3D deck carries NTROWS rows of NTIMF + 1 values when
// NTROWS is at least 1 (also with NTIMF 0), and max(NTFROWS, 1) rows of
// 2 NTEMF + 1 values when NTEMF is at least 1 (also with NTFROWS 0); the 2D
// deck carries each table only when both of its counts are at least 1.
// tif_rows and tfun_rows (2D: tif_rows_2d, tfun_rows_2d) give these counts
// to both sides.
//
// The two editions' decks share every record whose layout is the same; where
// the 2D layout differs (MODEL_CTL opening with IPLANE, BOUND_CTL with the
// chain counts, nodes without z, elements of four slots, fluid sets written
// with room for six reals, the boundary node chains) the table holds a 2D row
// of its own under the record's name.  The 2D deck has no pipe comment line
// and no boundary-face block.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/io.h"

namespace solverdeck {

enum class Record {
    DECK_TITLE,
    MODEL_CTL,
    STEP_CTL,
    ITER_CTL,
    RANGE_COUNT,
    RANGE_PAIR,
    NODE_CHECK_COUNT,
    NODE_CHECK_LIST,
    PIPE_CTL,
    BOUND_CTL,
    TABLE_CTL,
    TIME_CTL,
    OFFSET_CTL,
    OUTPUT_TIMES_COUNT,
    OUTPUT_TIMES_LIST,
    HISTORY_CTL,
    HISTORY_ELEMENTS,
    HISTORY_NODES,
    NODE_REC,
    JNT_REC,
    ELEMENT_REC,
    MATERIAL_REC,
    FLUID_REC,
    TIF_ROW,
    TFUN_ROW,
    PIPE_COMMENT,
    PIPE_REC,
    PIPE_NODES,
    CVBS_COMMENT,
    CVBS_ROW,
    DT_REC,
    // The 2D deck's own rows.
    MODEL_CTL_2D,
    BOUND_CTL_2D,
    NODE_REC_2D,
    ELEMENT_REC_2D,
    FLUID_REC_2D,
    CHAIN_REC,
    CHAIN_NODES,
    Count
};

// How a record kind is written, and read when it is not read free-format.
struct RecordSpec {
    Record kind;
    std::string_view name;          // used in error messages
    std::string_view write_format;  // empty: written free-format
    std::string_view read_format;   // empty: read free-format
    std::size_t read_width;         // characters of a text line read with read_format
};

inline constexpr std::string_view kIntRow = "(20(I5,1X))";
inline constexpr std::string_view kRealMix = "(E12.5,1X,2(I5,1X),4(E12.5,1X))";
inline constexpr std::string_view kNumberList = "(10(1X,I6))";
inline constexpr std::string_view kTableRow = "(5(E12.5,1X))";

inline constexpr std::array<RecordSpec, static_cast<int>(Record::Count)> kRecords = {{
    {Record::DECK_TITLE, "DECK_TITLE", "(A60)", "(A49)", 49},
    {Record::MODEL_CTL, "MODEL_CTL", kIntRow, "", 0},
    {Record::STEP_CTL, "STEP_CTL", kIntRow, "", 0},
    {Record::ITER_CTL, "ITER_CTL", kRealMix, "", 0},
    {Record::RANGE_COUNT, "RANGE_LIST", "(I5)", "", 0},
    {Record::RANGE_PAIR, "RANGE_LIST", "(2E12.5)", "", 0},
    {Record::NODE_CHECK_COUNT, "NODE_CHECK_LIST", "(I5)", "", 0},
    {Record::NODE_CHECK_LIST, "NODE_CHECK_LIST", "(10(I5,1X))", "", 0},
    {Record::PIPE_CTL, "PIPE_CTL", kIntRow, "", 0},
    {Record::BOUND_CTL, "BOUND_CTL", kIntRow, "", 0},
    {Record::TABLE_CTL, "TABLE_CTL", kIntRow, "", 0},
    {Record::TIME_CTL, "TIME_CTL", "(2(I5,1X),6(E12.5,1X))", "", 0},
    {Record::OFFSET_CTL, "OFFSET_CTL", kRealMix, "", 0},
    {Record::OUTPUT_TIMES_COUNT, "OUTPUT_TIMES", kIntRow, "", 0},
    {Record::OUTPUT_TIMES_LIST, "OUTPUT_TIMES", "(5(1X,E13.6))", "", 0},
    {Record::HISTORY_CTL, "HISTORY_CTL", kIntRow, "", 0},
    {Record::HISTORY_ELEMENTS, "HISTORY_ELEMENTS", kNumberList, "", 0},
    {Record::HISTORY_NODES, "HISTORY_NODES", kNumberList, "", 0},
    {Record::NODE_REC, "NODE_REC", "(3(I5,1X),5(E12.5,1X))", "", 0},
    {Record::JNT_REC, "JNT_REC", kNumberList, "", 0},
    {Record::ELEMENT_REC, "ELEMENT_REC", kIntRow, "", 0},
    {Record::MATERIAL_REC, "MATERIAL_REC", "(2(I5,1X),6(E12.5,1X))", "", 0},
    {Record::FLUID_REC, "FLUID_REC", "(I5,1X,8(E12.5,1X))", "", 0},
    {Record::TIF_ROW, "TIF_ROW", kTableRow, "", 0},
    {Record::TFUN_ROW, "TFUN_ROW", kTableRow, "", 0},
    {Record::PIPE_COMMENT, "PIPE_GROUP", "(A60)", "(A60)", 60},
    {Record::PIPE_REC, "PIPE_REC", "(4(I5,1X),4(E12.5,1X))", "", 0},
    {Record::PIPE_NODES, "PIPE_GROUP", kNumberList, "", 0},
    {Record::CVBS_COMMENT, "CVBS_BLOCK", "", "(A60)", 60},
    {Record::CVBS_ROW, "CVBS_ROW", "(I5,1X,8(E12.5,1X))", "", 0},
    {Record::DT_REC, "DT_REC", kRealMix, "", 0},
    {Record::MODEL_CTL_2D, "MODEL_CTL", kIntRow, "", 0},
    {Record::BOUND_CTL_2D, "BOUND_CTL", kIntRow, "", 0},
    {Record::NODE_REC_2D, "NODE_REC", "(3(I5,1X),5(E12.5,1X))", "", 0},
    {Record::ELEMENT_REC_2D, "ELEMENT_REC", kIntRow, "", 0},
    {Record::FLUID_REC_2D, "FLUID_REC", "(I5,1X,6(E12.5,1X))", "", 0},
    {Record::CHAIN_REC, "CHAIN_REC", "(4(I5,1X),4(E12.5,1X))", "", 0},
    {Record::CHAIN_NODES, "CHAIN_GROUP", kNumberList, "", 0},
}};

// Every row stands at its kind's place.
constexpr bool rows_in_kind_order() {
    for (std::size_t k = 0; k < kRecords.size(); ++k) {
        if (static_cast<std::size_t>(kRecords[k].kind) != k) return false;
    }
    return true;
}
static_assert(rows_in_kind_order(), "the deck table's rows must follow the Record kinds");

constexpr const RecordSpec& spec(Record kind) { return kRecords[static_cast<int>(kind)]; }

// The records the deck begins with that are read as text (the title): they
// hold no values.
constexpr int leading_text_records() {
    int count = 0;
    while (count < static_cast<int>(kRecords.size()) && !kRecords[static_cast<std::size_t>(count)].read_format.empty())
        ++count;
    return count;
}
static_assert(leading_text_records() == 1, "the deck begins with its title");

// The text of the comment line that opens the boundary-face block.
inline constexpr std::string_view kCvbsComment = "Convection Boundary Surface";

// Rows of the two function tables that stand in the deck.
constexpr std::int32_t tif_rows(std::int32_t NTROWS) { return std::max(NTROWS, 0); }
constexpr std::int32_t tfun_rows(std::int32_t NTEMF, std::int32_t NTFROWS) {
    return NTEMF >= 1 ? std::max(NTFROWS, 1) : 0;
}
constexpr std::int32_t tif_rows_2d(std::int32_t NTIMF, std::int32_t NTROWS) {
    return NTIMF >= 1 ? std::max(NTROWS, 0) : 0;
}
constexpr std::int32_t tfun_rows_2d(std::int32_t NTEMF, std::int32_t NTFROWS) {
    return NTEMF >= 1 ? std::max(NTFROWS, 0) : 0;
}

// ---- The records ----------------------------------------------------------------------
//
// A record of the model whose reals the solver judges value by value also
// carries `names`: the name of each of its values, in record order, for the
// fault lines.

struct Title {
    static constexpr Record kind = Record::DECK_TITLE;
    std::string TITLE;
    auto fields() { return std::tie(TITLE); }
};

struct ModelCtl {
    static constexpr Record kind = Record::MODEL_CTL;
    std::int32_t INCORE = 0, NUMNP = 0, NCONT = 0, IRENUM = 0, IBATCH = 0, IELTEMP = 0;
    auto fields() { return std::tie(INCORE, NUMNP, NCONT, IRENUM, IBATCH, IELTEMP); }
};

struct StepCtl {
    static constexpr Record kind = Record::STEP_CTL;
    std::int32_t NSTEP = 0, NREFORM = 0, MAXITER = 0, ISPARE = 0;
    auto fields() { return std::tie(NSTEP, NREFORM, MAXITER, ISPARE); }
};

struct IterCtl {
    static constexpr Record kind = Record::ITER_CTL;
    double TOLER = 0.0;
    std::int32_t IRANGE = 0, INODCK = 0;
    double RELAX = 0.0;
    auto fields() { return std::tie(TOLER, IRANGE, INODCK, RELAX); }
};

// A count record that opens a list (NRANGE, NLRNODE, NTIME).
template <Record K>
struct CountRec {
    static constexpr Record kind = K;
    std::int32_t N = 0;
    auto fields() { return std::tie(N); }
};
using RangeCount = CountRec<Record::RANGE_COUNT>;
using NodeCheckCount = CountRec<Record::NODE_CHECK_COUNT>;
using OutputTimesCount = CountRec<Record::OUTPUT_TIMES_COUNT>;

struct RangePair {
    static constexpr Record kind = Record::RANGE_PAIR;
    double FROM = 0.0, TO = 0.0;
    auto fields() { return std::tie(FROM, TO); }
};

// A list of values taken by one read (it may span several lines).
template <Record K, class T>
struct ListRec {
    static constexpr Record kind = K;
    std::span<T> values;
    auto fields() { return std::tie(values); }
};
using NodeCheckList = ListRec<Record::NODE_CHECK_LIST, std::int32_t>;
using OutputTimesList = ListRec<Record::OUTPUT_TIMES_LIST, double>;
using HistoryElements = ListRec<Record::HISTORY_ELEMENTS, std::int32_t>;
using HistoryNodes = ListRec<Record::HISTORY_NODES, std::int32_t>;
using JntRec = ListRec<Record::JNT_REC, std::int32_t>;
using TifRow = ListRec<Record::TIF_ROW, double>;
using TfunRow = ListRec<Record::TFUN_ROW, double>;
using PipeNodes = ListRec<Record::PIPE_NODES, std::int32_t>;

struct PipeCtl {
    static constexpr Record kind = Record::PIPE_CTL;
    std::int32_t NPSET = 0, NPIPE = 0, IPIPOUT = 0, MAXNODP = 0, NPTS = 0;
    auto fields() { return std::tie(NPSET, NPIPE, IPIPOUT, MAXNODP, NPTS); }
};

struct BoundCtl {
    static constexpr Record kind = Record::BOUND_CTL;
    std::int32_t NMAT = 0, NumCVBS = 0;
    auto fields() { return std::tie(NMAT, NumCVBS); }
};

struct TableCtl {
    static constexpr Record kind = Record::TABLE_CTL;
    std::int32_t NTIMF = 0, NTROWS = 0, NTEMF = 0, NTFROWS = 0;
    auto fields() { return std::tie(NTIMF, NTROWS, NTEMF, NTFROWS); }
};

struct TimeCtl {
    static constexpr Record kind = Record::TIME_CTL;
    std::int32_t ISCHEME = 0, IDT = 0;
    double TETA = 0.0, DT = 0.0;
    auto fields() { return std::tie(ISCHEME, IDT, TETA, DT); }
};

struct OffsetCtl {
    static constexpr Record kind = Record::OFFSET_CTL;
    double XOFF = 0.0;
    auto fields() { return std::tie(XOFF); }
};

struct HistoryCtl {
    static constexpr Record kind = Record::HISTORY_CTL;
    std::int32_t N_HPRT = 0, N_HPM = 0, NHSTEP = 0;
    auto fields() { return std::tie(N_HPRT, N_HPM, NHSTEP); }
};

struct NodeRec {
    static constexpr Record kind = Record::NODE_REC;
    std::int32_t N = 0, ID = 0, IDF = 0;
    double X = 0.0, Y = 0.0, Z = 0.0, T = 0.0, CF = 0.0;
    auto fields() { return std::tie(N, ID, IDF, X, Y, Z, T, CF); }
    static constexpr std::array<std::string_view, 8> names = {"N", "ID", "IDF", "X", "Y", "Z", "T", "CF"};
};

struct ElementRec {
    static constexpr Record kind = Record::ELEMENT_REC;
    std::int32_t M = 0;                 // negative: inactive or absent element |M|
    std::array<std::int32_t, 8> I{};    // node slots I1..I8
    std::int32_t MATNO = 0, IDH = 0, ICVB = 0;
    auto fields() { return std::tie(M, I[0], I[1], I[2], I[3], I[4], I[5], I[6], I[7], MATNO, IDH, ICVB); }
};

struct MaterialRec {
    static constexpr Record kind = Record::MATERIAL_REC;
    std::int32_t M = 0, MATFN = 0;
    double XCON = 0.0, SPH = 0.0, RO = 0.0;
    std::array<double, 3> HLAT{};
    auto fields() { return std::tie(M, MATFN, XCON, SPH, RO, HLAT[0], HLAT[1], HLAT[2]); }
    static constexpr std::array<std::string_view, 8> names = {
        "M", "MATFN", "XCON", "SPH", "RO", "HLAT(1)", "HLAT(2)", "HLAT(3)"};
};

// A fluid set: the same values in both decks, written with room for eight
// reals in 3D and for six in 2D.
template <Record K>
struct FluidRecord {
    static constexpr Record kind = K;
    std::int32_t J = 0;
    double FVOL = 0.0, SPHL = 0.0, ROL = 0.0, HCL = 0.0, DOL = 0.0, PRL = 0.0;
    auto fields() { return std::tie(J, FVOL, SPHL, ROL, HCL, DOL, PRL); }
    static constexpr std::array<std::string_view, 7> names = {"J", "FVOL", "SPHL", "ROL", "HCL", "DOL", "PRL"};
};
using FluidRec = FluidRecord<Record::FLUID_REC>;
using FluidRec2D = FluidRecord<Record::FLUID_REC_2D>;

// A comment line: the pipe group's "(A60)" line or the boundary-face block's
// free-format line; the reader drops it.
template <Record K>
struct CommentRec {
    static constexpr Record kind = K;
    std::string text;
    auto fields() { return std::tie(text); }
};
using PipeComment = CommentRec<Record::PIPE_COMMENT>;
using CvbsComment = CommentRec<Record::CVBS_COMMENT>;

struct PipeRec {
    static constexpr Record kind = Record::PIPE_REC;
    std::int32_t IDP = 0, MATP = 0, IDFNP = 0, NODP = 0;
    double FMP = 0.0;
    auto fields() { return std::tie(IDP, MATP, IDFNP, NODP, FMP); }
    static constexpr std::array<std::string_view, 5> names = {"IDP", "MATP", "IDFNP", "NODP", "FMP"};
};

struct CvbsRow {
    static constexpr Record kind = Record::CVBS_ROW;
    std::int32_t I_NO = 0;
    std::array<double, 8> CVBS{};  // element, face, type, functions a and b, multipliers a and b, 0
    auto fields() {
        return std::tie(I_NO, CVBS[0], CVBS[1], CVBS[2], CVBS[3], CVBS[4], CVBS[5], CVBS[6], CVBS[7]);
    }
    static constexpr std::array<std::string_view, 9> names = {
        "I_NO", "ELEMENT", "FACE", "TYPE", "FUNCTION A", "FUNCTION B", "MULTIPLIER A", "MULTIPLIER B", "CVBS(8)"};
};

struct DtRec {
    static constexpr Record kind = Record::DT_REC;
    double DT = 0.0;
    auto fields() { return std::tie(DT); }
};

// ---- The 2D deck's own records ------------------------------------------------------------

// MODEL_CTL of the 2D deck: IPLANE (1 plane, 0 axisymmetric with X the
// radius) where the 3D deck has its in-core switch.
struct ModelCtl2D {
    static constexpr Record kind = Record::MODEL_CTL_2D;
    std::int32_t IPLANE = 0, NUMNP = 0, NCONT = 0, IRENUM = 0, IBATCH = 0, IELTEMP = 0;
    auto fields() { return std::tie(IPLANE, NUMNP, NCONT, IRENUM, IBATCH, IELTEMP); }
};

// BOUND_CTL of the 2D deck: materials, boundary node chains and the largest
// node count of one chain.
struct BoundCtl2D {
    static constexpr Record kind = Record::BOUND_CTL_2D;
    std::int32_t NMAT = 0, NCONV = 0, MAXNODC = 0;
    auto fields() { return std::tie(NMAT, NCONV, MAXNODC); }
};

struct NodeRec2D {
    static constexpr Record kind = Record::NODE_REC_2D;
    std::int32_t N = 0, ID = 0, IDF = 0;
    double X = 0.0, Y = 0.0, T = 0.0, CF = 0.0;
    auto fields() { return std::tie(N, ID, IDF, X, Y, T, CF); }
    static constexpr std::array<std::string_view, 7> names = {"N", "ID", "IDF", "X", "Y", "T", "CF"};
};

// A 2D element: four node slots (slot 4 = 0: a triangle), the material and
// the heat-generation function.
struct ElementRec2D {
    static constexpr Record kind = Record::ELEMENT_REC_2D;
    std::int32_t M = 0;               // negative: inactive or absent element |M|
    std::array<std::int32_t, 4> I{};  // node slots I1..I4
    std::int32_t MATNO = 0, IDH = 0;
    auto fields() { return std::tie(M, I[0], I[1], I[2], I[3], MATNO, IDH); }
};

// A boundary node chain: its type (< 0 radiation, > 0 convection, 0 heat
// flux), the time functions of its constant and of the ambient temperature,
// its node count and the two multipliers; its nodes follow in ChainNodes.
struct ChainRec {
    static constexpr Record kind = Record::CHAIN_REC;
    std::int32_t IDC = 0, IDFNC = 0, IDFNT = 0, NODC = 0;
    double FMC = 0.0, FMT = 0.0;
    auto fields() { return std::tie(IDC, IDFNC, IDFNT, NODC, FMC, FMT); }
    static constexpr std::array<std::string_view, 6> names = {"IDC", "IDFNC", "IDFNT", "NODC", "FMC", "FMT"};
};
using ChainNodes = ListRec<Record::CHAIN_NODES, std::int32_t>;

// ---- Writing and reading through the table ----------------------------------------------

// Writes one record with its kind's format.
template <class Rec>
void write_deck_record(int unit, Rec record) {
    constexpr const RecordSpec& s = spec(Rec::kind);
    std::apply(
        [&](auto&... values) {
            if constexpr (s.write_format == "(A60)") {
                // Text lines are 60-character fields, blank-padded on the right.
                std::string line(std::string_view(values...).substr(0, 60));
                line.resize(60, ' ');
                platform::write_fmt(unit, s.write_format, line);
            } else if constexpr (s.write_format.empty()) {
                platform::write_list(unit, values...);
            } else {
                platform::write_fmt_widen(unit, s.write_format, values...);
            }
        },
        record.fields());
}

// Reads one record: free-format, or with the kind's read format (text lines,
// which are read into exactly that many characters).
template <class Rec>
platform::IoStatus read_deck_record(int unit, Rec& record) {
    constexpr const RecordSpec& s = spec(Rec::kind);
    if constexpr (s.read_format.empty()) {
        return std::apply([&](auto&... values) { return platform::try_read_list(unit, values...); },
                          record.fields());
    } else {
        std::string& line = std::get<0>(record.fields());
        return platform::try_read_fmt(unit, s.read_format, platform::text(line, s.read_width));
    }
}

}  // namespace solverdeck
