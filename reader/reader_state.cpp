#include "reader/reader_state.h"

#include "reader/card_places.h"
#include "reader/element_sides.h"

namespace rzolt {

DebugState DEBUGC;
RunFiles FILES;
// The node marks are sized by RESET_READER_STATE at the start of the run,
// where memory refused reaches the run's memory stop.
PassState PASSCTL{.NODEMARK = {}};
MeshHeader MESHHD;
ModelCounts COUNTS;
StepPlan STEPS;
OutputLists OUTLST;
PlotFlags PLOTFL;
UnitLabels UNITLB;
std::array<float, MAXVAL> VALUES_STORE{};

void RESET_READER_STATE() {
    DEBUGC = DebugState{};
    FILES = RunFiles{};
    PASSCTL = PassState{};
    MESHHD = MeshHeader{};
    COUNTS = ModelCounts{};
    STEPS = StepPlan{};
    OUTLST = OutputLists{};
    PLOTFL = PlotFlags{};
    UNITLB = UnitLabels{};
    VALUES_STORE.fill(0.0f);
    RESET_CARD_PLACES();
    START_ELEMENT_TABLE(0);
}

}  // namespace rzolt
