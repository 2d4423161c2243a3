// Program-wide state of the input reader, kept from start to exit: the debug
// trace, the mode and the file names of the run, the model-pass machinery,
// the counts of the model cards, the plot flags and the card-value buffer.
// Every count starts at 0; RESET_READER_STATE puts everything back to its
// start value at the head of a run.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/view.h"
#include "reader/card_places.h"

namespace rzolt {

// Capacities of the input reader.
inline constexpr int MAXVAL = 5000;       // entries of VALUES
inline constexpr int MAXNODE = 99990;     // nodes, elements, node marks
inline constexpr int CARD_COLUMNS = 132;  // columns of a card and of a file name
inline constexpr int LABEL_COLUMNS = 11;  // columns of a card label
inline constexpr int UNIT_TEXT_COLUMNS = 80;  // columns of a plot request's own unit text
inline constexpr int MAXLIST = 500;       // entries of each output list
inline constexpr int MAXIDF = 127;        // largest time-function number of a node

// Channels of the run.
inline constexpr int CH_FILE = 4;         // MANUAL.DAT, TFNAME.TMP, project file, model file
inline constexpr int CH_CARDS = 5;        // TT55.TMP, later TEMPPOST.TMP
inline constexpr int CH_DECK = 6;         // MESSAGE.TMP
inline constexpr std::string_view DECK_FILE = "MESSAGE.TMP";
inline constexpr int CH_MESH = 103;       // mesh file
inline constexpr int CH_MESH_COPY = 104;  // TEMPMESH.TMP
inline constexpr int CH_POST = 105;       // plot-request file
inline constexpr int CH_POST_COPY = 106;  // TEMPPOST.TMP
inline constexpr int CH_STATUS = 88;      // RZOLT.DAT
inline constexpr int CH_DEBUG_CONTROL = 804;
inline constexpr int CH_TRACE = 888;

// DEBUGC in the input reader's form: trace level, trace channel and the stop
// value, held in single precision.
struct DebugState {
    int iDEBUG = 0;
    int IUDEB = CH_TRACE;
    float DEBSTP = 0.0f;
    bool trace_open = false;  // the trace file is open and may be written
};
extern DebugState DEBUGC;

// Mode and file names of the run (132 columns each, blank padded).
struct RunFiles {
    int mode = 0;         // first value of MANUAL.DAT; 1 is manual mode
    std::string project;  // project file
    std::string mesh;     // mesh file
    std::string model;    // model file
    std::string post;     // plot-request file
};
extern RunFiles FILES;

// The model-pass machinery: pass number, node marks, the field count of the
// first node card and the switch that lets CKNVAR capture it.
struct PassState {
    int IPASS = 0;
    int NMARK = 0;
    std::vector<int> NODEMARK = std::vector<int>(MAXNODE, 0);
    int NFNODE = 0;
    bool capture = true;  // on: CKNVAR leaves NFNODE alone
};
extern PassState PASSCTL;

// The mesh header: the node count and the three integers read after it.
struct MeshHeader {
    int NUMNP = 0;
    std::array<int, 3> unused{};
    CardPlace place;  // where its counts begin
};
extern MeshHeader MESHHD;

// Counts of the model cards; they size the preprocessor's arrays through
// KEYDIM.TMP.
struct ModelCounts {
    int NUMNP = 0;                           // nodes: the mesh header's count, or card 4.1's
    int NCONT = 0;                           // continuum elements, card 5.1
    int NMAT = 0;                            // materials, card 5.2.1
    int NDTVAL = 0;                          // time-step values, card 3.2.2-1
    float TINIT = 0.0f;                      // initial temperature of long-form node cards
    int NPSET = 0;                           // pipe fluid sets, card 9.1.1
    int NPIPE = 0;                           // cooling pipes, card 9.2.1
    int MAXNODP = 0;                         // longest pipe node list
    int NCVROW = 0;                          // convection-surface rows
    int NCONV = 0, MAXNODC = 0;              // boundary node chains, card 9.3.1; longest chain
    int NTIMF = 0, NTROWS = 0, ITFILE = 0;   // time functions, card 9.4.1
    int NTEMF = 0, NTFROWS = 0, IFFILE = 0;  // temperature functions, card 9.5.1
};
extern ModelCounts COUNTS;

// What the run control cards say about the time steps: the step count, the
// largest number of passes per step, the time-step switch, the first time
// step and the list of card 3.2.2-1.  The output times are checked against
// the steps they give.
struct StepPlan {
    int NSTEP = 0;
    int MAXITER = 0;
    int IDT = 0;
    float DT = 0.0f;
    std::vector<float> DT_VALUES;
};
extern StepPlan STEPS;

// The output lists of card group 10, which the plot requests are checked
// against.
struct OutputLists {
    int NLELEM = 0, NLNODE = 0, NLTIME = 0;
    std::array<int, MAXLIST> LELEM{};
    std::array<int, MAXLIST> LNODE{};
    std::array<float, MAXLIST> LTIME{};
};
extern OutputLists OUTLST;

// Flags of the plot-request groups, and the class of the last x-y plot
// request, which a card 12.1 outside the request types writes again.
struct PlotFlags {
    int IDEFXY = 0;  // default x-y plot requests were made
    int IPLT2D = 0;  // a mesh or contour plot was requested
    int IPLTXY = 0;  // an x-y plot was requested
    int ICLASS = 0;  // class of the last x-y plot request
};
extern PlotFlags PLOTFL;

// UNITLB: the title and the bracketed time and temperature labels of the
// unit system in UNIT.DAT, blank until READ_UNIT sets them.
struct UnitLabels {
    std::string TITLE = std::string(80, ' ');
    std::string TIME = std::string(5, ' ');
    std::string TEMPER = std::string(5, ' ');
};
extern UnitLabels UNITLB;

// VALUES: the buffer every card and every free-format list is read into,
// from entry 1.
extern std::array<float, MAXVAL> VALUES_STORE;
inline platform::View1<float> VALUES_VIEW() { return platform::View1<float>(VALUES_STORE.data(), MAXVAL, "VALUES"); }

// Puts every block back to its start value.
void RESET_READER_STATE();

}  // namespace rzolt
