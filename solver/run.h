// The solver's road as named steps, in the order the main programs take
// them: the start of a run (trace, error file, phase-change windows, deck and
// title), the control records both editions share, the result files and
// output lists, the work arrays around the model reader and the memory check,
// and the end of a run.  Each edition's main program (ZOLTT3W, the 2D
// ZOLTT2W) is a short sequence of these steps and its own records: the model
// and boundary controls, their corrections, its element layout, its model
// reader and its time loop.  Numbered checkpoints mark the steps in the trace.
#pragma once

#include <cstdint>

#include "solver/core/model_tables.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"

namespace zolt {

// ---- Start of a run ------------------------------------------------------------------

// Installs the error hook and the memory stop, clears every block, takes the
// edition and the capacity build, opens the trace when asked for and
// ERROR.TMP (checkpoint 1).
void start_run(const Edition& edition, Capacity capacity);
// NPC and the freeze and thaw windows from ..\Phase_Change_Info.inp when it
// exists; NPC 0 otherwise.
void read_phase_change_windows();
// Opens the edition's solver deck, which must exist (checkpoint 3).
void open_deck();
// The most values the open deck can hold (MainValues::deck_values).
std::int64_t deck_value_bound();
// The deck title into TITLE, the banner and the title on the console, then
// TITLE.DAT with the in-core label.
void read_title();

// ---- Control records both editions share ----------------------------------------------

// STEP_CTL, ITER_CTL and the optional range and node-check lists.
void read_step_controls();
// PIPE_CTL.
void read_pipe_controls(MainValues& run);
// TABLE_CTL, TIME_CTL and OFFSET_CTL.
void read_table_controls(MainValues& run);
// The rows of the two function tables, as the corrections leave them: every
// value of them stands in the deck, so their rows of values cannot exceed
// the values the deck holds.
void check_function_tables_held(const MainValues& run);

// ---- Result files and output lists ----------------------------------------------------

// ..\ELTEMP.DAT and its header (checkpoint 5).
void open_eltemp_file();
// The output times and the history lists, with the result files they open.
void read_output_lists();

// ---- Work arrays -------------------------------------------------------------------------

// The plan's counts from the control records and the model reader's counts.
PlanCounts plan_counts(const MainValues& run, const ElementLayout& layout);
// IA4 and RA8 planned, allocated and viewed as the model tables (checkpoint 8).
void allocate_model_tables(const MainValues& run, const ElementLayout& layout, ModelTables& tables);
// After the model reader: NEQ, the model's couplings, IB4, the size block,
// the memory check, RC8, and the views of the lists and band storage
// (checkpoint 10).
void allocate_solution_tables(MainValues& run, const ElementLayout& layout, ModelTables& tables);
// ..\THPWD.DAT when elements generate heat.
void open_heat_report();

// ---- End of a run ----------------------------------------------------------------------

// The closing total-time line and the beeps that IBATCH asks for.
void end_signals(const MainValues& run);
// Closes the files and the trace, writes the success line and status 0, and
// ends the program.
[[noreturn]] void finish_run();

// ---- The whole road ----------------------------------------------------------------------

// The steps that are an edition's own: its control records from MODEL_CTL to
// OFFSET_CTL and their corrections, the element layout its work arrays are
// planned with, its model reader and its time loop.
struct SolverRoad {
    void (*read_control_records)(MainValues& run);
    void (*correct_control_values)(MainValues& run);
    ElementLayout layout;
    void (*DATIN)(const MainValues& run, const ModelTables& m);
    void (*SOLVE)(const MainValues& run, const ModelTables& m);
};

// One run of an edition's solver, in road order: trace and error file,
// phase-change windows, clock, deck and title (checkpoints 1-3); control
// records, corrections and the function tables against the deck (4);
// ..\ELTEMP.DAT when asked (5), and checkpoint 6 either way; the output
// lists and their result files (7); IA4 and RA8 (8), the model reader (9),
// IB4, the memory check and RC8 (10), ..\THPWD.DAT when elements generate
// heat; the time loop (11); the closing lines and beeps (12) and the end
// with status 0.  Never returns.
[[noreturn]] void run_road(const Edition& edition, Capacity capacity, const SolverRoad& road);

}  // namespace zolt
