// The memory check before the largest work array (RC8) is allocated: the
// memory report Memory.Dat for the front end, the optional probe of the
// memory the process can really obtain, the memory class and the status code
// MASP that TITLE.DAT carries, and the stop of a model that cannot fit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zolt {

// N_TOT the element count of the four work arrays (lowered to 2123456789
// when above it); NSYM and IOPTDB enter the status code only.
void GET_MEMORY_INFO(std::int64_t& N_TOT, std::int32_t NSYM, std::int32_t IOPTDB);

// The 30-character text of a byte count in the memory report.
std::string GV_DWW(std::int64_t N);
std::string GV_LIX(std::int64_t N);

// The probe's request for a block of `elements` 4-byte elements: true when
// the block could be obtained (it is released at once).  Tests replace it;
// an empty function restores the real one.
void set_probe_source(std::function<bool(std::int64_t elements)> source);

}  // namespace zolt
