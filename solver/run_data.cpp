// The one instance of each program-wide block of the solver, with the fixed
// tables behind the views of ITCTL, OUTLST, DEBUGC and the label block.
#include "solver/run_data.h"

#include <array>

namespace zolt {

namespace {

// These stores live for the whole program. The views in ITCTL, OUTLST, DEBUGC and LABELS point
// into them, so rebuilding a block rebinds its views without moving or clearing the data.
std::array<double, 2 * MAX_RANGES> srange_store{};
std::array<std::int32_t, MAX_CHECK_NODES> lrnode_store{};
std::array<std::int8_t, NRLIST_SIZE> nrlist_store{};
std::array<double, MAX_TIMES> time_store{};
std::array<std::int32_t, MAX_HISTORY> nhprt_store{};
std::array<std::int32_t, MAX_HISTORY> nhpm_store{};
std::array<std::string, TRACE_BUFFER> tgg_store{};
std::array<float, 7> gmemory_store{};

// SRANGE is viewed as 2 by MAX_RANGES, a from and a to value for each of up to 100 ranges. The
// scalar fields take their defaults from IterationControl.
IterationControl fresh_itctl() {
    IterationControl block;
    block.SRANGE = platform::View2<double>(srange_store.data(), 2, MAX_RANGES, "SRANGE");
    block.LRNODE = platform::View1<std::int32_t>(lrnode_store.data(), MAX_CHECK_NODES, "LRNODE");
    block.NRLIST = platform::View1<std::int8_t>(nrlist_store.data(), NRLIST_SIZE, "NRLIST");
    return block;
}

OutputLists fresh_outlst() {
    OutputLists block;
    block.TIME = platform::View1<double>(time_store.data(), MAX_TIMES, "TIME");
    block.NHPRT = platform::View1<std::int32_t>(nhprt_store.data(), MAX_HISTORY, "NHPRT");
    block.NHPM = platform::View1<std::int32_t>(nhpm_store.data(), MAX_HISTORY, "NHPM");
    return block;
}

// TGLINE and every TGG line start as 126 blanks, so DEB_GL writes full-width lines even before any
// message is set.
DebugState fresh_debugc() {
    DebugState block;
    block.TGLINE.assign(TRACE_LINE, ' ');
    for (auto& line : tgg_store) line.assign(TRACE_LINE, ' ');
    block.TGG = platform::View1<std::string>(tgg_store.data(), TRACE_BUFFER, "TGG");
    return block;
}

LabelBlock fresh_labels() {
    LabelBlock block;
    block.GMEMORY = platform::View1<float>(gmemory_store.data(), 7, "GMEMORY");
    return block;
}

}  // namespace

namespace edition3d {
// The fields follow the order of Edition. result_channels views RESULT_CHANNELS.
const Edition EDITION_3D = {
    "ZOT3IP.DAT",
    "C:\\ZOLT\\QV\\QVDATA\\DEBUG\\Zolt_T3.dat",
    "Zolt_T3.deb",
    " Z O L T - T3 (7.05)  Program is running - - - ",
    " ZOLTT3W:   ",
    " RATIO (DT/T) = ",
    RESULT_CHANNELS,
};
}  // namespace edition3d
const Edition* EDITION = &edition3d::EDITION_3D;
Capacity CAPACITY = Capacity::Sized;

RunControl RUNCTL;
RunSwitches SWITCHES;
// These blocks are built from the stores defined above. Within one file, static objects are
// initialised in order of definition, so the stores already exist.
IterationControl ITCTL = fresh_itctl();
OutputLists OUTLST = fresh_outlst();
PhaseChangeData PHASE;
DebugState DEBUGC = fresh_debugc();
ElapsedClock CLOCK;
LabelBlock LABELS = fresh_labels();
std::string TITLE;

// The stores are zeroed first because the fresh_ builders only rebind views; without the fills the
// previous run's lists and flags would remain.
void reset_run_data() {
    srange_store.fill(0.0);
    lrnode_store.fill(0);
    nrlist_store.fill(0);
    time_store.fill(0.0);
    nhprt_store.fill(0);
    nhpm_store.fill(0);
    gmemory_store.fill(0.0F);
    RUNCTL = RunControl{};
    SWITCHES = RunSwitches{};
    ITCTL = fresh_itctl();
    OUTLST = fresh_outlst();
    PHASE = PhaseChangeData{};
    DEBUGC = fresh_debugc();
    CLOCK = ElapsedClock{};
    LABELS = fresh_labels();
    TITLE.clear();
}

}  // namespace zolt
