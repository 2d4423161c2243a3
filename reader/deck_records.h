// The input reader's side of the normalised card deck: every value record
// goes through the preprocessor's record table, so that what the reader
// writes is what the preprocessor reads.  Text records (titles and headings)
// are echoed with ECHO_TEXT_LINE.
#pragma once

#include <string_view>

#include "preprocessor/card_deck.h"
#include "reader/reader_state.h"

namespace rzolt {

using kurvo::DeckRecord;

// Writes one record of kind `kind` to the card deck.
template <class... Args>
void DECK(DeckRecord kind, const Args&... values) {
    kurvo::write_deck_record(CH_DECK, kind, values...);
}

enum class ListValues { Integers, Reals };

// One free-format read of n values from channel IN into VALUES(1) to
// VALUES(n), written to the card deck as list record `kind` (integers
// truncated); a count of 0 or below still takes one line and writes one
// empty record.  LABEL names the card group in a size error.
void DECK_LIST(int IN, std::string_view LABEL, int n, DeckRecord kind, ListValues values);

}  // namespace rzolt
