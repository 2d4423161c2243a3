// The plot requests of the input reader: the unit labels, the default x-y
// requests, card group 11 (mesh and contour plots) and card group 12 (x-y
// plots) read from TEMPPOST.TMP on channel 5 into the card deck on channel
// 6, and the plot flags PLOTI.DAT.
#pragma once

#include <string_view>

#include "platform/view.h"
#include "reader/edition.h"

namespace rzolt {

// Reads UNIT.DAT into UNITLB: the title and the time and temperature labels.
void READ_UNIT();

// Writes ..\DefaultXY.Pos and its comment-free copy DefaultXY.Tmp: a
// temperature curve over time for each of the first two elements of output
// list 10.2 and the first two nodes of list 10.3.  Sets IDEFXY.
void DEFAULT_XYPLOT();

// Card group 11: one cycle per card 11.1, the dimension file written at the
// head of every cycle, up to the card 11.1 of 0.
void READ_GROUP_11(const ReaderEdition& edition);

// Card group 12: one x-y request per card 12.1 up to the card of 0, switching
// once to the default requests when the user asked for no x-y plot.
void READ_GROUP_12();

// Card groups 11 and 12.
void READ_PLOT_REQUESTS(const ReaderEdition& edition);

// Kinds of item a plot request names, each checked against its output list.
enum class ListedItem { Element = 1, Node = 2, Time = 3 };

// Returns when the element or node `id` (or the time `value`) stands in its
// output list of card group 10; otherwise writes the message naming the card
// `name`, then the file and line of the card in read, and ends the run (stop
// code 300).
void CK_CARD12(ListedItem KIND, std::string_view NAME, int ID, float VALUE);

// Writes the numbers VALUES(1..K) of a free list as segments: explicit runs
// and ranges (a range is its first number, its last number negated and its
// step).  Range ends in VALUES become positive; a list of a first number
// and a negated last number gets the step 1 as VALUES(3) and K = 3.  LABEL
// names the card in an error.
void SORT_LTYPE(platform::View1<float> VALUES, int& K, std::string_view LABEL);

// Writes PLOTI.DAT: whether mesh or contour plots and x-y plots were asked.
void WRITE_PLOTI();

}  // namespace rzolt
