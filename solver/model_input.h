// The model reader's steps both editions share: the checks of a record's
// numbers, the node and element records (each edition with its own record
// and its own further fields and shape check), and the records whose layout
// is the same in both decks (the renumbering list, materials, fluid sets,
// the two function tables, the pipes).  Each edition's DATIN calls these in
// its deck's order and reads its own boundary records.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "solver/core/model_tables.h"
#include "solver/deck_format.h"
#include "solver/deck_reader.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"

namespace zolt {

// A number given twice leaves another without a record, whose table entries
// would stay unset: ends the run when `number` is marked in `seen`, marks it.
void check_once(std::vector<bool>& seen, solverdeck::Record kind, std::int64_t index, std::string_view field,
                std::int32_t number);

// A time-function number: 0 to NTIMF.  A function the run looks up needs
// rows in the table to take its values from: every function above 0, and for
// pipe inlets and face rows, which look the table up whatever their number,
// also function 0 (the time, taken from the table's first column).
enum class ZeroLooksUp : bool { No, Yes };
void check_table_rows(solverdeck::Record kind, std::int64_t index, std::string_view field, std::int64_t function,
                      ZeroLooksUp zero);
void check_time_function(const MainValues& run, solverdeck::Record kind, std::int64_t index,
                         std::string_view field, std::int64_t function, ZeroLooksUp zero = ZeroLooksUp::No);

// ---- Nodes and elements ------------------------------------------------------------------

// The NUMNP node records of type NodeRecord (NodeRec, NodeRec2D): each
// number 1..NUMNP once and its function checked before anything is stored
// under it; ID is 0 (free) or 1 (held); every real (the coordinates, T and
// CF) within single precision; ID, IDF, X, Y, T and CF stored,
// then `store_more` (record, node) stores what the edition's record holds
// beyond them.  A node with a function counts in NFLOW (ID 0) or NTEMP
// (ID 1).
template <class NodeRecord, class StoreMore>
void read_node_records(const MainValues& run, const ModelTables& m, StoreMore store_more) {
    using solverdeck::Record;
    const std::int32_t numnp = RUNCTL.NUMNP;
    std::vector<bool> seen(static_cast<std::size_t>(numnp) + 1, false);
    RUNCTL.NFLOW = 0;
    RUNCTL.NTEMP = 0;
    for (std::int32_t k = 1; k <= numnp; ++k) {
        NodeRecord rec;
        read_deck(rec, k);
        check_deck_value(NodeRecord::kind, k, "N", rec.N, 1, numnp);
        check_once(seen, NodeRecord::kind, k, "N", rec.N);
        check_deck_value(NodeRecord::kind, k, "ID", rec.ID, 0, 1);
        check_time_function(run, NodeRecord::kind, k, "IDF", rec.IDF);
        check_single_values(rec, k);
        const std::int32_t n = rec.N;
        m.ID(n) = rec.ID;
        m.IDF(n) = rec.IDF;
        m.X(n) = rec.X;
        m.Y(n) = rec.Y;
        m.T(n) = rec.T;
        m.CF(n) = rec.CF;
        store_more(rec, n);
        if (rec.IDF > 0) {
            if (rec.ID == 0) ++RUNCTL.NFLOW;
            if (rec.ID == 1) ++RUNCTL.NTEMP;
        }
    }
}

// A segment's coupling (a pipe's between two wall nodes, a chain's between
// two boundary nodes) goes into the band: widens MBAND where the two nodes
// lie farther apart than any element's nodes.
inline void widen_band_over_segment(std::int32_t a, std::int32_t b) {
    RUNCTL.MBAND = std::max(RUNCTL.MBAND, std::abs(a - b) + 1);
}

// Largest node-number difference among the used slots of one element.
template <std::size_t SLOTS>
std::int32_t node_spread(const std::array<std::int32_t, SLOTS>& nodes) {
    std::int32_t spread = 0;
    for (const std::int32_t a : nodes) {
        for (const std::int32_t b : nodes) {
            if (a > 0 && b > 0) spread = std::max(spread, std::abs(a - b));
        }
    }
    return spread;
}

// The NCONT element records of type ElementRecord (ElementRec,
// ElementRec2D): each number |M| 1..NCONT once, its node slots 0..NUMNP,
// its material 0..NMAT and its heat-generation function checked (a
// negative IDH, which the long element cards pass on, generates no heat, as
// 0 does); an active element without a material may not generate heat.
// For an active element `check_active` (record, index) then refuses a shape
// its slots cannot form, and may reorder the slots, before they are stored
// in IX; `store_more` (record, element) stores the record's further fields.
// An active element sets NELTP 1, counts in NHEAT with a function, and
// widens MBAND to its node spread + 1; an inactive one sets NELTP -1.  A
// model with nodes gets at least one band column.
template <class ElementRecord, class CheckActive, class StoreMore>
void read_element_records(const MainValues& run, const ModelTables& m, CheckActive check_active,
                          StoreMore store_more) {
    constexpr solverdeck::Record kind = ElementRecord::kind;
    static constexpr std::string_view kSlotNames[8] = {"I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8"};
    const std::int32_t ncont = RUNCTL.NCONT;
    std::vector<bool> seen(static_cast<std::size_t>(ncont) + 1, false);
    RUNCTL.MBAND = 0;
    RUNCTL.NHEAT = 0;
    for (std::int32_t k = 1; k <= ncont; ++k) {
        ElementRecord rec;
        read_deck(rec, k);
        check_deck_value(kind, k, "|M|", std::llabs(static_cast<std::int64_t>(rec.M)), 1, ncont);
        const std::int32_t number = std::abs(rec.M);
        check_once(seen, kind, k, "|M|", number);
        const bool active = rec.M > 0;
        for (std::size_t slot = 0; slot < rec.I.size(); ++slot) {
            check_deck_value(kind, k, kSlotNames[slot], rec.I[slot], 0, RUNCTL.NUMNP);
        }
        // An active element without a material gets no matrices and writes
        // 0.0 as its temperature; only its heat generation would look its
        // material's window up.
        check_deck_value(kind, k, "MATNO", rec.MATNO, 0, RUNCTL.NMAT);
        if (rec.IDH >= 0) check_time_function(run, kind, k, "IDH", rec.IDH);
        if (active && rec.MATNO == 0 && rec.IDH > 0) {
            deck_fault(kind, k, "MATNO=0 WITH HEAT GENERATION IDH=" + std::to_string(rec.IDH));
        }
        if (active) check_active(rec, k);
        for (std::size_t slot = 0; slot < rec.I.size(); ++slot) {
            m.IX(static_cast<std::int64_t>(slot) + 1, number) = rec.I[slot];
        }
        m.IX(material_row(m.IX), number) = rec.MATNO;
        m.IH(number) = rec.IDH;
        store_more(rec, number);
        if (active) {
            NELTP(number) = 1;
            if (rec.IDH > 0) ++RUNCTL.NHEAT;
            RUNCTL.MBAND = std::max(RUNCTL.MBAND, node_spread(rec.I) + 1);
        } else {
            NELTP(number) = -1;
        }
    }
    // A model without active elements still gets one band column, so that the
    // band storage is never empty when there are equations.
    if (RUNCTL.NUMNP >= 1) RUNCTL.MBAND = std::max(RUNCTL.MBAND, 1);
}

// ---- Records both decks lay out alike ----------------------------------------------------

// JNT(1..NUMNP), each a node number.
void read_renumbering(const ModelTables& m);
// MBAND on the console and in the trace (not in the fixed-capacity build).
void report_bandwidth();
// The NMAT material records.
void read_materials(const MainValues& run, const ModelTables& m);
// The NPSET fluid sets; a set without flow is refused.
void read_fluid_sets(const ModelTables& m);
// `time_rows` time-function rows (times must not go back) and
// `temperature_rows` temperature-function rows, as many as the edition's
// deck carries.
void read_function_tables(const MainValues& run, const ModelTables& m, std::int32_t time_rows,
                          std::int32_t temperature_rows);
// The NPIPE pipes and their wall nodes, with the pipe points behind the
// nodes; each segment's coupling widens MBAND.  The 3D deck opens every pipe
// group with a comment line, the 2D deck has none.
enum class PipeCommentLine : bool { Absent, Present };
void read_pipes(const MainValues& run, const ModelTables& m, PipeCommentLine comment);

}  // namespace zolt
