// The time-function lookup TIF_VALUE: linear interpolation in the table TIF
// at the current time.  Every time-dependent load (prescribed heat flows and
// temperatures, face conditions, heat generation, pipe inlets) finds the
// interval of TNOW once per call, after its own count test, and then reads
// as many functions as it needs from that interval.  The 2D edition uses the
// same lookup; its table rows are simply as long as its own TIF.
#pragma once

#include <cstdint>

#include "platform/view.h"

namespace zolt {

// The length of one row of TIF: the time, then one value per time function.
// The table's views carry it as their first extent, so that every lookup
// takes its row length from the table it is given, whatever count the
// edition's main program keeps.
constexpr std::int64_t tif_row_length(std::int64_t NTIMF) { return NTIMF + 1; }

// The interval of TIF that holds one time, and the fraction of the way
// through it.  TIF(c, r) is column c of row r: column 1 the time, column
// f + 1 time function f, so that function 0 is the time itself.
struct TimeInterval {
    platform::View2<double> TIF;
    std::int32_t J = 1;       // first row of the interval
    std::int32_t J_NEXT = 1;  // its second row (J itself where the table is held constant)
    double TFRAC = 0.0;       // fraction of the way from row J to row J_NEXT

    // The value of time function f at the time of the lookup.
    double value(std::int32_t f) const {
        const double first = TIF(f + 1, J);
        return first + TFRAC * (TIF(f + 1, J_NEXT) - first);
    }
};

// Finds the interval of TNOW and stores its fraction in TFRAC of RUNCTL.
// The first interval from row 1 whose two times both bound TNOW (inclusive)
// wins: at the time of row k (k >= 2) the interval ending at row k with
// fraction 1, at the time of row 1 the first interval with fraction 0, and at
// a jump (two rows with one time) the value before the jump.  Before the first
// row the table holds the first row's values, after the last row the last
// row's; a single row is constant.  An interval of zero width (a jump at the
// first row) takes the fraction 0.  A time that is not a number, or a table
// without rows, ends the run through the solver's error path.
TimeInterval TIF_VALUE(platform::View2<double> TIF, double TNOW);

}  // namespace zolt
