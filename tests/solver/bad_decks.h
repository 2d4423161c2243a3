// Bad decks both editions refuse alike: faults of the records the two decks
// share (run control, lists, node codes and numbers, element numbers and
// materials, materials, fluid sets, function tables, pipes, reals beyond
// single precision), each with the line its error stop writes, and models
// of values within single precision whose results would not be numbers.  A
// table is built for an edition's small test model, whose node and element
// counts appear in the messages.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/solver/deck_builder.h"

namespace decktest {

template <class Deck>
struct BadDeckCase {
    const char* name;
    std::function<void(Deck&)> spoil;
    std::string message;  // expected in MESSAGE.INP
};
template <class Deck>
void PrintTo(const BadDeckCase<Deck>& c, std::ostream* os) { *os << c.name; }

// The largest and the smallest magnitude above 0 that single precision
// holds, the ends of what the input reader passes on.
inline constexpr double kSingleMax = std::numeric_limits<float>::max();
inline constexpr double kSingleTiny = std::numeric_limits<float>::denorm_min();

// Every coordinate of the model times `factor`.
template <class Deck>
void stretch(Deck& d, double factor) {
    for (auto& node : d.nodes) {
        node.X *= factor;
        node.Y *= factor;
        if constexpr (requires { node.Z; }) node.Z *= factor;
    }
}

// A pipe along held nodes 1 and 2, of values within single precision whose
// fluid march overflows: a fluid that takes up almost no heat (ROL x SPHL x
// FVOL of 2.8E-135) on a segment some 1E+30 long; the pipe's wall nodes
// report its fluid temperatures (IPIPOUT 1) at output times.
template <class Deck>
void overflowing_pipe(Deck& d) {
    add_pipe(d, {1, 2});
    d.tif_rows = {{0.0, kSingleMax}, {100.0, kSingleMax}};
    d.fluids[0] = {.J = 1, .FVOL = kSingleTiny, .SPHL = kSingleTiny, .ROL = kSingleTiny, .HCL = kSingleMax,
                   .DOL = kSingleMax, .PRL = 1.0};
    d.pipes[0].rec.IDFNP = 1;
    d.pipes[0].rec.FMP = kSingleMax;
    d.pipe_ctl.IPIPOUT = 1;
    for (std::size_t k = 0; k < 2; ++k) {
        d.nodes[k].ID = 1;
        d.nodes[k].IDF = 1;
    }
    stretch(d, 1.0e30);
    d.step.NSTEP = 5;
    d.times = {0.5, 0.75};
    d.complete();
}

// Element 1 generates heat and is listed in THSTR.DAT, and the clock stands
// still: a first step of the largest single-precision value, then steps of
// 1E-30, which the time adds up to no change.  The power density since the
// last history record is then energy over an interval of 0.
template <class Deck>
void history_over_a_standing_clock(Deck& d) {
    with_time_table(d);
    d.elements[0].IDH = 1;
    d.materials[0].HLAT = {-1.0e30, 1.0e30, 1.0};
    d.history_elements = {1};
    d.step.NSTEP = 4;
    d.time.IDT = 1;
    d.time.DT = kSingleMax;
    d.dts = {1.0e-30, 1.0e-30, 1.0e-30};
    d.complete();
}

template <class Deck>
std::vector<BadDeckCase<Deck>> shared_bad_decks(const Deck& base) {
    const std::int32_t numnp = static_cast<std::int32_t>(base.nodes.size());
    const std::int32_t ncont = static_cast<std::int32_t>(base.elements.size());
    const std::string nodes = "1.." + std::to_string(numnp);
    const std::string beyond = std::to_string(numnp + 1);
    const std::string elements = "1.." + std::to_string(ncont);
    const std::string deck = Deck::Edition::deck;
    return {
        // Run control and lists.
        {"NegativeNodeCount", [](Deck& d) { d.model.NUMNP = -1; }, deck + " MODEL_CTL: NUMNP=-1 NOT IN 0..99990"},
        {"TooManyNodes", [](Deck& d) { d.model.NUMNP = 99991; }, "MODEL_CTL: NUMNP=99991 NOT IN 0..99990"},
        {"NegativeElementCount", [](Deck& d) { d.model.NCONT = -3; }, "MODEL_CTL: NCONT=-3 NOT IN 0..99990"},
        {"NoSteps", [](Deck& d) { d.step.NSTEP = 0; }, "STEP_CTL: NSTEP=0 NOT IN 1..2147483647"},
        {"RelaxationZero", [](Deck& d) { d.iter.RELAX = 0.0; }, "ITER_CTL: RELAX=0 NOT ABOVE 0 AND BELOW 2"},
        {"RelaxationFarBelowZero", [](Deck& d) { d.iter.RELAX = -1.0e9; },
         "ITER_CTL: RELAX=-1E+09 NOT ABOVE 0 AND BELOW 2"},
        {"RelaxationTwo", [](Deck& d) { d.iter.RELAX = 2.0; }, "ITER_CTL: RELAX=2 NOT ABOVE 0 AND BELOW 2"},
        {"SchemeTwo", [](Deck& d) { d.time.ISCHEME = 2; }, "TIME_CTL: ISCHEME=2 NOT IN 0..1"},
        {"SchemeNegative", [](Deck& d) { d.time.ISCHEME = -1; }, "TIME_CTL: ISCHEME=-1 NOT IN 0..1"},
        {"TooManyRanges",
         [](Deck& d) {
             d.iter.IRANGE = 1;
             d.ranges.assign(101, {.FROM = 1, .TO = 2});
             d.complete();
         },
         "RANGE_LIST: NRANGE=101 NOT IN 1..100"},
        {"TooManyCheckNodes",
         [](Deck& d) {
             d.iter.INODCK = 1;
             d.check_nodes.assign(1001, 1);
             d.complete();
         },
         "NODE_CHECK_LIST: NLRNODE=1001 NOT IN 1..1000"},
        {"CheckNodeOutside",
         [numnp](Deck& d) {
             d.iter.INODCK = 1;
             d.check_nodes = {1, numnp + 1};
             d.complete();
         },
         "NODE_CHECK_LIST 2: LRNODE=" + beyond + " NOT IN " + nodes},
        {"NegativePipeSets", [](Deck& d) { d.pipe_ctl.NPSET = -1; }, "PIPE_CTL: NPSET=-1 NOT IN"},
        {"NegativePipes", [](Deck& d) { d.pipe_ctl.NPIPE = -2; }, "PIPE_CTL: NPIPE=-2 NOT IN"},
        {"NegativePipePoints", [](Deck& d) { d.pipe_ctl.NPTS = -1; }, "PIPE_CTL: NPTS=-1 NOT IN"},
        {"NegativeMaterials", [](Deck& d) { d.bound.NMAT = -1; }, "BOUND_CTL: NMAT=-1 NOT IN"},
        {"NegativeTimeFunctions", [](Deck& d) { d.table.NTIMF = -1; }, "TABLE_CTL: NTIMF=-1 NOT IN"},
        {"NegativeTimeRows", [](Deck& d) { d.table.NTROWS = -4; }, "TABLE_CTL: NTROWS=-4 NOT IN"},
        {"NegativeTemperatureFunctions", [](Deck& d) { d.table.NTEMF = -1; }, "TABLE_CTL: NTEMF=-1 NOT IN"},
        {"TooManyOutputTimes",
         [](Deck& d) {
             d.times.assign(1001, 1.0);
             d.complete();
         },
         "OUTPUT_TIMES: NTIME=1001 NOT IN 0..1000"},
        {"NegativeHistoryCount", [](Deck& d) { d.history.N_HPM = -1; }, "HISTORY_CTL: N_HPM=-1 NOT IN 0..99990"},
        {"HistoryElementOutside",
         [ncont](Deck& d) {
             d.history_elements = {2, ncont + 1};
             d.complete();
         },
         "HISTORY_ELEMENTS 2: NHPRT=" + std::to_string(ncont + 1) + " NOT IN " + elements},
        {"HistoryNodeOutside",
         [](Deck& d) {
             d.history_nodes = {0};
             d.complete();
         },
         "HISTORY_NODES 1: NHPM=0 NOT IN " + nodes},
        // Nodes.
        {"NodeNumberOutside", [numnp](Deck& d) { d.nodes[4].N = numnp + 1; },
         "NODE_REC 5: N=" + beyond + " NOT IN " + nodes},
        {"NodeGivenTwice", [](Deck& d) { d.nodes[4].N = 2; }, "NODE_REC 5: N=2 GIVEN TWICE"},
        {"NodeHeldAsTwo", [](Deck& d) { d.nodes[4].ID = 2; }, "NODE_REC 5: ID=2 NOT IN 0..1"},
        {"NodeHeldNegative", [](Deck& d) { d.nodes[0].ID = -1; }, "NODE_REC 1: ID=-1 NOT IN 0..1"},
        {"NodeFunctionOutside", [](Deck& d) { d.nodes[0].IDF = 1; }, "NODE_REC 1: IDF=1 NOT IN 0..0"},
        {"NodeFunctionWithoutTableRows",
         [](Deck& d) {
             d.table.NTIMF = 1;
             d.nodes[3].IDF = 1;
         },
         "NODE_REC 4: IDF=1 BUT NO TIME TABLE ROWS"},
        // Reals that no deck the preprocessor writes can hold: beyond single
        // precision.  The first is a node's y written 1E+300.
        {"NodeCoordinateBeyondSinglePrecision", [](Deck& d) { d.nodes[4].Y = 1.0e300; },
         deck + " NODE_REC 5: Y=1E+300 BEYOND SINGLE PRECISION"},
        {"NodeXBeyondSinglePrecision", [](Deck& d) { d.nodes[1].X = -3.5e38; },
         "NODE_REC 2: X=-3.5E+38 BEYOND SINGLE PRECISION"},
        {"NodeTemperatureBeyondSinglePrecision", [](Deck& d) { d.nodes[0].T = 1.0e39; },
         "NODE_REC 1: T=1E+39 BEYOND SINGLE PRECISION"},
        {"NodeMultiplierBeyondSinglePrecision", [](Deck& d) { d.nodes[2].CF = -1.0e300; },
         "NODE_REC 3: CF=-1E+300 BEYOND SINGLE PRECISION"},
        {"RenumberingOutside",
         [numnp](Deck& d) {
             for (std::int32_t n = 1; n <= numnp; ++n) d.jnt.push_back(n);
             d.jnt[6] = 99;
             d.complete();
         },
         "JNT_REC: JNT(7)=99 NOT IN " + nodes},
        // Elements.
        {"ElementNumberOutside", [ncont](Deck& d) { d.elements[2].M = ncont + 1; },
         "ELEMENT_REC 3: |M|=" + std::to_string(ncont + 1) + " NOT IN " + elements},
        {"ElementNumberZero", [](Deck& d) { d.elements[2].M = 0; }, "ELEMENT_REC 3: |M|=0 NOT IN " + elements},
        {"ElementGivenTwice", [](Deck& d) { d.elements[2].M = -1; }, "ELEMENT_REC 3: |M|=1 GIVEN TWICE"},
        {"ElementNodeNegative", [](Deck& d) { d.elements[1].I[0] = -5; },
         "ELEMENT_REC 2: I1=-5 NOT IN 0.." + std::to_string(numnp)},
        {"MaterialNegative", [](Deck& d) { d.elements[0].MATNO = -1; }, "ELEMENT_REC 1: MATNO=-1 NOT IN 0..1"},
        {"MaterialOutside", [](Deck& d) { d.elements[1].MATNO = 2; }, "ELEMENT_REC 2: MATNO=2 NOT IN 0..1"},
        {"HeatFunctionOutside", [](Deck& d) { d.elements[1].IDH = 1; }, "ELEMENT_REC 2: IDH=1 NOT IN 0..0"},
        {"HeatingElementWithoutMaterial",
         [](Deck& d) {
             with_time_table(d);
             d.elements[1].IDH = 1;
             d.elements[1].MATNO = 0;
         },
         "ELEMENT_REC 2: MATNO=0 WITH HEAT GENERATION IDH=1"},
        {"HeatFunctionWithoutTableRows",
         [](Deck& d) {
             d.table.NTIMF = 2;
             d.elements[2].IDH = 2;
         },
         "ELEMENT_REC 3: IDH=2 BUT NO TIME TABLE ROWS"},
        // Materials, fluid sets, function tables and pipes.
        {"MaterialNumberOutside", [](Deck& d) { d.materials[0].M = 2; }, "MATERIAL_REC 1: M=2 NOT IN 1..1"},
        {"MaterialFunctionOutside", [](Deck& d) { d.materials[0].MATFN = 1; },
         "MATERIAL_REC 1: MATFN=1 NOT IN 0..0"},
        {"MaterialGivenTwice",
         [](Deck& d) {
             d.materials.push_back(d.materials[0]);
             d.complete();
         },
         "MATERIAL_REC 2: M=1 GIVEN TWICE"},
        {"FluidSetOutside",
         [](Deck& d) {
             add_pipe(d, {1});
             d.fluids[0].J = 2;
         },
         "FLUID_REC 1: J=2 NOT IN 1..1"},
        {"FluidSetGivenTwice",
         [](Deck& d) {
             add_pipe(d, {1, 2});
             d.fluids.push_back(d.fluids[0]);
             d.complete();
         },
         "FLUID_REC 2: J=1 GIVEN TWICE"},
        {"FluidSetWithoutFlow",
         [](Deck& d) {
             add_pipe(d, {1, 2});
             d.fluids.push_back(d.fluids[0]);
             d.fluids[1].J = 2;
             d.fluids[1].FVOL = 0.0;  // not used by the pipe, still no flow
             d.complete();
         },
         "FLUID_REC 2: FLOW RATE FVOL IS 0"},
        {"ConductivityBeyondSinglePrecision", [](Deck& d) { d.materials[0].XCON = 1.0e300; },
         "|XCON=1E+300 BEYOND SINGLE PRECISION"},
        {"DensityBeyondSinglePrecision", [](Deck& d) { d.materials[0].RO = 1.0e300; },
         "MATERIAL_REC 1: RO=1E+300 BEYOND SINGLE PRECISION"},
        {"LatentHeatBeyondSinglePrecision", [](Deck& d) { d.materials[0].HLAT[2] = -4.0e38; },
         "|HLAT(3)=-4E+38 BEYOND SINGLE PRECISION"},
        {"FilmCoefficientBeyondSinglePrecision",
         [](Deck& d) {
             add_pipe(d, {1, 2});
             d.fluids[0].HCL = 1.0e300;
         },
         "FLUID_REC 1: HCL=1E+300 BEYOND SINGLE PRECISION"},
        {"TimeFunctionValueBeyondSinglePrecision",
         [](Deck& d) {
             with_time_table(d);
             d.tif_rows[1][1] = 1.0e300;
         },
         "TIF_ROW 2: VALUE 2=1E+300 BEYOND SINGLE PRECISION"},
        {"TimeOfTheTableBeyondSinglePrecision",
         [](Deck& d) {
             with_time_table(d);
             d.tif_rows[1][0] = 1.0e300;
         },
         "TIF_ROW 2: VALUE 1=1E+300 BEYOND SINGLE PRECISION"},
        {"TemperatureFunctionBeyondSinglePrecision",
         [](Deck& d) {
             d.table.NTEMF = 1;
             d.tfun_rows = {{0.0, 1.0, 1.0}, {10.0, 1.0, 1.0e300}};
             d.complete();
         },
         "|VALUE 3=1E+300 BEYOND SINGLE PRECISION"},
        {"InletMultiplierBeyondSinglePrecision",
         [](Deck& d) {
             add_pipe(d, {1, 2});
             d.pipes[0].rec.FMP = 1.0e300;
         },
         "PIPE_REC 1: FMP=1E+300 BEYOND SINGLE PRECISION"},
        {"InitialTimeStepBeyondSinglePrecision", [](Deck& d) { d.time.DT = 1.0e300; },
         "TIME_CTL: DT=1E+300 BEYOND SINGLE PRECISION"},
        {"TimeStepRecordBeyondSinglePrecision",
         [](Deck& d) {
             d.step.NSTEP = 5;
             d.time.IDT = 1;
             d.dts = {0.25, 1.0e300};
         },
         "DT_REC 2: DT=1E+300 BEYOND SINGLE PRECISION"},
        // Values within single precision whose results would not be numbers
        // end the run before such a result reaches its file.
        {"PipeFluidTemperatureOverflows", [](Deck& d) { overflowing_pipe(d); },
         " RESULT NOT FINITE AT TIME 0.5, DISPLT.DAT NODE 2 "},
        {"PowerDensityOverAStandingClock", [](Deck& d) { history_over_a_standing_clock(d); },
         " RESULT NOT FINITE AT TIME 3.4028E+38, THSTR.DAT ELEMENT 1 "},
        {"TimeTableGoesBack",
         [](Deck& d) {
             with_time_table(d);
             d.tif_rows = {{0.0, 1.0}, {10.0, 2.0}, {5.0, 3.0}};
             d.complete();
         },
         "TIF_ROW 3: TIME=5 BELOW ROW 2'S TIME=10"},
        {"PipeFluidSetOutside",
         [](Deck& d) {
             add_pipe(d, {1});
             d.pipes[0].rec.MATP = 0;
         },
         "PIPE_REC 1: MATP=0 NOT IN 1..1"},
        {"PipeFunctionOutside",
         [](Deck& d) {
             add_pipe(d, {1});
             d.pipes[0].rec.IDFNP = 3;
         },
         "PIPE_REC 1: IDFNP=3 NOT IN 0..1"},
        {"PipeLongerThanMaxnodp",
         [](Deck& d) {
             add_pipe(d, {1, 2, 3});
             d.pipe_ctl.MAXNODP = 2;
         },
         "PIPE_REC 1: NODP=3 NOT IN 0..2"},
        {"WallNodeOutside", [](Deck& d) { add_pipe(d, {1, 0}); }, "PIPE_GROUP 1: NODEP=0 NOT IN " + nodes},
        {"MorePipePointsThanNpts",
         [](Deck& d) {
             add_pipe(d, {1, 2, 3});
             d.pipe_ctl.NPTS = 2;
         },
         "PIPE_GROUP 1: MORE WALL NODES THAN NPTS=2"},
        {"PipeFluidWithoutDensity",
         [](Deck& d) {
             add_pipe(d, {1, 2});
             d.fluids[0].ROL = 0.0;
         },
         "PIPE_REC 1: FLUID SET 1 HAS ROL=0, NO HEAT FLOW"},
        {"PipeFluidWithoutSpecificHeat",
         [](Deck& d) {
             add_pipe(d, {1, 2});
             d.fluids[0].SPHL = 0.0;
         },
         "PIPE_REC 1: FLUID SET 1 HAS SPHL=0, NO HEAT FLOW"},
        {"PipeWithoutTableRows",
         [](Deck& d) {
             add_pipe(d, {1, 2});
             d.tif_rows.clear();  // the inlet is looked up even as function 0
             d.complete();
         },
         "PIPE_REC 1: IDFNP=0 BUT NO TIME TABLE ROWS"},
        // Counts beyond the values the deck holds, refused at their record
        // before any table is sized from them.
        {"PipeSlotsBeyondTheDeck",
         [](Deck& d) {
             add_pipe(d, {1});
             d.pipes.push_back(d.pipes[0]);
             d.complete();
             d.pipe_ctl.MAXNODP = 2000000000;
         },
         "|MAXNODP=2000000000 ABOVE THE "},
        // The title holds no values: a repeat count at its end lifts nothing.
        {"PipeSlotsBeyondTheDeckTitleRepeat",
         [](Deck& d) {
             add_pipe(d, {1});
             d.title += " 2000000000*1";
             d.pipe_ctl.MAXNODP = 2000000000;
         },
         "|MAXNODP=2000000000 ABOVE THE "},
        {"PipePointsBeyondTheDeck", [](Deck& d) { d.pipe_ctl.NPTS = 100000000; }, "|NPTS=100000000 ABOVE THE "},
        {"PipesBeyondTheDeck", [](Deck& d) { d.pipe_ctl.NPIPE = 100000000; }, "|NPIPE=100000000 ABOVE THE "},
        {"FluidSetsBeyondTheDeck", [](Deck& d) { d.pipe_ctl.NPSET = 100000000; }, "|NPSET=100000000 ABOVE THE "},
        {"MaterialsBeyondTheDeck", [](Deck& d) { d.bound.NMAT = 100000000; }, "|NMAT=100000000 ABOVE THE "},
        {"TimeRowsBeyondTheDeck",
         [](Deck& d) {
             with_time_table(d);
             d.table.NTROWS = 50000000;
         },
         "|NTROWS=50000000 ROWS OF 2 ABOVE THE "},
        {"TemperatureRowsBeyondTheDeck",
         [](Deck& d) {
             d.table.NTEMF = 1;
             d.tfun_rows = {{0.0, 1.0, 1.0}, {10.0, 1.0, 1.0}};
             d.complete();
             d.table.NTFROWS = 50000000;
         },
         "|NTFROWS=50000000 ROWS OF 3 ABOVE THE "},
        {"TemperatureFunctionsBeyondTheDeck",
         [](Deck& d) {
             d.table.NTEMF = 1;
             d.tfun_rows = {{0.0, 1.0, 1.0}, {10.0, 1.0, 1.0}};
             d.complete();
             d.table.NTEMF = 1000000000;
         },
         "|NTFROWS=2 ROWS OF 2000000001 ABOVE THE "},
        {"TemperatureRowsNegative", [](Deck& d) { d.table.NTFROWS = -1; }, "TABLE_CTL: NTFROWS=-1 NOT IN"},
        // A renumbering that names a solver node twice leaves another unnamed.
        {"RenumberingGivenTwice",
         [numnp](Deck& d) {
             for (std::int32_t n = 1; n <= numnp; ++n) d.jnt.push_back(n);
             d.jnt[6] = 6;
             d.complete();
         },
         "JNT_REC: JNT(7)=6 GIVEN TWICE"},
        // Time steps that hold the clock or run it back.
        {"InitialTimeStepZero", [](Deck& d) { d.time.DT = 0.0; }, "TIME_CTL: DT=0 NOT ABOVE 0"},
        {"InitialTimeStepNegative", [](Deck& d) { d.time.DT = -0.25; }, "TIME_CTL: DT=-0.25 NOT ABOVE 0"},
        {"TimeStepRecordNegative",
         [](Deck& d) {
             d.step.NSTEP = 5;
             d.time.IDT = 1;
             d.dts = {0.25, -0.5, 0.25};
         },
         "DT_REC 2: DT=-0.5 NOT ABOVE 0"},
        {"TimeStepRecordZero",
         [](Deck& d) {
             d.step.NSTEP = 5;
             d.time.IDT = 1;
             d.dts = {0.0};
         },
         "DT_REC 1: DT=0 NOT ABOVE 0"},
        {"TimeStepRecordOfEveryHundredthStep",
         [](Deck& d) {
             d.step.NSTEP = 150;
             d.time.IDT = -1;
             d.dts = {-1.0};
         },
         "DT_REC 1: DT=-1 NOT ABOVE 0"},
    };
}

}  // namespace decktest
