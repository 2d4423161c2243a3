// The plot requests: default x-y requests, card groups 11 and 12 read from
// TEMPPOST.TMP on channel 5, and the plot flags PLOTI.DAT.
#pragma once

namespace rzolt {

// Builds the default x-y plot requests from the output lists.
void DEFAULT_XYPLOT();

// The plot-request loop of card group 11 (KEYDIM.TMP written at the head of
// every cycle), then card group 12.
void READ_PLOT_REQUESTS();

// Writes the plot flags PLOTI.DAT at the end of a normal run.
void WRITE_PLOTI();

}  // namespace rzolt
