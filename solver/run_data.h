// The solver's program-wide run data: the run-control record RUNCTL, the run
// switches, the iteration control ITCTL, the output lists OUTLST, the
// phase-change windows, the debug state DEBUGC, the elapsed-time CLOCK, the
// title and progress labels, the run title, the fixed channel numbers, and the
// edition parameters (file names, banner, labels) that let the 2D edition run
// the same routines.  Each block has exactly one instance that lives from the
// start of the run to its end; the main program fills them in road order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/view.h"

namespace zolt {

// ---- Fixed channels and capacities -------------------------------------------

inline constexpr int IU_ELTEMP = 3;    // ..\ELTEMP.DAT
inline constexpr int IU_DECK = 5;      // the solver deck
inline constexpr int IU_DISPLT = 8;    // ..\DISPLT.DAT
inline constexpr int IU_THSTR = 13;    // ..\THSTR.DAT
inline constexpr int IU_THDIS = 14;    // ..\THDIS.DAT
inline constexpr int IU_THPWD = 15;    // ..\THPWD.DAT
inline constexpr int IU_CONTSS = 21;   // ..\CONTSS.DAT
inline constexpr int IU_PHASE_INFO = 77;  // ..\Phase_Change_Info.out
inline constexpr int IU_PHASE = 88;    // ..\Phase_Change_Info.inp
inline constexpr int IU_LABEL = 678;   // TITLE.DAT, ZOLTTIME.DAT, Memory.Dat
inline constexpr int IU_MEMCK = 800;   // MemoryCheck.inp
inline constexpr int IU_DEBCTL = 804;  // the debug control file
inline constexpr int IU_TRACE = 888;   // the trace file
inline constexpr int IUEND = 991;      // ZOLTMS.DAT
inline constexpr int IUERR = 992;      // ERROR.TMP, then MESSAGE.INP

inline constexpr int MAX_RANGES = 100;        // SRANGE pairs
inline constexpr int MAX_CHECK_NODES = 1000;  // LRNODE
inline constexpr int NRLIST_SIZE = 100000;    // NRLIST flags by node number
inline constexpr int MAX_TIMES = 1000;        // output times
inline constexpr int MAX_HISTORY = 99990;     // NHPRT, NHPM
inline constexpr int MAX_NUMBER = 99990;      // node and element numbers (NELTP, NGRAD)
inline constexpr int MAX_NCONV = 11110;       // boundary-face rows
inline constexpr int TRACE_LINE = 126;        // TGLINE and TGG line length
inline constexpr int TRACE_BUFFER = 9;        // TGG lines

inline constexpr double PI = 3.141592653589793;

// The deck and the result files the main program opens, which CLOSE_FILES
// shuts at the end of a run (..\THPWD.DAT stays open to the program's end).
inline constexpr std::array<int, 6> RESULT_CHANNELS = {IU_ELTEMP, IU_DECK, IU_DISPLT, IU_THSTR, IU_THDIS, IU_CONTSS};

// ---- Edition parameters ----------------------------------------------------------

// What differs between the 3D and the 2D solver in the shared routines: file
// names, the console banner, trace labels and the channels CLOSE_FILES shuts.
struct Edition {
    std::string_view deck;            // solver deck in the working directory
    std::string_view debug_control;   // debug control file in the data directory
    std::string_view trace_file;      // trace file in the working directory
    std::string_view banner;          // second console line at start
    std::string_view size_label;      // label of the array-size block in the trace
    std::string_view ratio_label;     // convergence-ratio label of the trace lines
    std::span<const int> result_channels;  // channels CLOSE_FILES closes
};

// The builds: work arrays sized from the deck, or kept at fixed capacities
// (no memory check, no bandwidth lines, a size block only at trace level 11).
enum class Capacity { Sized, Fixed };
extern Capacity CAPACITY;

namespace edition3d {
extern const Edition EDITION_3D;
}  // namespace edition3d
// The edition of this run; the program entry sets it before anything else.
extern const Edition* EDITION;

// ---- RUNCTL --------------------------------------------------------------------

struct RunControl {
    double TNOW = 0.0;   // current time
    double TFRAC = 0.0;  // time-function interpolation fraction (scratch)
    double DT = 0.0;     // current time step
    double XOFF = 0.0;   // x offset: the 2D model reader adds it to every X; the 3D solver ignores it
    std::int32_t IFORM = 0;    // 1: this pass rebuilds the band matrices
    std::int32_t NUMNP = 0;    // nodes (= equations)
    std::int32_t NCONT = 0;    // elements
    std::int32_t MBAND = 0;    // half-bandwidth including the diagonal
    std::int32_t NSTEP = 0;    // step count at which the time-step loop ends
    std::int32_t IRENUM = 0;   // 1: JNT is present
    std::int32_t NFLOW = 0;    // nodes with a prescribed heat flow
    std::int32_t NPSET = 0;    // fluid property sets
    std::int32_t NPIPE = 0;    // cooling pipes
    std::int32_t NPTS = 0;     // pipe points
    std::int32_t NMAT = 0;     // materials
    std::int32_t NCONV = 0;    // boundary-face rows (2D: boundary node chains)
    std::int32_t NTEMP = 0;    // nodes with a prescribed temperature
    std::int32_t NREFORM = 0;  // passes between rebuilds of the band matrices
    std::int32_t NTROWS = 0;   // rows of the time-function table
    std::int32_t NTFROWS = 0;  // rows of the temperature-function table
    std::int32_t IPIPOUT = 0;  // 1: wall-node results report the fluid temperature
    std::int32_t IELTEMP = 0;  // 1: write the element temperature file
    std::int32_t NHEAT = 0;    // heat-generating elements
};
extern RunControl RUNCTL;

// The run switches.
struct RunSwitches {
    std::int32_t ISCHEME = 0;  // 1: three-level scheme, else two-level
    std::int32_t INCORE = 0;   // 1: keep every element's matrix record (3D)
    std::int32_t IPLANE = 0;   // 2D: 1 plane, 0 axisymmetric with X the radius
    std::int32_t IDT = 0;      // time-step mode: 1 every event, < 0 every hundredth, else constant
};
extern RunSwitches SWITCHES;

// ---- ITCTL ---------------------------------------------------------------------

struct IterationControl {
    std::int32_t MAXITER = 0;  // passes per step
    std::int32_t ISPARE = 0;   // read and ignored
    double TOLER = 0.0;        // > 0 relative norm, else largest change
    double RELAX = 0.0;        // relaxation factor of the new solution
    std::int32_t IRANGE = 0;   // 0 always test, 1 step ranges, 2 time ranges
    std::int32_t NRANGE = 0;
    platform::View2<double> SRANGE;  // (2, 100): from, to
    std::int32_t INODCK = 0;   // 1: test only the listed nodes
    std::int32_t NLRNODE = 0;
    platform::View1<std::int32_t> LRNODE;  // (1000) node numbers
    platform::View1<std::int8_t> NRLIST;   // (100000) 1: node takes part in the test
};
extern IterationControl ITCTL;

// ---- OUTLST --------------------------------------------------------------------

struct OutputLists {
    platform::View1<double> TIME;  // (1000) output times
    std::int32_t NTIME = 0;
    std::int32_t N_HPRT = 0;       // history elements
    std::int32_t N_HPM = 0;        // history nodes
    platform::View1<std::int32_t> NHPRT;  // (99990) element numbers
    platform::View1<std::int32_t> NHPM;   // (99990) node numbers, input numbering
    std::int32_t NHSTEP = 0;       // history interval
};
extern OutputLists OUTLST;

// ---- Phase-change windows --------------------------------------------------------

struct PhaseChangeData {
    double TFR1 = 0.0, TFR2 = 0.0;  // freeze time window
    double TTH1 = 0.0, TTH2 = 0.0;  // thaw time window
    std::int32_t NPC = 0;           // >= 1: windows read, freeze and thaw times kept
};
extern PhaseChangeData PHASE;

// ---- DEBUGC --------------------------------------------------------------------

struct DebugState {
    std::int32_t iDEBUG = 0;       // trace level; 0 or below: no trace
    std::int32_t IUDEB = IU_TRACE;
    double DEBSTP = 0.0;           // stop value: highest checkpoint written
    bool trace_open = false;       // the trace file is open (never reopened once closed)
    std::string TGLINE;            // one trace message line (126 characters)
    platform::View1<std::string> TGG;  // (9) trace message buffer
};
extern DebugState DEBUGC;

// ---- CLOCK ---------------------------------------------------------------------

struct ElapsedClock {
    double ETMIN = 0.0;  // elapsed minutes of the run
    std::int16_t IHOUR = 0, IMIN = 0, ISEC = 0;  // last clock reading
};
extern ElapsedClock CLOCK;

// ---- Title labels, status code and progress -------------------------------------

struct LabelBlock {
    std::string LABEL1;      // 80 characters: the run title
    std::string LABEL2;      // 80 characters: "  IN-CORE SOLUTION "
    std::int32_t MASP = 0;   // status code of TITLE.DAT
    double PCDONE = 0.0;     // percentage done
    std::int32_t ISTEPP = 0; // step shown
    double ETPROG = 0.0;     // elapsed minutes shown
    platform::View1<float> GMEMORY;  // (7) figures read back from Memory.Dat
};
extern LabelBlock LABELS;

// The run title: the first 49 characters of the deck's title line.
extern std::string TITLE;

// Resets every block to its state at program start (tests run several roads
// in one process).
void reset_run_data();

}  // namespace zolt
