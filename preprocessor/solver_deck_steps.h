// The steps of the solver-deck writer that both editions take: each writes
// a run of records of the solver deck through the solver deck's record table,
// in the order the solver reads them.  An edition's writer is the sequence of
// these steps with its own node, element, control and group-9.3 records
// between them.  Element numbers, the check-node list's input and the history
// lists keep the input numbers; node numbers go through JNT when the
// renumbering was accepted.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "preprocessor/debug.h"
#include "preprocessor/deck_passes.h"
#include "solver/deck_format.h"

namespace kurvo {

// A node number as the solver deck carries it: JNT(n) when the renumbering
// was accepted, else n; numbers below 1 (an empty slot) stay as they are.
struct SolverNumbering {
    bool renumbered = false;
    platform::View1<std::int32_t> JNT;
    std::int32_t operator()(std::int32_t node) const { return renumbered && node >= 1 ? JNT(node) : node; }
};

// STEP_CTL (NSTEP + 1), ITER_CTL, the ranges and the check-node list in the
// solver's numbering.
void write_run_control(int unit, const DeckHead& head, const SolverNumbering& number);

// PIPE_CTL.
void write_pipe_control(int unit, const DeckPassState& deck);

// TIME_CTL, OFFSET_CTL (always 0.0: the offset is in the coordinates), the
// output times and the history lists.
void write_times_and_lists(int unit, const ModelTables& tables, const DeckPassState& deck);

// The input node whose new number is n, for n = 1..numnp (entry 0 unused).
std::vector<std::int32_t> input_nodes(const ModelTables& tables, int numnp, bool renumbered);

// JNT_REC when the renumbering was accepted.
void write_new_numbers(int unit, const ModelTables& tables, int numnp, bool renumbered);

// The node records of the edition's form (checkpoint 20.01 first): record n
// holds the input node whose new number is n; then JNT_REC when the
// renumbering was accepted (checkpoint 20.02 first).
template <class NodeRecord>
void write_nodes(int unit, const ModelTables& t, int numnp, bool renumbered) {
    WDEBUG(20.01f, 2);
    const std::vector<std::int32_t> input_node = input_nodes(t, numnp, renumbered);
    for (int number = 1; number <= numnp; ++number) {
        const int k = input_node[static_cast<std::size_t>(number)];
        NodeRecord rec{};
        rec.N = number;
        rec.ID = t.ID(k);
        rec.IDF = t.IDF(k);
        rec.X = t.X(k);
        rec.Y = t.Y(k);
        if constexpr (requires { rec.Z; }) rec.Z = t.Z(k);
        rec.T = t.T(k);
        rec.CF = t.CF(k);
        solverdeck::write_deck_record(unit, rec);
    }
    WDEBUG(20.02f, 2);
    write_new_numbers(unit, t, numnp, renumbered);
}

// The element records of the edition's form for slots 1..ncont (checkpoint
// 20.03 first): an active element with its node slots in the solver's
// numbering, its material, its heat-generation function (and in 3D its row of
// convection faces); any other minus its number and zeros.  Then ELTYPE.DAT.
template <class ElementRecord>
void write_elements(int unit, const ModelTables& t, int ncont, const SolverNumbering& number) {
    WDEBUG(20.03f, 2);
    for (int element = 1; element <= ncont; ++element) {
        ElementRecord rec{};
        if (t.IELTYP(element) >= 1) {
            rec.M = element;
            for (std::size_t slot = 0; slot < rec.I.size(); ++slot)
                rec.I[slot] = number(t.IELEM(static_cast<int>(slot) + 1, element));
            rec.MATNO = t.IELEM(9, element);
            rec.IDH = t.IELEM(10, element);
            if constexpr (requires { rec.ICVB; }) rec.ICVB = t.ICVB(element);
        } else {
            rec.M = -element;
        }
        solverdeck::write_deck_record(unit, rec);
    }
    write_element_types(t, ncont);
}

// MATERIAL_REC for materials 1..NMAT.
void write_materials(int unit, const ModelTables& tables, int nmat);

// The time-function and temperature-function rows.
void write_time_function_rows(int unit, const ModelTables& tables, int rows, int ntimf);
void write_temperature_function_rows(int unit, const ModelTables& tables, int rows, int ntemf);

// The material and fluid-set properties: MATERIAL_REC for materials 1..NMAT
// (checkpoint 20.04 first), FLUID_REC of the edition's form for sets
// 1..NPSET (20.05), `tif_rows` TIF rows (20.06) and `tfun_rows` TFUN rows
// (20.07).
template <class FluidRecord>
void write_properties(int unit, const ModelTables& t, const DeckPassState& d, int tif_rows, int tfun_rows) {
    WDEBUG(20.04f, 2);
    write_materials(unit, t, d.NMAT);
    WDEBUG(20.05f, 2);
    for (int j = 1; j <= d.NPSET; ++j)
        solverdeck::write_deck_record(unit, FluidRecord{.J = j, .FVOL = t.FVOL(j), .SPHL = t.SPHL(j),
                                                        .ROL = t.ROL(j), .HCL = t.HCL(j), .DOL = t.DOL(j),
                                                        .PRL = t.PRL(j)});
    WDEBUG(20.06f, 2);
    write_time_function_rows(unit, t, tif_rows, d.NTIMF);
    WDEBUG(20.07f, 2);
    write_temperature_function_rows(unit, t, tfun_rows, d.NTEMF);
}

// Checkpoint 20.08, then each pipe's record and its wall nodes in the
// solver's numbering, the 3D deck with the pipe's comment line before its
// record.
void write_pipes(int unit, const ModelTables& tables, const DeckPassState& deck, const SolverNumbering& number,
                 bool with_comment);

// DT_REC for each time-step value of card 3.2.2-1.
void write_time_steps(int unit, const ModelTables& tables, int ndtv);

}  // namespace kurvo
