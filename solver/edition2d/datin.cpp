// The 2D model reader DATIN: nodes with the x offset, the renumbering list,
// elements (turned counter-clockwise) with the bandwidth, materials, fluid
// sets, the two function tables, the pipes and the boundary node chains, in
// deck order, one read per record.  The records both decks share are read by
// the shared steps of the model reader; every number that indexes a table is
// checked before anything is stored under it, and every pipe and chain
// segment widens the band, so that the band matrices hold every coupling.
#include "solver/edition2d/datin.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "solver/core/element_errors.h"
#include "solver/core/property_tables.h"
#include "solver/deck_format.h"
#include "solver/edition2d/axis_rule.h"
#include "solver/deck_reader.h"
#include "solver/model_input.h"
#include "solver/run_data.h"

namespace zolt::edition2d {

namespace {

using solverdeck::Record;

// Boundary node chains: type, functions, node count, multipliers and the
// nodes in boundary order.  The chains look the time table up on every pass
// whatever their function numbers, so a deck with chains needs its rows; the
// ambient temperature's function is looked up only by a convection or
// radiation chain, so a heat-flux chain's IDFNT is not checked.
void read_chains(const MainValues& run, const ModelTables& m) {
    for (std::int32_t c = 1; c <= RUNCTL.NCONV; ++c) {
        solverdeck::ChainRec rec;
        read_deck(rec, c);
        check_time_function(run, Record::CHAIN_REC, c, "IDFNC", rec.IDFNC, ZeroLooksUp::Yes);
        if (rec.IDC != 0) check_time_function(run, Record::CHAIN_REC, c, "IDFNT", rec.IDFNT, ZeroLooksUp::Yes);
        check_deck_value(Record::CHAIN_REC, c, "NODC", rec.NODC, 0, run.MAXNODC);
        check_single_values(rec, c);
        m.IDC(c) = rec.IDC;
        m.IDFNC(c) = rec.IDFNC;
        m.IDFNT(c) = rec.IDFNT;
        m.NODC(c) = rec.NODC;
        m.FMC(c) = rec.FMC;
        m.FMT(c) = rec.FMT;
        solverdeck::ChainNodes list{m.NODEC.column(c).subspan(0, static_cast<std::size_t>(rec.NODC))};
        read_deck(list, c);
        for (std::int32_t j = 1; j <= rec.NODC; ++j) {
            check_deck_value(Record::CHAIN_NODES, c, "NODEC", m.NODEC(j, c), 1, RUNCTL.NUMNP);
            if (j >= 2) widen_band_over_segment(m.NODEC(j, c), m.NODEC(j - 1, c));
        }
    }
}

// A node whose radius lies below 0, and the record that gave it.
struct NodeOfRecord {
    std::int32_t record;
    std::int32_t n;
};

// The radii below 0 of an axisymmetric model, in record order, once every
// node is read: one below the axis by more than rounding noise ends the run
// at its record; the others lie on the axis, and their radius is taken as 0,
// so that the model runs exactly as with its axis nodes at x = 0.
void check_radii(const ModelTables& m, const ModelExtent& extent, const std::vector<NodeOfRecord>& below_zero) {
    const double size = extent.size();
    for (const NodeOfRecord& node : below_zero) {
        if (below_axis(m.X(node.n), size)) {
            deck_fault(Record::NODE_REC_2D, node.record,
                       "X+XOFF=" + shown_deck_number(m.X(node.n)) + " BELOW 0 WITH IPLANE=0");
        }
        m.X(node.n) = 0.0;
    }
}

}  // namespace

double element_area(const std::array<std::int32_t, 4>& slots, const platform::View1<double>& X,
                    const platform::View1<double>& Y) {
    const double x1 = X(slots[0]), x2 = X(slots[1]), x3 = X(slots[2]);
    const double y1 = Y(slots[0]), y2 = Y(slots[1]), y3 = Y(slots[2]);
    if (slots[3] == 0) return 0.5 * ((y2 - y3) * (x1 - x3) - (x2 - x3) * (y1 - y3));
    const double x4 = X(slots[3]), y4 = Y(slots[3]);
    return 0.5 * (x1 * (y2 - y4) + x2 * (y3 - y1) + x3 * (y4 - y2) + x4 * (y1 - y3));
}

void orient_element(std::int32_t M, std::array<std::int32_t, 4>& slots, const platform::View1<double>& X,
                    const platform::View1<double>& Y) {
    if (element_area(slots, X, Y) > 0.0) return;
    // Reverse the direction the nodes are visited in: slots 2 and 4 of a
    // quadrilateral, slots 2 and 3 of a triangle, change places.
    const std::array<std::int32_t, 4> NPTEMP = slots;
    if (slots[3] != 0) {
        slots = {NPTEMP[0], NPTEMP[3], NPTEMP[2], NPTEMP[1]};
    } else {
        slots = {NPTEMP[0], NPTEMP[2], NPTEMP[1], 0};
    }
    if (element_area(slots, X, Y) <= 0.0) NEGATIVE_VOLUME_STOP(M);
}

void DATIN(const MainValues& run, const ModelTables& m) {
    // X is moved by XOFF; in an axisymmetric model it is then a radius, and
    // a node below the axis would give its elements negative volumes.  The
    // radii below 0 are judged once the model's size is known.
    std::int32_t record = 0;
    ModelExtent extent;
    std::vector<NodeOfRecord> below_zero;
    read_node_records<solverdeck::NodeRec2D>(run, m, [&](const solverdeck::NodeRec2D& rec, std::int32_t n) {
        ++record;
        m.X(n) = rec.X + RUNCTL.XOFF;
        if (SWITCHES.IPLANE != 0) return;
        extent.take(m.X(n), m.Y(n));
        if (m.X(n) < 0.0) below_zero.push_back({record, n});
    });
    check_radii(m, extent, below_zero);
    if (RUNCTL.IRENUM == 1) read_renumbering(m);
    read_element_records<solverdeck::ElementRec2D>(
        run, m,
        [&](solverdeck::ElementRec2D& rec, std::int32_t k) {
            // Slots 1 to 3 hold nodes; slot 4 is 0 for a triangle.
            if (rec.I[0] == 0 || rec.I[1] == 0 || rec.I[2] == 0) {
                deck_fault(Record::ELEMENT_REC_2D, k, "EMPTY SLOTS OTHER THAN 4");
            }
            orient_element(rec.M, rec.I, m.X, m.Y);
        },
        [](const solverdeck::ElementRec2D&, std::int32_t) {});
    read_materials(run, m);
    if (RUNCTL.NPSET > 0) read_fluid_sets(m);
    read_function_tables(run, m, solverdeck::tif_rows_2d(run.NTIMF, RUNCTL.NTROWS),
                         solverdeck::tfun_rows_2d(run.NTEMF, RUNCTL.NTFROWS));
    // A material's temperature function needs a table it can be looked up in.
    CHECK_TEMPERATURE_TABLE(RUNCTL.NMAT, m.MATFN, m.TFUN, RUNCTL.NTFROWS);
    for (std::int32_t n = 1; n <= RUNCTL.NUMNP; ++n) m.JNP(n) = n;
    if (RUNCTL.NPIPE > 0) read_pipes(run, m, PipeCommentLine::Absent);
    if (RUNCTL.NCONV > 0) read_chains(run, m);
    // Reported once the pipes and chains have widened it: the band the
    // matrices get.
    report_bandwidth();
}

}  // namespace zolt::edition2d
