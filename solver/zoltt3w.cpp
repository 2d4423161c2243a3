// The 3D solver's main program ZOLTT3W: the solver's road (run.h) with the
// 3D edition's own steps, its model and boundary controls, their
// corrections, its element layout, DATIN and SOLVE.
#include "solver/zoltt3w.h"

#include <limits>

#include "solver/core/element_matrices.h"
#include "solver/datin.h"
#include "solver/deck_format.h"
#include "solver/deck_reader.h"
#include "solver/run.h"
#include "solver/solve.h"
#include "solver/status_files.h"

namespace zolt::edition3d {

namespace {

using solverdeck::Record;

}  // namespace

void read_control_records(MainValues& run) {
    solverdeck::ModelCtl model;
    read_deck(model);
    check_deck_value(Record::MODEL_CTL, 0, "NUMNP", model.NUMNP, 0, MAX_NUMBER);
    check_deck_value(Record::MODEL_CTL, 0, "NCONT", model.NCONT, 0, MAX_NUMBER);
    SWITCHES.INCORE = model.INCORE;
    RUNCTL.NUMNP = model.NUMNP;
    RUNCTL.NCONT = model.NCONT;
    RUNCTL.IRENUM = model.IRENUM;
    run.IBATCH = model.IBATCH;
    RUNCTL.IELTEMP = model.IELTEMP;

    read_step_controls();
    read_pipe_controls(run);

    solverdeck::BoundCtl bound;
    read_deck(bound);
    check_deck_held(Record::BOUND_CTL, "NMAT", bound.NMAT, run.deck_values);
    check_deck_value(Record::BOUND_CTL, 0, "NumCVBS", bound.NumCVBS, 0, MAX_NCONV);
    RUNCTL.NMAT = bound.NMAT;
    RUNCTL.NCONV = bound.NumCVBS;

    read_table_controls(run);
}

void correct_control_values(MainValues& run) {
    if (run.MAXNODP < 1) run.MAXNODP = 1;
    if (RUNCTL.NTFROWS < 1) RUNCTL.NTFROWS = 1;
    // No rows for temperature functions the deck does not have: it carries
    // none, and the table keeps the one row it always has.
    if (run.NTEMF < 1) RUNCTL.NTFROWS = 1;
    if (SWITCHES.ISCHEME == 1) RUNCTL.NREFORM = 1;
    if (RUNCTL.NREFORM < 1) RUNCTL.NREFORM = 1;
    if (RUNCTL.NPIPE < 1) RUNCTL.IPIPOUT = 0;
}

void ZOLTT3W(const Edition& edition, Capacity capacity) {
    run_road(edition, capacity,
             {.read_control_records = read_control_records,
              .correct_control_values = correct_control_values,
              .layout = ELEMENT_LAYOUT,
              .DATIN = DATIN,
              .SOLVE = SOLVE});
}

}  // namespace zolt::edition3d
