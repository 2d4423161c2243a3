// The fixed tables by element and node number, sized for the largest element
// and node numbers a deck may carry.
#include "solver/core/model_tables.h"

#include <array>

#include "solver/run_data.h"

namespace zolt {

namespace {

std::array<std::int8_t, MAX_NUMBER> neltp_store{};
std::array<std::int32_t, MAX_NUMBER> ngrad_store{};

}  // namespace

platform::View1<std::int8_t> NELTP(neltp_store.data(), static_cast<std::int64_t>(neltp_store.size()), "NELTP");
platform::View1<std::int32_t> NGRAD(ngrad_store.data(), static_cast<std::int64_t>(ngrad_store.size()), "NGRAD");

void reset_fixed_tables() {
    neltp_store.fill(0);
    ngrad_store.fill(0);
    // A test may have pointed a view at tables of its own.
    NELTP = platform::View1<std::int8_t>(neltp_store.data(), static_cast<std::int64_t>(neltp_store.size()), "NELTP");
    NGRAD = platform::View1<std::int32_t>(ngrad_store.data(), static_cast<std::int64_t>(ngrad_store.size()), "NGRAD");
}

}  // namespace zolt
