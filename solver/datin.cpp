// The model reader DATIN: nodes, the renumbering list, elements with the
// bandwidth, materials, fluid sets, the two function tables, the pipes and
// the boundary-face rows, in deck order, one read per record.  Every number
// that indexes a table is checked before anything is stored under it, and
// every value a load later divides by or looks up is checked here, so that a
// bad deck stops before the first step with a line naming its record.
#include "solver/datin.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/io.h"
#include "solver/core/property_tables.h"
#include "solver/deck_reader.h"
#include "solver/model_input.h"
#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt::edition3d {

namespace {

using solverdeck::Record;

// Node slots that may stay empty together: a wedge leaves slots 4 and 8.
bool slots_fit_a_shape(const std::array<std::int32_t, 8>& nodes) {
    int empty = 0;
    for (const std::int32_t n : nodes) empty += n == 0 ? 1 : 0;
    if (empty == 0) return true;
    return empty == 2 && nodes[3] == 0 && nodes[7] == 0;
}

// Largest node-number difference among the used slots of one element.
std::int32_t node_spread(const std::array<std::int32_t, 8>& nodes) {
    std::int32_t spread = 0;
    for (const std::int32_t a : nodes) {
        for (const std::int32_t b : nodes) {
            if (a > 0 && b > 0) spread = std::max(spread, std::abs(a - b));
        }
    }
    return spread;
}

void read_nodes(const MainValues& run, const ModelTables& m) {
    const std::int32_t numnp = RUNCTL.NUMNP;
    std::vector<bool> seen(static_cast<std::size_t>(numnp) + 1, false);
    RUNCTL.NFLOW = 0;
    RUNCTL.NTEMP = 0;
    for (std::int32_t k = 1; k <= numnp; ++k) {
        solverdeck::NodeRec rec;
        read_deck(rec, k);
        check_deck_value(Record::NODE_REC, k, "N", rec.N, 1, numnp);
        check_once(seen, Record::NODE_REC, k, "N", rec.N);
        check_time_function(run, Record::NODE_REC, k, "IDF", rec.IDF);
        const std::int32_t n = rec.N;
        m.ID(n) = rec.ID;
        m.IDF(n) = rec.IDF;
        m.X(n) = rec.X;
        m.Y(n) = rec.Y;
        m.Z(n) = rec.Z;
        m.T(n) = rec.T;
        m.CF(n) = rec.CF;
        if (rec.IDF > 0) {
            if (rec.ID == 0) ++RUNCTL.NFLOW;
            if (rec.ID == 1) ++RUNCTL.NTEMP;
        }
    }
}

void read_elements(const MainValues& run, const ModelTables& m) {
    const std::int32_t ncont = RUNCTL.NCONT;
    std::vector<bool> seen(static_cast<std::size_t>(ncont) + 1, false);
    RUNCTL.MBAND = 0;
    RUNCTL.NHEAT = 0;
    for (std::int32_t k = 1; k <= ncont; ++k) {
        solverdeck::ElementRec rec;
        read_deck(rec, k);
        check_deck_value(Record::ELEMENT_REC, k, "|M|", std::llabs(static_cast<std::int64_t>(rec.M)), 1, ncont);
        const std::int32_t number = std::abs(rec.M);
        check_once(seen, Record::ELEMENT_REC, k, "|M|", number);
        const bool active = rec.M > 0;
        static constexpr std::string_view kSlotNames[8] = {"I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8"};
        for (int slot = 0; slot < 8; ++slot) {
            check_deck_value(Record::ELEMENT_REC, k, kSlotNames[slot], rec.I[slot], 0, RUNCTL.NUMNP);
        }
        // An active element without a material gets no matrices and writes
        // 0.0 as its temperature; only its heat generation would look its
        // material's window up.
        check_deck_value(Record::ELEMENT_REC, k, "MATNO", rec.MATNO, 0, RUNCTL.NMAT);
        check_time_function(run, Record::ELEMENT_REC, k, "IDH", rec.IDH);
        if (active && rec.MATNO == 0 && rec.IDH > 0) {
            deck_fault(Record::ELEMENT_REC, k, "MATNO=0 WITH HEAT GENERATION IDH=" + std::to_string(rec.IDH));
        }
        if (active && !slots_fit_a_shape(rec.I)) {
            deck_fault(Record::ELEMENT_REC, k, "EMPTY SLOTS OTHER THAN 4 AND 8");
        }
        for (int slot = 0; slot < 8; ++slot) m.IX(slot + 1, number) = rec.I[slot];
        m.IX(material_row(m.IX), number) = rec.MATNO;
        m.IH(number) = rec.IDH;
        m.ICVB(number) = rec.ICVB;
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

void read_boundary_faces(const MainValues& run, const ModelTables& m) {
    if (RUNCTL.NCONV <= 0) return;
    solverdeck::CvbsComment comment;
    read_deck(comment);
    for (std::int32_t r = 1; r <= RUNCTL.NCONV; ++r) {
        solverdeck::CvbsRow rec;
        read_deck(rec, r);
        check_deck_number(Record::CVBS_ROW, r, "ELEMENT", rec.CVBS[0], 1, RUNCTL.NCONT);
        check_deck_number(Record::CVBS_ROW, r, "FACE", rec.CVBS[1], 1, 6);
        // The function numbers are reals in the row, range-checked as such.
        check_deck_number(Record::CVBS_ROW, r, "FUNCTION A", rec.CVBS[3], 0, run.NTIMF);
        check_deck_number(Record::CVBS_ROW, r, "FUNCTION B", rec.CVBS[4], 0, run.NTIMF);
        check_table_rows(Record::CVBS_ROW, r, "FUNCTION A", static_cast<std::int64_t>(rec.CVBS[3]), ZeroLooksUp::Yes);
        check_table_rows(Record::CVBS_ROW, r, "FUNCTION B", static_cast<std::int64_t>(rec.CVBS[4]), ZeroLooksUp::Yes);
        for (int v = 1; v <= CVBS_VALUES; ++v) m.CVBS(v, r) = rec.CVBS[static_cast<std::size_t>(v - 1)];
    }
}

}  // namespace

void DATIN(const MainValues& run, const ModelTables& m) {
    read_nodes(run, m);
    if (RUNCTL.IRENUM == 1) read_renumbering(m);
    read_elements(run, m);
    read_materials(run, m);
    if (RUNCTL.NPSET > 0) read_fluid_sets(m);
    read_function_tables(run, m);
    // A material's temperature function needs a table it can be looked up in.
    CHECK_TEMPERATURE_TABLE(RUNCTL.NMAT, m.MATFN, m.TFUN, RUNCTL.NTFROWS);
    for (std::int32_t n = 1; n <= RUNCTL.NUMNP; ++n) m.JNP(n) = n;
    if (RUNCTL.NPIPE > 0) read_pipes(run, m);
    // Reported once the pipes have widened it: the band the matrices get.
    report_bandwidth();
    read_boundary_faces(run, m);
}

}  // namespace zolt::edition3d
