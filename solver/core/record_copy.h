// The element-record cache copy WREAD: an element's matrix record between
// its slot in DAAA and the element block of the edition's element library.
#pragma once

#include <span>

namespace zolt {

// Copies N values: MODE 0 B := A, MODE 1 A := B, any other MODE nothing.
void WREAD(std::span<double> A, int N, std::span<double> B, int MODE);

}  // namespace zolt
