/*
 * Reads a value list and echoes it with the deck layout of its record kind.
 */
#include "reader/deck_records.h"

#include "reader/echo_formats.h"

namespace rzolt {

void DECK_LIST(int IN, std::string_view LABEL, int n, DeckRecord kind, ListValues values) {
    ECHO_VALUE_LIST(IN, CH_DECK, LABEL, n, kurvo::deck_layout(kind).format, values == ListValues::Integers);
}

}  // namespace rzolt
