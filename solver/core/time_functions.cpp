// The time-function lookup shared by every time-dependent load.
#include "solver/core/time_functions.h"

#include <cmath>
#include <string_view>

#include "platform/host.h"
#include "platform/io.h"
#include "solver/run_data.h"

namespace zolt {

// PROGRAMEND: the solver's one error path (status file, MESSAGE.INP, stop).
[[noreturn]] void PROGRAMEND(int iuend, int iuerr, int ierror);

namespace {

// A lookup that cannot be made ends the run: the line goes to the console and
// to ERROR.TMP, from where the error path hands it to MESSAGE.INP.
[[noreturn]] void error_stop(std::string_view line) {
    platform::console_line(line);
    platform::write_fmt(IUERR, "(A)", line);
    PROGRAMEND(IUEND, IUERR, 1);
}

}  // namespace

TimeInterval TIF_VALUE(platform::View2<double> TIF, double TNOW) {
    const std::int64_t NTROWS = TIF.cols();
    if (std::isnan(TNOW)) {
        error_stop(" ERROR, THE TIME FOR THE TIME FUNCTION TABLE IS NOT A NUMBER");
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
