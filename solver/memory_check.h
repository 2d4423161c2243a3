// The memory check before the largest work array is allocated: the memory
// report for the front end and the status code that TITLE.DAT carries.
#pragma once

#include <cstdint>

namespace zolt {

// N_TOT the element count of the four work arrays; NSYM and IOPTDB enter the
// status code only.
void GET_MEMORY_INFO(std::int64_t& N_TOT, std::int32_t NSYM, std::int32_t IOPTDB);

}  // namespace zolt
