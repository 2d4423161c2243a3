// The time-function lookup shared by every time-dependent load.
#include "solver/core/time_functions.h"

#include <cmath>

#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt {

TimeInterval TIF_VALUE(platform::View2<double> TIF, double TNOW) {
    const std::int64_t NTROWS = TIF.cols();
    if (std::isnan(TNOW)) {
        error_stop(" ERROR, TIME FOR THE TIME FUNCTIONS IS NOT A NUMBER");
    }
    if (NTROWS < 1) {
        error_stop(" ERROR, THE TIME FUNCTION TABLE HAS NO ROWS");
    }

    TimeInterval interval;
    interval.TIF = TIF;
    auto time = [&](std::int64_t row) { return TIF(1, row); };

    if (NTROWS == 1 || TNOW < time(1)) {
        // Before the table, or a table of one row: the first row's values.
        interval.J = 1;
        interval.J_NEXT = 1;
        interval.TFRAC = 0.0;
    } else {
        // The first interval from row 1 that holds TNOW, both bounds inclusive.
        std::int32_t J = 0;
        for (std::int32_t row = 1; row < NTROWS; ++row) {
            if (time(row) <= TNOW && TNOW <= time(row + 1)) {
                J = row;
                break;
            }
        }
        if (J == 0) {
            // Beyond the last row (or between rows that do not ascend): the
            // last row's values.
            interval.J = static_cast<std::int32_t>(NTROWS);
            interval.J_NEXT = interval.J;
            interval.TFRAC = 0.0;
        } else {
            interval.J = J;
            interval.J_NEXT = J + 1;
            const double width = time(J + 1) - time(J);
            interval.TFRAC = width > 0.0 ? (TNOW - time(J)) / width : 0.0;
        }
    }
    RUNCTL.TFRAC = interval.TFRAC;
    return interval;
}

}  // namespace zolt
