// The 2D solver's main program ZOLTT2W: the solver's road (run.h) with the
// 2D edition's own steps, its model and boundary controls (IPLANE, the
// boundary node chains), their corrections in the 2D order, its element
// layout, DATIN and SOLVE.
#include "solver/edition2d/zoltt2w.h"

#include <algorithm>
#include <limits>

#include "solver/deck_format.h"
#include "solver/deck_reader.h"
#include "solver/edition2d/datin.h"
#include "solver/edition2d/element_library.h"
#include "solver/edition2d/solve.h"
#include "solver/run.h"
#include "solver/status_files.h"

namespace zolt::edition2d {

namespace {

using solverdeck::Record;

}  // namespace

const Edition EDITION_2D = {
    "ZOT2IP.DAT",
    "C:\\ZOLT\\QV\\QVDATA\\DEBUG\\Zolt_T2.dat",
    "Zolt_T2.deb",
    " Z O L T - T2 (7.05)  Program is running - - - ",
    " ZOLTT2W:   ",
    " RATIO (DT/H) = ",
    RESULT_CHANNELS,
};

void read_control_records(MainValues& run) {
    solverdeck::ModelCtl2D model;
    read_deck(model);
    check_deck_value(Record::MODEL_CTL_2D, 0, "IPLANE", model.IPLANE, 0, 1);
    check_deck_value(Record::MODEL_CTL_2D, 0, "NUMNP", model.NUMNP, 0, MAX_NUMBER);
    check_deck_value(Record::MODEL_CTL_2D, 0, "NCONT", model.NCONT, 0, MAX_NUMBER);
    SWITCHES.IPLANE = model.IPLANE;
    RUNCTL.NUMNP = model.NUMNP;
    RUNCTL.NCONT = model.NCONT;
    RUNCTL.IRENUM = model.IRENUM;
    run.IBATCH = model.IBATCH;
    RUNCTL.IELTEMP = model.IELTEMP;

    read_step_controls();
    read_pipe_controls(run);

    solverdeck::BoundCtl2D bound;
    read_deck(bound);
    check_deck_held(Record::BOUND_CTL_2D, "NMAT", bound.NMAT, run.deck_values);
    check_deck_held(Record::BOUND_CTL_2D, "NCONV", bound.NCONV, run.deck_values);
    // A node count below 1 is raised to 1 by the corrections.
    check_deck_held(Record::BOUND_CTL_2D, "MAXNODC", std::max(bound.MAXNODC, 0), run.deck_values);
    RUNCTL.NMAT = bound.NMAT;
    RUNCTL.NCONV = bound.NCONV;
    run.MAXNODC = bound.MAXNODC;

    read_table_controls(run);
    // The model reader adds XOFF to every x: a value no deck the programs
    // write can hold would move the whole model out of single precision.
    check_single_range(Record::OFFSET_CTL, 0, "XOFF", RUNCTL.XOFF);
}

void correct_control_values(MainValues& run) {
    if (run.MAXNODP < 1) run.MAXNODP = 1;
    if (run.MAXNODC < 1) run.MAXNODC = 1;
    if (SWITCHES.ISCHEME == 1) RUNCTL.NREFORM = 1;
    if (RUNCTL.NREFORM < 1) RUNCTL.NREFORM = 1;
    if (RUNCTL.NPIPE < 1) RUNCTL.IPIPOUT = 0;
    if (run.NTIMF < 1) RUNCTL.NTROWS = 0;
    if (run.NTEMF < 1) RUNCTL.NTFROWS = 0;
}

void ZOLTT2W(const Edition& edition, Capacity capacity) {
    run_road(edition, capacity,
             {.read_control_records = read_control_records,
              .correct_control_values = correct_control_values,
              .layout = ELEMENT_LAYOUT,
              .DATIN = DATIN,
              .SOLVE = SOLVE});
}

}  // namespace zolt::edition2d
