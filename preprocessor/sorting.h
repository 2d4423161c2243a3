// Sort helpers of the deck passes: the history lists and output times in
// ascending order, and the convection rows in element order with the index of
// each element's first row.
#pragma once

#include <cstdint>

#include "platform/view.h"

namespace kurvo {

// Sorts a(1..n) ascending; b(1..n) is scratch and ends as a copy of the
// result.  Of equal entries the one standing last is taken first.
void SORTI(platform::View1<std::int32_t> a, platform::View1<std::int32_t> b, int n);
void SORTR(platform::View1<float> a, platform::View1<float> b, int n);

// Copies the nrow rows (columns of `a`, ncol values each) into `b` ordered
// by the key in value keycol (truncated to an integer), ascending (idir 0) or
// descending (idir 1), rows of one key in their reading order; icvb(key)
// becomes the position of the key's first row.  The keys lie in 1..nicvb.
void SORTDATA(platform::View2<float> a, platform::View2<float> b, platform::View1<std::int32_t> icvb, int ncol,
              int nrow, int nicvb, int keycol, int idir);

}  // namespace kurvo
