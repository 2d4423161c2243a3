// The model reader DATIN: nodes, the renumbering list, elements with the
// bandwidth, materials, fluid sets, the two function tables, the pipes and
// the boundary-face rows, in deck order, one read per record.  Every number
// that indexes a table is checked before anything is stored under it, every
// value a load later divides by or looks up is checked here, and every real
// of the model lies within single precision, so that a bad deck stops before
// the first step with a line naming its record.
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
        check_single_values(rec, r);
        for (int v = 1; v <= CVBS_VALUES; ++v) m.CVBS(v, r) = rec.CVBS[static_cast<std::size_t>(v - 1)];
    }
}

}  // namespace

void DATIN(const MainValues& run, const ModelTables& m) {
    read_node_records<solverdeck::NodeRec>(run, m,
                                           [&](const solverdeck::NodeRec& rec, std::int32_t n) { m.Z(n) = rec.Z; });
    if (RUNCTL.IRENUM == 1) read_renumbering(m);
    read_element_records<solverdeck::ElementRec>(
        run, m,
        [](const solverdeck::ElementRec& rec, std::int32_t k) {
            if (!slots_fit_a_shape(rec.I)) deck_fault(Record::ELEMENT_REC, k, "EMPTY SLOTS OTHER THAN 4 AND 8");
        },
        [&](const solverdeck::ElementRec& rec, std::int32_t number) { m.ICVB(number) = rec.ICVB; });
    read_materials(run, m);
    if (RUNCTL.NPSET > 0) read_fluid_sets(m);
    read_function_tables(run, m, solverdeck::tif_rows(RUNCTL.NTROWS),
                         solverdeck::tfun_rows(run.NTEMF, RUNCTL.NTFROWS));
    // A material's temperature function needs a table it can be looked up in.
    CHECK_TEMPERATURE_TABLE(RUNCTL.NMAT, m.MATFN, m.TFUN, RUNCTL.NTFROWS);
    for (std::int32_t n = 1; n <= RUNCTL.NUMNP; ++n) m.JNP(n) = n;
    if (RUNCTL.NPIPE > 0) read_pipes(run, m, PipeCommentLine::Present);
    // Reported once the pipes have widened it: the band the matrices get.
    report_bandwidth();
    read_boundary_faces(run, m);
}

}  // namespace zolt::edition3d
