// Empty bodies of the routines declared in pending_calls.h; each goes when
// the routine's own file arrives.
#include "solver/core/pending_calls.h"

namespace zolt {

void HEAT_GEN(const ModelTables&, std::int32_t) {}
void FLOW_PIPE(const ModelTables&, std::int32_t, std::int32_t) {}
void FLOW_CONV(const ModelTables&, std::int32_t, std::int32_t) {}
void SPEC_FLOW(const ModelTables&, std::int32_t) {}
void SPEC_TEMP(const ModelTables&, std::int32_t, std::int32_t) {}
void UPDATE_PIPE_TEMPERATURE(const ModelTables&, std::int32_t, std::int32_t) {}
void ELEMTP(double, std::int32_t, const ModelTables&, std::int32_t) {}
void NODETP(std::int32_t, double, std::int32_t, const ModelTables&) {}
void ELEMTH(std::int32_t, std::int32_t, double, const std::array<double, 3>&) {}
void NODETH(std::int32_t, std::int32_t, const ModelTables&) {}
void QACTH(std::int32_t, std::int32_t, platform::View2<double>, double, platform::View2<double>) {}

}  // namespace zolt
