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

// MATERIAL_REC for materials 1..NMAT.
void write_materials(int unit, const ModelTables& tables, int nmat);

// FLUID_REC (of the edition's form) for sets 1..NPSET.
template <class FluidRecord>
void write_fluid_sets(int unit, const ModelTables& t, int npset) {
    for (int j = 1; j <= npset; ++j)
        solverdeck::write_deck_record(unit, FluidRecord{.J = j, .FVOL = t.FVOL(j), .SPHL = t.SPHL(j),
                                                        .ROL = t.ROL(j), .HCL = t.HCL(j), .DOL = t.DOL(j),
                                                        .PRL = t.PRL(j)});
}

// `rows` TIF rows of NTIMF + 1 values; `rows` TFUN rows of 2 NTEMF + 1.
void write_time_function_rows(int unit, const ModelTables& tables, int rows, int ntimf);
void write_temperature_function_rows(int unit, const ModelTables& tables, int rows, int ntemf);

// Each pipe's record and its wall nodes in the solver's numbering, the 3D
// deck with the pipe's comment line before its record.
void write_pipes(int unit, const ModelTables& tables, const DeckPassState& deck, const SolverNumbering& number,
                 bool with_comment);

// DT_REC for each time-step value of card 3.2.2-1.
void write_time_steps(int unit, const ModelTables& tables, int ndtv);

}  // namespace kurvo
