// The rest of the model, read once after the model passes: card group 9
// (pipe fluids, pipes, the edition's group 9.3, time and temperature functions)
// and card group 10 (the output lists); and the dimension file KEYDIM.TMP.
#pragma once

#include <string_view>

#include "preprocessor/card_deck.h"
#include "preprocessor/dimension_file.h"

namespace rzolt {

struct ReaderEdition;

// The node list of a pipe or a boundary node chain: one free-format read of
// `nodes` values from channel 5 (a line even for none), written as list
// record `record`, each a node number of the model.  The card being read,
// labelled `label`, holds the count.
void READ_NODE_LIST(std::string_view label, int nodes, kurvo::DeckRecord record);

// Card groups 9 and 10 from channel 5, echoed into the card deck, with the
// edition's fluid-set record and group 9.3.
void READ_GROUPS_9_10(const ReaderEdition& edition);

// A time-function number of a load (pipe inlet, convection surface,
// boundary chain) on the card being read: checked against the functions of
// card 9.4.1, and, as its look-up reads the time rows even for 0, against a
// table with rows.
void CHECK_TIME_FUNCTION(std::string_view what, int function);

// The counts of the model as the dimension file carries them: the node
// count, the counts of the model cards and of the output lists.
kurvo::DimensionCounts DIMENSION_COUNTS();

// Writes KEYDIM.TMP anew with the counts of the model, in `layout`.
void WRITE_KEYDIM(const kurvo::DimensionLayout& layout);

}  // namespace rzolt
